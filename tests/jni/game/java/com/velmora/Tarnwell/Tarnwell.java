package com.velmora.Tarnwell;

// A host activity of our own for the whole game: it loads the phone library, starts the game headless and
// drives it as a phone's activity would, with a surface larger than the design space.
public final class Tarnwell {
    // Host -> game callbacks.
    public static native void doneGooPlayMessage(byte[] message);
    public static native void doneLangageCode(int index);
    public static native void doneCountryCode(int code);
    public static native void doneVerCode(int code);
    public static native void doneGooPlayNation(String nation);
    public static native void doneGooPlayEnemyName(String name);
    public static native void doneGooPlayEnemyNation(String nation);

    // The activity's side of the game's life.
    public static native boolean nativeStart(String[] args);
    public static native int nativeRunScript(String path);
    public static native boolean nativeFrame(float seconds);
    public static native void nativeTouch(int phase, float x, float y);
    public static native void nativeBackKey();
    public static native void nativePause();
    public static native void nativeResume();
    public static native void nativeSurfaceChanged(int width, int height);
    public static native void nativeStop();

    public static final int WIDTH = 720;
    public static final int HEIGHT = 1200;
    private static boolean running = false;

    public static boolean start(String library, String dataDir, String script) {
        System.load(library);
        if (!nativeStart(new String[] {"--headless", "--script", script, "--data", dataDir, "--seed", "1"}))
            return false;
        nativeSurfaceChanged(WIDTH, HEIGHT);
        running = true;
        return true;
    }

    // Frames of 1/60 s, as the render thread would deliver them; false once the game has asked to end.
    public static boolean frames(int count) {
        for (int i = 0; i < count && running; ++i)
            running = nativeFrame(1.0f / 60.0f);
        return running;
    }

    // A tap at a point of the design space, sent in surface pixels from the top left.
    public static void tapDesign(float x, float y) {
        float px = x * WIDTH / 480.0f;
        float py = HEIGHT - y * HEIGHT / 800.0f;
        nativeTouch(0, px, py);
        frames(1);
        nativeTouch(2, px, py);
        frames(1);
    }

    public static void backKey() {
        nativeBackKey();
        frames(1);
    }

    public static void hostSays(char letter, int parameter) {
        doneGooPlayMessage(new byte[] {(byte) letter, (byte) parameter});
    }

    public static void stop() {
        nativeStop();
        running = false;
    }
}
