package com.velmora.Tarnwell;

import java.util.ArrayList;
import java.util.List;

// The whole bridge class of a host: every native call is written down for the test to read.
public final class NetworkJNI {
    private static final List<String> calls = new ArrayList<>();

    public static void record(String call) { calls.add(call); }

    public static String[] takeCalls() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }

    public static void doJniMessage(int code, int value, int value2) { record("doJniMessage " + code + " " + value + " " + value2); }
    public static void doJniMessageInt(int code, int value, int value2) { record("doJniMessageInt " + code + " " + value + " " + value2); }
    public static void doSaveGamePath(String result, String etc) { record("doSaveGamePath"); }
    public static void doSaveGame_SaveInfo(int kind, String name, String path) { record("doSaveGame_SaveInfo " + kind + " " + name); }
    public static void doSaveGame_LoadInfo(int kind, String name, String path) { record("doSaveGame_LoadInfo " + kind + " " + name); }
    public static void doMsgToast(String text) { record("doMsgToast " + text); }
    public static void doAnalytics_ScreenName(String name) { record("doAnalytics_ScreenName " + name); }
    public static void doAnalytics_Event(String category, String action, String label) { record("doAnalytics_Event " + category + " " + action + " " + label); }
    public static void doGameCall(String target) { record("doGameCall " + target); }
}
