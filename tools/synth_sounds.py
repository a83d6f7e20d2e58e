#!/usr/bin/env python3
"""Synthesises every sound of the game into data/Sounds/ (mono, 22050 Hz, 16-bit WAV).

    python3 tools/synth_sounds.py           write every clip
    python3 tools/synth_sounds.py --check   write nothing; exit 1 naming every clip that differs
    python3 tools/synth_sounds.py --only coin merge   write just these clips (while tuning)

A small synthesizer of our own: wavetable and noise oscillators, pitch sweeps, envelopes,
one-pole filters, a circular echo. The two music loops are rendered into a buffer of exactly
the loop's length and every tail wraps round to the start, so they repeat without a seam.
Noise comes from our own LCG with fixed seeds, so the output is byte-for-byte reproducible.

Clips: the interface sounds named after UIEffect (Click_1 .. Skill_Cold); the board sounds
pickup, takeDown, born, merge, platformFull; shoot_<projectile kind>; hit, hit_critical,
hit_bomb, enemy_death, boss_death, coin, skill_ready; the music UIBgm and BGM2.
"""

import argparse
import array
import filecmp
import math
import sys
import tempfile
import wave
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SR = 22050
TABLE_BITS = 12
TABLE_SIZE = 1 << TABLE_BITS
TABLE_MASK = TABLE_SIZE - 1


def _table(harmonics):
    t = [sum(a * math.sin(2 * math.pi * k * i / TABLE_SIZE) for k, a in harmonics) for i in range(TABLE_SIZE)]
    peak = max(abs(v) for v in t) or 1.0
    return [v / peak for v in t]


SINE = _table([(1, 1.0)])
# Band-limited enough for 22 kHz: a handful of partials each.
SAW = _table([(k, 1.0 / k) for k in range(1, 12)])
SQUARE = _table([(k, 1.0 / k) for k in range(1, 14, 2)])
TRIANGLE = _table([(k, ((-1) ** ((k - 1) // 2)) / (k * k)) for k in range(1, 10, 2)])
ORGAN = _table([(1, 1.0), (2, 0.45), (3, 0.2), (4, 0.1)])
BELL = _table([(1, 1.0), (2.0, 0.0), (3, 0.3), (5, 0.12)])


class Noise:
    """White noise from a 32-bit LCG."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def __call__(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return (self.state >> 8) / 8388608.0 - 1.0


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)


def samples(seconds):
    return max(1, int(round(seconds * SR)))


# ---- building blocks -----------------------------------------------------------------------------

def osc(table, freq, seconds, env=None, vibrato=(0.0, 0.0)):
    """A wavetable voice. `freq` and `env` are constants or functions of time in seconds."""
    n = samples(seconds)
    out = [0.0] * n
    phase = 0.0
    scale = TABLE_SIZE / SR
    vib_rate, vib_depth = vibrato
    const_f = not callable(freq)
    const_e = env is None or not callable(env)
    e = 1.0 if env is None else env
    inc = freq * scale if const_f else 0.0
    for i in range(n):
        if not (const_f and const_e and not vib_depth):
            t = i / SR
            if not const_f:
                inc = freq(t) * scale
            if not const_e:
                e = env(t)
            if vib_depth:
                inc_v = inc * (1 + vib_depth * SINE[int(t * vib_rate * TABLE_SIZE) & TABLE_MASK])
                out[i] = table[int(phase) & TABLE_MASK] * e
                phase += inc_v
                continue
        out[i] = table[int(phase) & TABLE_MASK] * e
        phase += inc
    return out


def noise(seconds, seed, env=None):
    gen = Noise(seed)
    n = samples(seconds)
    if env is None:
        return [gen() for _ in range(n)]
    return [gen() * env(i / SR) for i in range(n)]


def lowpass(x, cutoff):
    """One-pole low-pass; `cutoff` in Hz, constant or a function of time."""
    out = [0.0] * len(x)
    y = 0.0
    if callable(cutoff):
        for i, v in enumerate(x):
            a = 1 - math.exp(-2 * math.pi * cutoff(i / SR) / SR)
            y += a * (v - y)
            out[i] = y
        return out
    a = 1 - math.exp(-2 * math.pi * cutoff / SR)
    for i, v in enumerate(x):
        y += a * (v - y)
        out[i] = y
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, low)]


def bandpass(x, low, high):
    return lowpass(highpass(x, low), high)


def decay(rate, attack=0.002):
    """Fast attack, exponential fall: `rate` is the e-folding time in seconds."""
    return lambda t: (t / attack if t < attack else math.exp(-(t - attack) / rate))


def adsr(a, d, s, r, length):
    def env(t):
        if t < a:
            return t / a
        if t < a + d:
            return 1 - (1 - s) * (t - a) / d
        if t < length:
            return s
        return max(0.0, s * (1 - (t - length) / r))
    return env


def sweep(f0, f1, seconds, curve=1.0):
    """Exponential pitch glide from f0 to f1 over `seconds` (then holds)."""
    ratio = f1 / f0
    return lambda t: f0 * ratio ** (min(t / seconds, 1.0) ** curve)


def mix(length_s, *parts):
    """Adds (offset seconds, samples, gain) parts into one clip."""
    out = [0.0] * samples(length_s)
    for offset, x, gain in parts:
        start = int(round(offset * SR))
        for i, v in enumerate(x):
            j = start + i
            if j >= len(out):
                break
            out[j] += v * gain
    return out


def mul(x, env):
    return [v * env(i / SR) for i, v in enumerate(x)]


def fade_edges(x, fade_in=0.002, fade_out=0.01):
    """Removes clicks at the ends of a one-shot."""
    n_in, n_out = samples(fade_in), samples(fade_out)
    for i in range(min(n_in, len(x))):
        x[i] *= i / n_in
    for i in range(min(n_out, len(x))):
        x[-1 - i] *= i / n_out
    return x


def bell(freq, seconds, rate):
    return osc(BELL, freq, seconds, decay(rate, 0.003))


# ---- interface sounds ----------------------------------------------------------------------------

def click_1():
    return mix(0.09, (0, osc(SINE, sweep(1400, 900, 0.05), 0.09, decay(0.018)), 0.9),
               (0, noise(0.01, 1, decay(0.002)), 0.25))


def click_2():
    return mix(0.14, (0, osc(TRIANGLE, 700, 0.06, decay(0.025)), 0.8), (0.05, osc(TRIANGLE, 1050, 0.09, decay(0.03)), 0.8))


def click_3():
    return mix(0.1, (0, osc(TRIANGLE, sweep(520, 380, 0.04), 0.1, decay(0.022)), 1.0),
               (0, bandpass(noise(0.02, 3, decay(0.004)), 800, 3000), 0.5))


def tower_star():
    notes = [84, 88, 91, 96]
    parts = [(i * 0.07, bell(midi(n), 0.55, 0.18), 0.55) for i, n in enumerate(notes)]
    parts.append((0.21, highpass(noise(0.45, 4, decay(0.12)), 5000), 0.15))
    return mix(0.8, *parts)


def boss_coming():
    length = 2.2
    horn = lambda n, s: lowpass(osc(SAW, midi(n), s, adsr(0.08, 0.2, 0.7, 0.25, s - 0.25), (5.5, 0.006)), 900)
    drum = lambda: lowpass(osc(SINE, sweep(110, 40, 0.25), 0.5, decay(0.16)), 400)
    tremolo = lambda t: 0.75 + 0.25 * math.sin(2 * math.pi * 7 * t)
    return mix(length, (0, drum(), 1.0), (0.35, drum(), 0.9), (0.05, mul(horn(40, 0.9), tremolo), 0.55),
               (0.05, mul(horn(47, 0.9), tremolo), 0.35), (0.95, mul(horn(39, 1.2), tremolo), 0.6),
               (0.95, mul(horn(46, 1.2), tremolo), 0.38), (0.95, drum(), 1.0))


def open_box():
    whoosh = bandpass(noise(0.45, 5, adsr(0.3, 0.1, 0.4, 0.05, 0.4)), 300, 2500)
    thunk = lowpass(osc(SINE, sweep(180, 70, 0.1), 0.2, decay(0.06)), 800)
    chord = [(0.42, bell(midi(n), 0.8, 0.3), 0.4) for n in (79, 83, 86, 91)]
    return mix(1.2, (0, whoosh, 0.5), (0.38, thunk, 0.9), *chord,
               (0.42, highpass(noise(0.6, 6, decay(0.2)), 6000), 0.15))


def open_box_card():
    flip = bandpass(noise(0.06, 7, decay(0.015)), 1500, 6000)
    return mix(0.45, (0, flip, 0.8), (0.05, flip, 0.5), (0.1, bell(midi(88), 0.35, 0.12), 0.6))


def star_up_num():
    return mix(0.15, (0, osc(SQUARE, sweep(900, 1500, 0.06), 0.12, decay(0.035)), 0.45))


def star_up_star():
    parts = [(i * 0.09, bell(midi(n), 0.7, 0.25), 0.45) for i, n in enumerate([79, 83, 86, 91, 95])]
    parts.append((0, highpass(noise(0.9, 8, adsr(0.4, 0.1, 0.5, 0.3, 0.5)), 4500), 0.12))
    return mix(1.0, *parts)


def tower_pos_max():
    buzz = lambda f: lowpass(osc(SQUARE, f, 0.14, adsr(0.005, 0.02, 0.8, 0.03, 0.11)), 2200)
    return mix(0.34, (0, buzz(220), 0.5), (0.17, buzz(165), 0.5))


def game_success():
    seq = [(0.0, 72), (0.12, 76), (0.24, 79), (0.36, 84)]
    parts = [(t, lowpass(osc(SQUARE, midi(n), 0.16, adsr(0.005, 0.05, 0.6, 0.05, 0.11)), 3000), 0.35) for t, n in seq]
    for n in (72, 76, 79, 84):
        parts.append((0.5, lowpass(osc(SAW, midi(n), 1.0, adsr(0.01, 0.2, 0.6, 0.3, 0.7), (5, 0.004)), 2500), 0.2))
    parts += [(0.5 + i * 0.05, bell(midi(n), 0.9, 0.3), 0.25) for i, n in enumerate([96, 100, 103])]
    return mix(1.7, *parts)


def game_failed():
    seq = [(0.0, 67, 0.3), (0.32, 66, 0.3), (0.64, 65, 0.3), (0.96, 64, 0.7)]
    parts = []
    for t, n, d in seq:
        f = midi(n - 12)
        freq = (lambda t0, f=f: f * (1 - 0.03 * min(t0 / 0.7, 1))) if d > 0.5 else f
        parts.append((t, lowpass(osc(SAW, freq, d + 0.1, adsr(0.02, 0.1, 0.7, 0.1, d), (4.5, 0.012)), 1200), 0.55))
    return mix(1.8, *parts)


def unlock_pos():
    clack = bandpass(noise(0.03, 9, decay(0.006)), 1000, 5000)
    return mix(0.6, (0, clack, 0.8), (0.04, clack, 0.6), (0.09, bell(midi(84), 0.45, 0.15), 0.45),
               (0.16, bell(midi(91), 0.45, 0.18), 0.45))


def skill_lighting():
    crack = highpass(noise(0.25, 10, decay(0.05, 0.001)), 1200)
    rumble = lowpass(noise(1.3, 11, adsr(0.05, 0.3, 0.5, 0.6, 0.6)), 180)
    zap = osc(SQUARE, lambda t: 60 + 40 * SINE[int(t * 37 * TABLE_SIZE) & TABLE_MASK], 0.35, decay(0.1))
    return mix(1.4, (0, crack, 0.8), (0.02, rumble, 2.2), (0, lowpass(zap, 1500), 0.35))


def skill_fire():
    roar = lowpass(noise(1.3, 12, adsr(0.15, 0.3, 0.6, 0.5, 0.75)), lambda t: 300 + 2500 * math.exp(-((t - 0.35) / 0.3) ** 2))
    crackle_gen = Noise(13)
    crackles = [0.0] * samples(1.2)
    for _ in range(40):
        pos = int((crackle_gen() * 0.5 + 0.5) * (len(crackles) - 200))
        for k in range(60):
            crackles[pos + k] += crackle_gen() * math.exp(-k / 12)
    boom = lowpass(osc(SINE, sweep(120, 45, 0.4), 0.6, decay(0.2)), 500)
    return mix(1.4, (0, roar, 1.6), (0.1, highpass(crackles, 2000), 0.5), (0, boom, 0.7))


def skill_cold():
    parts = [(0.02 * i, osc(SINE, sweep(midi(n), midi(n - 5), 1.0), 1.1, adsr(0.05, 0.3, 0.5, 0.5, 0.6)), 0.22)
             for i, n in enumerate([96, 100, 103, 107])]
    parts.append((0, highpass(noise(1.2, 14, adsr(0.1, 0.3, 0.4, 0.6, 0.6)), 5000), 0.45))
    parts.append((0.0, bell(midi(103), 0.9, 0.25), 0.3))
    return mix(1.3, *parts)


# ---- board sounds --------------------------------------------------------------------------------

def pickup():
    return mix(0.14, (0, osc(TRIANGLE, sweep(400, 800, 0.08), 0.14, decay(0.05)), 0.8))


def take_down():
    thud = lowpass(osc(SINE, sweep(200, 80, 0.06), 0.16, decay(0.045)), 900)
    return mix(0.18, (0, thud, 1.0), (0, osc(TRIANGLE, sweep(700, 350, 0.06), 0.1, decay(0.03)), 0.35),
               (0, bandpass(noise(0.03, 15, decay(0.008)), 300, 2000), 0.4))


def born():
    return mix(0.32, (0, osc(SINE, sweep(300, 1200, 0.12, 0.7), 0.2, decay(0.07)), 0.7),
               (0.1, bell(midi(84), 0.22, 0.07), 0.35))


def merge():
    whoosh = lowpass(highpass(noise(0.3, 16, adsr(0.2, 0.05, 0.3, 0.05, 0.25)), 500), lambda t: 800 + 6000 * t)
    rise = osc(SINE, sweep(400, 1600, 0.22), 0.3, adsr(0.02, 0.1, 0.6, 0.08, 0.22))
    return mix(0.7, (0, whoosh, 0.5), (0, rise, 0.35), (0.22, bell(midi(88), 0.45, 0.14), 0.45),
               (0.26, bell(midi(95), 0.4, 0.12), 0.35))


def platform_full():
    buzz = lambda: lowpass(osc(SAW, 110, 0.12, adsr(0.005, 0.02, 0.8, 0.02, 0.1)), 1200)
    return mix(0.3, (0, buzz(), 0.6), (0.15, buzz(), 0.6))


# ---- battle sounds -------------------------------------------------------------------------------

def shoot_bezier():
    return mix(0.18, (0, osc(SINE, sweep(1100, 380, 0.14), 0.18, decay(0.06)), 0.8),
               (0, osc(TRIANGLE, sweep(2200, 760, 0.14), 0.12, decay(0.03)), 0.2))


def shoot_disperse():
    twang = lambda seed: mix(0.12, (0, osc(TRIANGLE, sweep(330, 300, 0.05), 0.12, decay(0.035)), 0.6),
                             (0, bandpass(noise(0.05, seed, decay(0.012)), 1500, 6000), 0.5))
    return mix(0.28, (0, twang(17), 0.9), (0.05, twang(18), 0.7), (0.1, twang(19), 0.55))


def shoot_sacred():
    parts = [(0.0, bell(midi(n), 0.35, 0.1), 0.35) for n in (86, 90, 93)]
    parts.append((0, highpass(noise(0.25, 20, decay(0.07)), 4000), 0.25))
    return mix(0.4, *parts)


def shoot_satellite():
    roar = lowpass(noise(0.55, 21, adsr(0.03, 0.1, 0.6, 0.2, 0.3)), lambda t: 600 + 3000 * t)
    return mix(0.6, (0, roar, 1.3), (0, osc(SAW, sweep(120, 400, 0.5), 0.5, adsr(0.02, 0.1, 0.5, 0.2, 0.3)), 0.12))


def shoot_effect():
    n = samples(0.26)
    mod = osc(SINE, 180, 0.26)
    carrier = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / SR
        f = (900 - 1800 * t) * (1 + 0.5 * mod[i])
        phase += f * TABLE_SIZE / SR
        carrier[i] = SINE[int(phase) & TABLE_MASK] * math.exp(-t / 0.08)
    return mix(0.28, (0, carrier, 0.7), (0, highpass(noise(0.1, 22, decay(0.03)), 3000), 0.2))


def shoot_effect_last():
    hiss = lowpass(highpass(noise(0.6, 23, adsr(0.05, 0.1, 0.7, 0.25, 0.35)), 400), 2500)
    flutter = lambda t: 0.7 + 0.3 * math.sin(2 * math.pi * 13 * t)
    return mix(0.62, (0, mul(hiss, flutter), 1.1))


def shoot_electronic():
    gen = Noise(24)
    jitter = [900 + 700 * gen() for _ in range(64)]
    zap = osc(SQUARE, lambda t: jitter[int(t * 160) % 64], 0.26, decay(0.08))
    return mix(0.28, (0, lowpass(zap, 4000), 0.45), (0, highpass(noise(0.2, 25, decay(0.05)), 3000), 0.3))


def shoot_line_render():
    beam_sound = osc(SAW, sweep(1500, 1100, 0.4), 0.42, adsr(0.01, 0.05, 0.7, 0.12, 0.3), (28, 0.03))
    return mix(0.44, (0, lowpass(beam_sound, 3500), 0.4), (0, osc(SINE, 2200, 0.4, decay(0.12)), 0.15))


def hit():
    return mix(0.1, (0, lowpass(osc(SINE, sweep(240, 90, 0.05), 0.1, decay(0.03)), 1000), 0.9),
               (0, bandpass(noise(0.03, 26, decay(0.006)), 600, 4000), 0.45))


def hit_critical():
    ring = [(0.0, osc(BELL, 1320, 0.25, decay(0.07)), 0.3), (0.0, osc(BELL, 1870, 0.2, decay(0.05)), 0.2)]
    return mix(0.28, (0, lowpass(osc(SINE, sweep(300, 70, 0.07), 0.14, decay(0.05)), 1200), 1.0),
               (0, highpass(noise(0.06, 27, decay(0.012, 0.001)), 1500), 0.7), *ring)


def hit_bomb():
    blast = lowpass(noise(0.65, 28, decay(0.16, 0.003)), lambda t: 200 + 3000 * math.exp(-t / 0.07))
    return mix(0.7, (0, blast, 1.8), (0, lowpass(osc(SINE, sweep(90, 35, 0.3), 0.5, decay(0.15)), 300), 0.8))


def enemy_death():
    return mix(0.32, (0, osc(TRIANGLE, sweep(600, 120, 0.22), 0.3, decay(0.08)), 0.7),
               (0, lowpass(noise(0.08, 29, decay(0.02)), 2000), 0.5))


def boss_death():
    blast = lowpass(noise(1.6, 30, adsr(0.005, 0.4, 0.3, 0.8, 0.6)), lambda t: 150 + 2500 * math.exp(-t / 0.25))
    roar = lowpass(osc(SAW, sweep(160, 40, 1.3), 1.4, adsr(0.05, 0.3, 0.6, 0.6, 0.8), (6, 0.02)), 700)
    return mix(1.8, (0, blast, 1.6), (0.05, roar, 0.5), (0.35, hit_bomb(), 0.5), (0.7, hit_bomb(), 0.35))


def coin():
    return mix(0.3, (0, osc(SQUARE, midi(83), 0.07, decay(0.05)), 0.3),
               (0.06, osc(SQUARE, midi(88), 0.24, decay(0.08)), 0.3))


def skill_ready():
    return mix(0.5, *[(i * 0.06, bell(midi(n), 0.35, 0.12), 0.45) for i, n in enumerate([81, 85, 88, 93])])


# ---- music ---------------------------------------------------------------------------------------

class Loop:
    """A buffer of exactly one loop; notes past the end wrap round to the start."""

    def __init__(self, seconds):
        self.n = samples(seconds)
        self.buf = [0.0] * self.n

    def add(self, start_s, x, gain):
        start = int(round(start_s * SR))
        buf, n = self.buf, self.n
        for i, v in enumerate(x):
            buf[(start + i) % n] += v * gain

    def echo(self, delay_s, feedback, wet):
        """Circular feedback delay: two passes let the wrapped echoes settle too."""
        d = samples(delay_s)
        n = self.n
        tap = [0.0] * n
        for _ in range(2):
            for i in range(n):
                tap[i] = (self.buf[(i - d) % n] + tap[(i - d) % n]) * feedback
        self.buf = [v + t * wet for v, t in zip(self.buf, tap)]


def pluck(freq, seconds, table=TRIANGLE, rate=0.25):
    return osc(table, freq, seconds, decay(rate, 0.004))


def pad(freq, seconds):
    a = osc(ORGAN, freq, seconds + 0.6, adsr(0.35, 0.4, 0.75, 0.6, seconds))
    b = osc(ORGAN, freq * 1.004, seconds + 0.6, adsr(0.35, 0.4, 0.75, 0.6, seconds))
    return lowpass([x + y for x, y in zip(a, b)], 1800)


def kick():
    return lowpass(osc(SINE, sweep(150, 45, 0.12), 0.3, decay(0.11)), 600)


def snare(seed):
    return mix(0.2, (0, bandpass(noise(0.2, seed, decay(0.05)), 900, 6000), 0.7),
               (0, osc(TRIANGLE, sweep(240, 180, 0.05), 0.12, decay(0.04)), 0.5))


def hat(seed, rate=0.018):
    return highpass(noise(0.08, seed, decay(rate)), 6000)


def chord_notes(root, minor):
    return [root, root + (3 if minor else 4), root + 7]


def ui_bgm():
    """Calm menu loop: F major, 100 bpm, 12 bars (I vi IV V)."""
    beat = 60 / 100
    bars = 12
    song = Loop(bars * 4 * beat)
    prog = [(53, False), (50, True), (46, False), (48, False)]  # F Dm Bb C
    melody_a = [(0, 1.5, 72), (1.5, 0.5, 74), (2, 1, 76), (3, 1, 72),
                (4, 1.5, 74), (5.5, 0.5, 72), (6, 2, 69),
                (8, 1.5, 70), (9.5, 0.5, 72), (10, 1, 74), (11, 1, 70),
                (12, 1, 72), (13, 1, 74), (14, 2, 67)]
    melody_b = [(0, 1, 77), (1, 1, 76), (2, 1, 74), (3, 1, 72),
                (4, 1.5, 74), (5.5, 0.5, 76), (6, 2, 77),
                (8, 1, 74), (9, 1, 72), (10, 1, 70), (11, 1, 69),
                (12, 1.5, 67), (13.5, 0.5, 69), (14, 2, 72)]
    noise_seed = 100
    for bar in range(bars):
        root, minor = prog[bar % 4]
        t0 = bar * 4 * beat
        for n in chord_notes(root + 12, minor):
            song.add(t0, pad(midi(n), 4 * beat - 0.1), 0.05)
        song.add(t0, pluck(midi(root - 12), 1.8 * beat, SINE, 0.5), 0.32)
        song.add(t0 + 2 * beat, pluck(midi(root - 12), 1.8 * beat, SINE, 0.5), 0.26)
        arp = chord_notes(root + 24, minor) + [root + 36]
        for k in range(8):
            song.add(t0 + k * beat / 2, pluck(midi(arp[[0, 1, 2, 3, 2, 1, 2, 1][k]]), beat, TRIANGLE, 0.16), 0.07)
        song.add(t0, kick(), 0.25)
        for k in range(4):
            noise_seed += 1
            song.add(t0 + (k + 0.5) * beat, hat(noise_seed, 0.03), 0.045)
    for phrase, start_bar in ((melody_a, 0), (melody_a, 4), (melody_b, 8)):
        for b, d, n in phrase:
            t = (start_bar * 4 + b) * beat
            song.add(t, osc(BELL, midi(n), d * beat + 0.4, adsr(0.01, 0.25, 0.45, 0.35, d * beat), (5, 0.003)), 0.14)
    song.echo(beat * 0.75, 0.35, 0.5)
    return song.buf


def bgm2():
    """Battle loop: A minor, 132 bpm, 16 bars (i VI III VII) with drums, bass and lead."""
    beat = 60 / 132
    bars = 16
    song = Loop(bars * 4 * beat)
    prog = [(57, True), (53, False), (48, False), (55, False)]  # Am F C G
    lead_a = [(0, 0.5, 76), (0.5, 0.5, 74), (1, 1, 72), (2, 0.5, 69), (2.5, 0.5, 72), (3, 1, 76),
              (4, 1, 77), (5, 0.5, 76), (5.5, 0.5, 74), (6, 2, 72),
              (8, 0.5, 72), (8.5, 0.5, 74), (9, 1, 76), (10, 1, 79), (11, 1, 76),
              (12, 1, 74), (13, 0.5, 72), (13.5, 0.5, 71), (14, 2, 74)]
    lead_b = [(0, 1.5, 81), (1.5, 0.5, 79), (2, 1, 76), (3, 1, 79),
              (4, 1, 77), (5, 1, 76), (6, 1, 74), (7, 1, 72),
              (8, 1, 72), (9, 1, 76), (10, 1.5, 79), (11.5, 0.5, 81),
              (12, 1, 79), (13, 1, 77), (14, 2, 79)]
    seed = 300
    for bar in range(bars):
        root, minor = prog[bar % 4]
        t0 = bar * 4 * beat
        for n in chord_notes(root, minor):
            song.add(t0, pad(midi(n), 4 * beat - 0.05), 0.035)
        for k in range(8):
            n = root - 24 + (12 if k in (3, 7) else 0)
            b = lowpass(osc(SAW, midi(n), beat / 2, adsr(0.005, 0.08, 0.6, 0.04, beat / 2 - 0.04)), 700)
            song.add(t0 + k * beat / 2, b, 0.22)
        for k in (0, 2):
            song.add(t0 + k * beat, kick(), 0.55)
        if bar % 2 == 1:
            song.add(t0 + 3.5 * beat, kick(), 0.4)
        for k in (1, 3):
            seed += 1
            song.add(t0 + k * beat, snare(seed), 0.32)
        for k in range(8):
            seed += 1
            song.add(t0 + k * beat / 2, hat(seed), 0.07 if k % 2 else 0.045)
    for phrase, start_bar in ((lead_a, 4), (lead_a, 8), (lead_b, 12)):
        for b, d, n in phrase:
            t = (start_bar * 4 + b) * beat
            voice = lowpass(osc(SQUARE, midi(n), d * beat + 0.1, adsr(0.01, 0.1, 0.6, 0.1, d * beat - 0.02), (6, 0.005)),
                            2600)
            song.add(t, voice, 0.09)
    # A counter-arpeggio in the opening bars before the lead comes in.
    for bar in range(4):
        root, minor = prog[bar]
        arp = chord_notes(root + 12, minor)
        for k in range(8):
            song.add((bar * 4 + k / 2) * beat, pluck(midi(arp[k % 3] + 12), beat, TRIANGLE, 0.12), 0.08)
    song.echo(beat * 0.5, 0.25, 0.35)
    return song.buf


# ---- output --------------------------------------------------------------------------------------

CLIPS = {
    "Click_1": click_1, "Click_2": click_2, "Click_3": click_3, "TowerStar": tower_star,
    "BossComing": boss_coming, "OpenBox": open_box, "OpenBoxCard": open_box_card, "StarUPNum": star_up_num,
    "StarUPStar": star_up_star, "TowerPosMax": tower_pos_max, "GameSuccess": game_success,
    "GameFailed": game_failed, "UnlockPos": unlock_pos, "Skill_Lighting": skill_lighting,
    "Skill_Fire": skill_fire, "Skill_Cold": skill_cold,
    "pickup": pickup, "takeDown": take_down, "born": born, "merge": merge, "platformFull": platform_full,
    "shoot_BezierBullet": shoot_bezier, "shoot_DisperseBullet": shoot_disperse,
    "shoot_SacredSanctionBullet": shoot_sacred, "shoot_SatelliteBullet": shoot_satellite,
    "shoot_EffectBullet": shoot_effect, "shoot_EffectLastBullet": shoot_effect_last,
    "shoot_ElectronicBullet": shoot_electronic, "shoot_LineRenderBullet": shoot_line_render,
    "hit": hit, "hit_critical": hit_critical, "hit_bomb": hit_bomb, "enemy_death": enemy_death,
    "boss_death": boss_death, "coin": coin, "skill_ready": skill_ready,
    "UIBgm": ui_bgm, "BGM2": bgm2,
}
MUSIC = {"UIBgm", "BGM2"}
# Peak level per clip: buzzy and very frequent sounds sit lower so they never tire the ear.
PEAK = {"TowerPosMax": 0.5, "platformFull": 0.55, "StarUPNum": 0.55, "coin": 0.55, "GameFailed": 0.7,
        "hit": 0.6, "hit_critical": 0.75, "enemy_death": 0.65, "UIBgm": 0.8, "BGM2": 0.8}
for _name in CLIPS:
    if _name.startswith("shoot_"):
        PEAK[_name] = 0.6


def to_pcm(x, peak, loop):
    top = max((abs(v) for v in x), default=0.0) or 1.0
    k = peak * 32767 / top
    if not loop:
        x = fade_edges(list(x))
    pcm = array.array("h", (max(-32767, min(32767, int(round(v * k)))) for v in x))
    if sys.byteorder == "big":
        pcm.byteswap()
    return pcm.tobytes()


def write_wav(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(data)


def build(out, names):
    written = []
    for name in names:
        loop = name in MUSIC
        data = to_pcm(CLIPS[name](), PEAK.get(name, 0.85), loop)
        write_wav(out / f"{name}.wav", data)
        written.append(f"{name}.wav")
    return written


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare with the committed clips, write nothing")
    parser.add_argument("--only", nargs="+", metavar="CLIP", help="write only these clips")
    args = parser.parse_args()
    names = list(CLIPS)
    if args.only:
        unknown = [n for n in args.only if n not in CLIPS]
        if unknown:
            parser.error("unknown clips: " + ", ".join(unknown))
        names = args.only
    target = ROOT / "data" / "Sounds"
    if not args.check:
        build(target, names)
        return 0
    with tempfile.TemporaryDirectory() as tmp:
        written = build(Path(tmp), names)
        differ = [rel for rel in written
                  if not (target / rel).is_file() or not filecmp.cmp(Path(tmp) / rel, target / rel, shallow=False)]
    for rel in differ:
        print(f"differs: data/Sounds/{rel}", file=sys.stderr)
    if differ:
        print("run python3 tools/synth_sounds.py", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
