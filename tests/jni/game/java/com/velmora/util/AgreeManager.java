package com.velmora.util;

// The device as this host reports it: an English phone, so no agreement screen is due.
public final class AgreeManager {
    public static String agm_getLanguage() { return "en"; }
    public static String agm_getPackage() { return "com.velmora.Tarnwell"; }
    public static void agm_openUrl(String url) { com.velmora.Tarnwell.NetworkJNI.record("agm_openUrl " + url); }
}
