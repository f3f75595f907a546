package com.velmora.Tarnwell;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Set;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;
import java.util.zip.ZipOutputStream;

// A host activity of our own for the whole game: it loads the phone library, starts the game headless and
// drives it as a phone's activity would, with a surface larger than the design space. Its assets come from a
// zip, as an app package's do, and its sound calls are written down.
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
    public static native void nativeFontFolders(String[] folders);
    public static native boolean nativeStart(String[] args);
    public static native int nativeRunScript(String path);
    public static native boolean nativeFrame(float seconds);
    public static native int nativeDrawFrame(float seconds);
    public static native void nativeTouch(int phase, float x, float y);
    public static native void nativeBackKey();
    public static native void nativePause();
    public static native void nativeResume();
    public static native void nativeSurfaceCreated();
    public static native void nativeSurfaceChanged(int width, int height);
    public static native void nativeStop();

    public static final int WIDTH = 720;
    public static final int HEIGHT = 1200;
    private static boolean running = false;
    private static ZipFile assets;
    private static final List<String> assetsServed = new ArrayList<>();
    // Names the package answers with an empty array, as a broken host might.
    private static final Set<String> hollow = new HashSet<>();
    private static final List<String> sounds = new ArrayList<>();
    private static int lastEffect = 0;

    // Every file under folder, by its name relative to it, into a zip, as an app package holds its assets.
    public static void packAssets(String folder, String zipPath) throws IOException {
        File root = new File(folder);
        try (ZipOutputStream out = new ZipOutputStream(new FileOutputStream(zipPath))) {
            pack(root, "", out);
        }
    }

    private static void pack(File dir, String prefix, ZipOutputStream out) throws IOException {
        File[] files = dir.listFiles();
        if (files == null)
            return;
        for (File file : files) {
            if (file.isDirectory()) {
                pack(file, prefix + file.getName() + "/", out);
                continue;
            }
            out.putNextEntry(new ZipEntry(prefix + file.getName()));
            try (InputStream in = new FileInputStream(file)) {
                in.transferTo(out);
            }
            out.closeEntry();
        }
    }

    // The game's asset reads: the entry's bytes, or null when the package has no such entry.
    public static byte[] readAsset(String name) {
        assetsServed.add(name);
        if (hollow.contains(name))
            return new byte[0];
        if (assets == null)
            return null;
        ZipEntry entry = assets.getEntry(name);
        if (entry == null || entry.isDirectory())
            return null;
        try (InputStream in = assets.getInputStream(entry)) {
            ByteArrayOutputStream bytes = new ByteArrayOutputStream();
            in.transferTo(bytes);
            return bytes.toByteArray();
        } catch (IOException e) {
            return null;
        }
    }

    public static void hollowAsset(String name) { hollow.add(name); }

    public static String[] takeAssetsServed() {
        String[] out = assetsServed.toArray(new String[0]);
        assetsServed.clear();
        return out;
    }

    // The platform's players, as the game drives them.
    public static void musicPlay(String name, boolean loop) { sounds.add("musicPlay " + name + " " + loop); }
    public static void musicStop() { sounds.add("musicStop"); }
    public static void musicPause() { sounds.add("musicPause"); }
    public static void musicResume() { sounds.add("musicResume"); }
    public static void musicVolume(float volume) { sounds.add("musicVolume " + volume); }
    public static void effectPreload(String name) { sounds.add("effectPreload " + name); }
    public static int effectPlay(String name) {
        sounds.add("effectPlay " + name);
        return ++lastEffect;
    }
    public static void effectStop(int id) { sounds.add("effectStop " + id); }
    public static void effectsVolume(float volume) { sounds.add("effectsVolume " + volume); }

    public static String[] takeSounds() {
        String[] out = sounds.toArray(new String[0]);
        sounds.clear();
        return out;
    }

    // args: the options beyond the headless ones; zip: the package the assets come from (null: none).
    public static boolean start(String library, String dataDir, String script, String zip, String fontFolder)
            throws IOException {
        System.load(library);
        if (zip != null)
            assets = new ZipFile(zip);
        nativeFontFolders(new String[] {fontFolder});
        if (!nativeStart(new String[] {"--headless", "--script", script, "--data", dataDir, "--seed", "1"}))
            return false;
        nativeSurfaceCreated();
        nativeSurfaceChanged(WIDTH, HEIGHT);
        running = true;
        wantedAt = now; // a new view draws its first frame unasked
        return true;
    }

    // A GL view that renders only when asked, on a clock of its own: frames fall on its 60 Hz vsync, at the
    // first one at or after the time the game asked for.
    private static final double VSYNC = 1000.0 / 60.0;
    private static double now = 0;       // ms
    private static double lastFrame = 0; // ms
    private static double wantedAt = -1; // ms, -1 when the game has asked for nothing
    private static int framesDrawn = 0;

    // The game asks for a frame within delayMillis (0: the next vsync), from the loop's thread after a frame
    // or from the thread that hands it a touch.
    public static synchronized void requestFrame(int delayMillis) {
        double at = now + Math.max(0, delayMillis);
        if (wantedAt < 0 || at < wantedAt)
            wantedAt = at;
    }

    // Runs the view for millis of its clock: how many frames it rendered (framesDrawn() says how many of them
    // the game drew).
    public static int renderWhenAsked(int millis) {
        double end = now + millis;
        int frames = 0;
        while (running) {
            double at;
            synchronized (Tarnwell.class) {
                if (wantedAt < 0)
                    break;
                at = Math.ceil(Math.max(wantedAt, now) / VSYNC - 1e-9) * VSYNC;
                if (at < lastFrame + VSYNC - 1e-9)
                    at = lastFrame + VSYNC;
                if (at > end)
                    break;
                now = at;
                wantedAt = -1;
            }
            int result = nativeDrawFrame((float) ((now - lastFrame) / 1000.0));
            lastFrame = now;
            ++frames;
            if ((result & 1) != 0)
                ++framesDrawn;
            if ((result & 2) != 0)
                running = false;
        }
        now = Math.max(now, end);
        return frames;
    }

    public static int framesDrawn() { return framesDrawn; }

    // A touch at a point of the design space, handed over as the UI thread would, with no frame of its own.
    public static void touchDesign(int phase, float x, float y) {
        nativeTouch(phase, x * WIDTH / 480.0f, HEIGHT - y * HEIGHT / 800.0f);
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

    // A rival's name of count copies of text, as a hostile host might send.
    public static void longEnemyName(String text, int count) {
        doneGooPlayEnemyName(text.repeat(count));
    }

    // A view that delivers its touches on the render thread: count moves between two frames.
    public static void touchStorm(int count, float x, float y) {
        for (int i = 0; i < count; ++i)
            nativeTouch(1, x + (i & 7), y);
    }

    // A host bug: render-thread entry points called from another thread, while this one is the render thread.
    public static boolean callsFromAnotherThread() throws InterruptedException {
        final boolean[] framed = new boolean[1];
        Thread other = new Thread(() -> {
            framed[0] = nativeFrame(0.25f);
            nativeSurfaceChanged(100, 100);
            nativePause();
            nativeStop();
        });
        other.start();
        other.join();
        return framed[0];
    }

    public static void stop() throws IOException {
        nativeStop();
        running = false;
        if (assets != null)
            assets.close();
        assets = null;
    }
}
