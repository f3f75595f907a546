package com.velmora.Tarnwell;

import java.util.ArrayList;
import java.util.List;

// The host's bridge class as the native side calls it; every call is written down for the test to read.
// It has no doAnalytics_ScreenName on purpose: a host without that method must make the call a no-op.
public final class NetworkJNI {
    private static final List<String> calls = new ArrayList<>();

    private static void record(String call) { calls.add(call); }

    public static String[] takeCalls() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }

    public static void doJniMessage(int code, int value, int value2) { record("doJniMessage " + code + " " + value + " " + value2); }
    public static void doJniMessageInt(int code, int value, int value2) { record("doJniMessageInt " + code + " " + value + " " + value2); }
    public static void doSaveGamePath(String result, String etc) { record("doSaveGamePath " + result + " " + etc); }
    public static void doSaveGame_SaveInfo(int kind, String name, String path) { record("doSaveGame_SaveInfo " + kind + " " + name + " " + path); }
    public static void doSaveGame_LoadInfo(int kind, String name, String path) { record("doSaveGame_LoadInfo " + kind + " " + name + " " + path); }
    public static void doMsgToast(String text) { record("doMsgToast " + text); }
    public static void doAnalytics_Event(String category, String action, String label) { record("doAnalytics_Event " + category + " " + action + " " + label); }

    // A host whose call fails: the exception must not stay pending on the native side.
    public static void doGameCall(String target) {
        record("doGameCall " + target);
        throw new IllegalStateException("no store on this device");
    }
}
