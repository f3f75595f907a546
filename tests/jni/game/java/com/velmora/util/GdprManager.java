package com.velmora.util;

// Outside Europe: no consent screen is due.
public final class GdprManager {
    public static String gdpr_getLanguage() { return "en"; }
    public static String gdpr_getCountry() { return "us"; }
    public static void gdpr_openUrl(String url) { com.velmora.Tarnwell.NetworkJNI.record("gdpr_openUrl " + url); }
}
