package com.velmora.util;

// The host's more-games helper: it hands the catalogue settings and the installed packages to the native side.
public final class MoreManager {
    public static native void NativeMoreSet(String platformKey, String pictureType, String country, String appId,
                                            String extra, int screen, int startFlag);
    public static native void NativeInstallPackage(String packageName);

    public static void start(String country, String appId) {
        NativeMoreSet("AOS_PACKAGE", "webp", country, appId, "store", 1, 1);
    }

    public static void startWithNulls() {
        NativeMoreSet("AOS_PACKAGE", "png", null, "com.velmora.Tarnwell", "store", 0, 0);
    }

    public static void startWithoutAppId() {
        NativeMoreSet("iOS_APPID", "png", "us", null, "store", 0, 0);
    }

    public static void installed(String packageName) {
        NativeInstallPackage(packageName);
    }

    // count distinct packages, each reported twice, as a host that reports on every change might.
    public static void installedMany(int count) {
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < count; ++i)
                NativeInstallPackage("com.example.app" + i);
        }
    }
}
