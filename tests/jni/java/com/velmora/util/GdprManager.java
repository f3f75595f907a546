package com.velmora.util;

public final class GdprManager {
    public static String language = "de";
    public static String country = null; // a host that cannot tell
    public static String lastUrl = null;

    public static String gdpr_getLanguage() { return language; }
    public static String gdpr_getCountry() { return country; }
    public static void gdpr_openUrl(String url) { lastUrl = url; }
}
