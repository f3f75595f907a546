package com.velmora.util;

public final class AgreeManager {
    public static String language = "ko";
    public static String packageName = "com.velmora.Tarnwell";
    public static String lastUrl = null;

    public static String agm_getLanguage() { return language; }
    public static String agm_getPackage() { return packageName; }
    public static void agm_openUrl(String url) { lastUrl = url; }
}
