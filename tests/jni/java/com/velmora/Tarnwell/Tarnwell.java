package com.velmora.Tarnwell;

// The host activity's side of the callbacks: the native methods, and what the host would do to reach them.
public final class Tarnwell {
    public static native void doneGooPlayMessage(byte[] message);
    public static native void doneLangageCode(int index);
    public static native void doneCountryCode(int code);
    public static native void doneVerCode(int code);
    public static native void doneGooPlayNation(String nation);
    public static native void doneGooPlayEnemyName(String name);
    public static native void doneGooPlayEnemyNation(String nation);

    public static void hostSays(char letter, int parameter) {
        doneGooPlayMessage(new byte[] {(byte) letter, (byte) parameter});
    }

    public static void hostSaysRaw(byte[] message) { doneGooPlayMessage(message); }

    public static void matchFound(String me, String enemy, String enemyNation) {
        doneGooPlayEnemyName(enemy);
        doneGooPlayNation(me);
        doneGooPlayEnemyNation(enemyNation);
    }

    // A rival of count copies of name, from a nation as long.
    public static void longMatch(String name, int count) {
        matchFound("fr", name.repeat(count), "br".repeat(count));
    }

    public static void deviceInfo(int language, int country, int version) {
        doneLangageCode(language);
        doneCountryCode(country);
        doneVerCode(version);
    }

    // The host's UI and network threads at once: each sends count scores 0..count-1, its name and a version.
    public static void sendFromThreads(int threads, int count) throws InterruptedException {
        Thread[] workers = new Thread[threads];
        for (int t = 0; t < threads; ++t) {
            final int id = t;
            workers[t] = new Thread(() -> {
                for (int k = 0; k < count; ++k) {
                    hostSays('p', k % 9); // a score a player can have
                    doneGooPlayEnemyName("Player" + id);
                    doneVerCode(id);
                }
            });
            workers[t].start();
        }
        for (Thread worker : workers)
            worker.join();
    }
}
