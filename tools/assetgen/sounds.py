"""Synthesized sound effects and two seamless music loops.

Effects are mono 44.1 kHz; the loops are rendered circularly (a note's tail that runs past the end wraps to the
start), so the last sample leads straight into the first. Ogg files are encoded with oggenc and a fixed serial.
"""
import os
import subprocess
import tempfile
import wave

import numpy as np

RATE = 44100


def t_axis(sec):
    return np.arange(int(RATE * sec)) / RATE


def env(n, attack, release, sustain=None):
    """Attack / exponential-decay envelope over n samples."""
    a = max(1, int(attack * RATE))
    e = np.ones(n)
    e[:a] = np.linspace(0, 1, a)
    rel = release if sustain is None else sustain
    k = np.arange(n - a) / RATE
    e[a:] = np.exp(-k / max(1e-4, rel))
    return e


def tone(freq, sec, attack=0.005, decay=0.3, harm=((1, 1.0), (2, 0.3), (3, 0.12)), vib=0.0):
    t = t_axis(sec)
    ph = 2 * np.pi * freq * t
    if vib:
        ph += vib * np.sin(2 * np.pi * 5.5 * t)
    sig = sum(a * np.sin(h * ph) for h, a in harm)
    return sig * env(len(t), attack, decay)


def noise(sec, seed):
    return np.random.default_rng(seed).uniform(-1, 1, int(RATE * sec))


def lowpass(x, cutoff):
    """One-pole low-pass."""
    a = np.exp(-2 * np.pi * cutoff / RATE)
    y = np.empty_like(x)
    acc = 0.0
    for i, v in enumerate(x):
        acc = (1 - a) * v + a * acc
        y[i] = acc
    return y


def highpass(x, cutoff):
    return x - lowpass(x, cutoff)


def place(buf, sig, at):
    i = int(at * RATE)
    n = min(len(sig), len(buf) - i)
    if n > 0:
        buf[i:i + n] += sig[:n]


def normalize(x, peak=0.5):
    m = np.max(np.abs(x))
    return x if m == 0 else x * (peak / m)


def fade_edges(x, ms=3):
    n = int(RATE * ms / 1000)
    if len(x) > 2 * n:
        x[:n] *= np.linspace(0, 1, n)
        x[-n:] *= np.linspace(1, 0, n)
    return x


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)


# ----------------------------------------------------------------------------------------------------------------
# effects

def click():
    x = tone(1800, 0.05, attack=0.0005, decay=0.008, harm=((1, 1.0), (2.5, 0.3)))
    x += 0.4 * highpass(noise(0.05, 3), 2000) * env(int(RATE * 0.05), 0.0003, 0.004)
    return normalize(x, 0.45)


def pick_up():
    n = noise(0.11, 4)
    e = np.sin(np.linspace(0, np.pi, len(n))) ** 2
    x = lowpass(highpass(n, 900), 5000) * e
    return normalize(x, 0.35)


def warning():
    out = np.zeros(int(RATE * 0.42))
    for i, f in enumerate((392.0, 311.1)):
        place(out, tone(f, 0.2, attack=0.004, decay=0.12, harm=((1, 1), (2, 0.5), (3, 0.35), (4, 0.2))), i * 0.17)
    return normalize(out, 0.45)


def land():
    n = noise(0.09, 6)
    x = lowpass(n, 2200) * env(len(n), 0.0005, 0.018)
    x += 0.6 * tone(180, 0.09, attack=0.0005, decay=0.02, harm=((1, 1),))
    return normalize(x, 0.45)


def arpeggio(notes, step, length, decay=0.45, peak=0.5, harm=((1, 1.0), (2, 0.35), (3, 0.15), (4, 0.08))):
    out = np.zeros(int(RATE * length))
    for i, n in enumerate(notes):
        if isinstance(n, tuple):
            for m in n:
                place(out, tone(midi(m), length - i * step, decay=decay * 2, harm=harm), i * step)
        else:
            place(out, tone(midi(n), length - i * step, decay=decay, harm=harm), i * step)
    return normalize(fade_edges(out, 20), peak)


def result_open():
    return arpeggio([72, 76, 79, 84, (72, 76, 79, 84)], 0.11, 1.5, decay=0.3)


def win():
    return arpeggio([67, 72, 76, 79, 84, 88, (76, 79, 84, 88)], 0.09, 1.8, decay=0.32, peak=0.52)


def lose():
    return arpeggio([67, 63, 60, (55, 58, 62)], 0.2, 1.6, decay=0.35, peak=0.45,
                    harm=((1, 1.0), (2, 0.2), (3, 0.1)))


def draw():
    return arpeggio([69, 69, (62, 69)], 0.22, 1.2, decay=0.3, peak=0.45)


def star():
    out = np.zeros(int(RATE * 0.8))
    for i, n in enumerate((88, 91, 96, 100)):
        place(out, tone(midi(n), 0.6, attack=0.001, decay=0.16, harm=((1, 1.0), (2.76, 0.25), (5.4, 0.08))),
              i * 0.045)
    return normalize(fade_edges(out, 10), 0.5)


def tick():
    x = tone(2600, 0.025, attack=0.0003, decay=0.004, harm=((1, 1.0),))
    return normalize(x, 0.3)


def deal():
    out = np.zeros(int(RATE * 0.9))
    rng = np.random.default_rng(14)
    for i in range(16):
        at = i * 0.05 + rng.uniform(0, 0.008)
        n = highpass(noise(0.04, 100 + i), 1500) * env(int(RATE * 0.04), 0.0005, 0.008)
        place(out, n * (0.7 + 0.3 * np.sin(i)), at)
    return normalize(fade_edges(out, 5), 0.55)


# ----------------------------------------------------------------------------------------------------------------
# music

def render_loop(seconds, events):
    """events: (start, signal). Tails past the end wrap to the start so the loop is seamless."""
    n = int(RATE * seconds)
    out = np.zeros(n)
    for start, sig in events:
        i = int(round(start * RATE)) % n
        rest = sig
        while len(rest):
            k = min(len(rest), n - i)
            out[i:i + k] += rest[:k]
            rest = rest[k:]
            i = 0
    return out


def soft_tone(freq, sec, decay, bright=0.25):
    return tone(freq, sec, attack=0.01, decay=decay, harm=((1, 1.0), (2, bright), (3, bright * 0.35)))


def pad_tone(freq, sec):
    t = t_axis(sec)
    e = np.minimum(1, t / 0.6) * np.minimum(1, (sec - t) / 0.8).clip(0)
    return (np.sin(2 * np.pi * freq * t) + 0.3 * np.sin(2 * np.pi * freq * 2.003 * t)) * e


def music(bpm, chords, melody, bars_per_chord=1, seed=0, swing=0.0):
    beat = 60.0 / bpm
    bar = beat * 4
    length = bar * bars_per_chord * len(chords)
    events = []
    for ci, chord in enumerate(chords):
        t0 = ci * bar * bars_per_chord
        root = chord[0]
        for m in chord:
            events.append((t0, 0.09 * pad_tone(midi(m), bar * bars_per_chord)))
        for b in range(4 * bars_per_chord):
            # gentle broken chord in eighths
            for half in (0, 1):
                note = chord[(b * 2 + half) % len(chord)] + 12
                at = t0 + b * beat + half * beat * (0.5 + swing)
                events.append((at, 0.16 * soft_tone(midi(note), 1.2, 0.35, bright=0.15)))
            if b % 2 == 0:
                events.append((t0 + b * beat, 0.22 * soft_tone(midi(root - 12), 1.6, 0.6, bright=0.1)))
    for at_beats, note, dur in melody:
        events.append((at_beats * beat, 0.22 * soft_tone(midi(note), dur * beat + 0.8, 0.55, bright=0.3)))
    out = render_loop(length, events)
    del seed
    # music sits a little under the effects
    return normalize(out, 0.34)


def menu_music():
    chords = [(60, 64, 67, 71), (57, 60, 64, 67), (53, 57, 60, 64), (55, 59, 62, 65)] * 2
    mel = []
    phrase = [(0, 76, 1), (1, 79, 1), (2, 77, 1.5), (4, 76, 1), (5, 72, 1), (6, 74, 2),
              (8, 72, 1), (9, 76, 1), (10, 74, 1.5), (12, 71, 1), (13, 72, 1), (14, 67, 2)]
    for rep in range(2):
        for b, n, d in phrase:
            mel.append((rep * 16 + b, n + (0 if rep == 0 else (2 if b in (2, 10) else 0)), d))
    return music(84, chords, mel)


def game_music():
    chords = [(57, 60, 64, 67), (53, 57, 60, 64), (60, 64, 67, 71), (55, 59, 62, 67)] * 2
    mel = []
    phrase = [(0, 69, 2), (2, 72, 1), (3, 71, 1), (4, 69, 2), (6, 67, 2),
              (8, 64, 2), (10, 67, 1), (11, 69, 1), (12, 71, 3)]
    for rep in range(2):
        for b, n, d in phrase:
            mel.append((rep * 16 + b, n - (0 if rep == 0 else 0), d))
    return music(72, chords, mel, swing=0.08)


EFFECTS = {
    "sound/03.ogg": click,
    "sound/04.ogg": pick_up,
    "sound/05.ogg": warning,
    "sound/06.ogg": land,
    "sound/07.ogg": result_open,
    "sound/08.ogg": win,
    "sound/09.ogg": lose,
    "sound/11.ogg": draw,
    "sound/12.ogg": star,
    "sound/13.wav": tick,
    "sound/14.ogg": deal,
}
MUSIC = {
    "sound/01.ogg": menu_music,
    "sound/02.ogg": game_music,
}
SERIALS = {name: 0x5D100 + i for i, name in enumerate(sorted(list(EFFECTS) + list(MUSIC)))}


def write_wav(path, x):
    pcm = (np.clip(x, -1, 1) * 32767).astype("<i2")
    tmp = path + ".tmp"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())
    os.replace(tmp, path)


def write_ogg(path, x, serial, quality):
    with tempfile.TemporaryDirectory() as d:
        src = os.path.join(d, "in.wav")
        write_wav(src, x)
        tmp = path + ".tmp"
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", str(serial), "-o", tmp, src], check=True)
        os.replace(tmp, path)


def write_all(out):
    os.makedirs(os.path.join(out, "sound"), exist_ok=True)
    for name, fn in sorted(EFFECTS.items()):
        x = fn()
        path = os.path.join(out, name)
        if name.endswith(".wav"):
            write_wav(path, x)
        else:
            write_ogg(path, x, SERIALS[name], 4)
    for name, fn in sorted(MUSIC.items()):
        write_ogg(os.path.join(out, name), fn(), SERIALS[name], 3)
    return len(EFFECTS) + len(MUSIC)
