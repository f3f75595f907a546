package com.velmora.util;

// The host's more-games helper; the JVM binds its natives by name from the phone library.
public final class MoreManager {
    public static native void NativeMoreSet(String platformKey, String pictureType, String country, String appId,
                                            String extra, int screen, int startFlag);
    public static native void NativeInstallPackage(String packageName);

    // What the host reports before it knows its own app id: refused, so nothing is fetched.
    public static void report() {
        NativeInstallPackage("com.velmora.sample01");
        NativeMoreSet("AOS_PACKAGE", "png", "us", null, "store", 1, 0);
    }
}
