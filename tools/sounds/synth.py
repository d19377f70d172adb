#!/usr/bin/python3
"""Synthesizes the game's 22 sound clips into resources/sound/.

    tools/sounds/synth.py            write every clip
    tools/sounds/synth.py NAME ...   write only the named clips

Everything is made here from oscillators, envelopes, hashed noise and
FFT filters (numpy); the spoken part of "announce" comes from Debian's
espeak-ng (Japanese voice) and is band-limited to sound like a platform PA.
Clips are 44100 Hz, 16-bit, stereo WAV. Each clip is peak-normalised to its
own level (music loudest, effects well under it) and checked not to clip.
The two loops ("chatter", "music-map") are rendered circularly: what rings
past the end is folded onto the start, and filters work on the whole loop,
so the last sample runs straight into the first.

The noise is a hash of the sample index, not a library generator, and no
time stamps are written, so a rerun on the same system reproduces every file
byte for byte (espeak-ng's output is part of "announce": another espeak-ng
version may change that one clip).
"""

import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

SR = 44100
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "resources", "sound")


# ---------------------------------------------------------------- basics

def t_axis(dur):
    return np.arange(int(round(dur * SR))) / SR


def noise(n, seed):
    """Uniform noise in [-1, 1) from an integer hash of the index."""
    x = np.arange(n, dtype=np.uint64) + np.uint64((seed * 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF)
    x ^= x >> np.uint64(33)
    x *= np.uint64(0xFF51AFD7ED558CCD)
    x ^= x >> np.uint64(33)
    x *= np.uint64(0xC4CEB9FE1A85EC53)
    x ^= x >> np.uint64(33)
    return (x >> np.uint64(11)).astype(np.float64) / float(1 << 53) * 2.0 - 1.0


def hz(note):
    """MIDI note number to frequency."""
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def n(name):
    """'C5', 'F#4', 'Bb3' -> MIDI number."""
    base = NOTE[name[0]]
    i = 1
    while i < len(name) and name[i] in "#b":
        base += 1 if name[i] == "#" else -1
        i += 1
    return base + 12 * (int(name[i:]) + 1)


def env_adsr(length, a, d, s, r, hold=None):
    """Attack, decay to sustain level s, hold, release; times in seconds."""
    total = length
    t = np.arange(total) / SR
    hold = (total / SR - a - d - r) if hold is None else hold
    e = np.empty(total)
    e[:] = s
    e[t < a] = t[t < a] / max(a, 1e-9)
    m = (t >= a) & (t < a + d)
    e[m] = 1.0 - (1.0 - s) * (t[m] - a) / max(d, 1e-9)
    rs = a + d + max(hold, 0)
    m = t >= rs
    e[m] = s * np.clip(1.0 - (t[m] - rs) / max(r, 1e-9), 0, 1)
    return e


def env_perc(length, attack, decay):
    t = np.arange(length) / SR
    e = np.exp(-t / decay)
    a = int(attack * SR)
    if a > 0:
        e[:a] *= np.linspace(0, 1, a, endpoint=False)
    return e


def osc(kind, f, t, duty=0.5, phase0=0.0):
    """Band-limited enough oscillators (PolyBLEP for square and saw)."""
    f = np.broadcast_to(np.asarray(f, dtype=np.float64), t.shape)
    ph = (np.cumsum(f) / SR + phase0) % 1.0
    if kind == "sine":
        return np.sin(2 * np.pi * ph)
    if kind == "tri":
        return 2.0 * np.abs(2.0 * ph - 1.0) - 1.0
    dt = f / SR

    def blep(p):
        y = np.zeros_like(p)
        m = p < dt
        x = p[m] / dt[m]
        y[m] = x + x - x * x - 1.0
        m = p > 1.0 - dt
        x = (p[m] - 1.0) / dt[m]
        y[m] = x * x + x + x + 1.0
        return y

    if kind == "saw":
        return 2.0 * ph - 1.0 - blep(ph)
    if kind == "square":
        y = np.where(ph < duty, 1.0, -1.0)
        y += blep(ph)
        y -= blep((ph + 1.0 - duty) % 1.0)
        return y - (2.0 * duty - 1.0)  # a narrow pulse has a DC offset; remove it
    raise ValueError(kind)


def fft_filter(x, lo=None, hi=None, slope=2, circular=False):
    """Band filter by FFT magnitude shaping (smooth Butterworth-like edges).
    Not circular: the signal is padded so nothing wraps."""
    N = len(x)
    pad = 0 if circular else min(N, SR)
    X = np.fft.rfft(np.concatenate([x, np.zeros(pad)]))
    f = np.fft.rfftfreq(N + pad, 1.0 / SR)
    g = np.ones_like(f)
    if lo:
        g *= 1.0 / np.sqrt(1.0 + (lo / np.maximum(f, 1e-6)) ** (2 * slope))
    if hi:
        g *= 1.0 / np.sqrt(1.0 + (f / hi) ** (2 * slope))
    return np.fft.irfft(X * g, N + pad)[:N]


def place(buf, x, at, gain=1.0, wrap=False):
    """Adds x into buf from sample index at; with wrap the overhang folds to the start."""
    at = int(round(at))
    end = at + len(x)
    if wrap:
        L = len(buf)
        idx = np.arange(at, end) % L
        np.add.at(buf, idx, x * gain)
    else:
        end = min(end, len(buf))
        if end > at:
            buf[at:end] += x[:end - at] * gain


def stereo(left, right=None):
    return np.stack([left, left if right is None else right], axis=1)


def pan(x, p):
    """p from -1 (left) to 1 (right), constant power."""
    a = (p + 1) * np.pi / 4
    return stereo(x * np.cos(a), x * np.sin(a))


# ------------------------------------------------------------ instruments

def bell(f, dur, bright=1.0, decay=0.6):
    """A struck metal bar / chime: inharmonic partials with their own decays."""
    t = t_axis(dur)
    L = len(t)
    parts = [(1.0, 1.0, 1.0), (2.0, 0.35 * bright, 0.55), (3.0, 0.18 * bright, 0.35),
             (4.16, 0.12 * bright, 0.25), (5.43, 0.06 * bright, 0.18)]
    y = np.zeros(L)
    for ratio, amp, dk in parts:
        if f * ratio < SR / 2 - 2000:
            y += amp * np.sin(2 * np.pi * f * ratio * t) * env_perc(L, 0.002, decay * dk)
    return y


def glock(f, dur):
    t = t_axis(dur)
    L = len(t)
    y = np.sin(2 * np.pi * f * t) * env_perc(L, 0.001, 0.45)
    y += 0.4 * np.sin(2 * np.pi * f * 2.756 * t) * env_perc(L, 0.001, 0.12)
    y += 0.2 * np.sin(2 * np.pi * f * 5.404 * t) * env_perc(L, 0.001, 0.05)
    return y


def marimba(f, dur):
    t = t_axis(dur)
    L = len(t)
    y = np.sin(2 * np.pi * f * t) * env_perc(L, 0.002, 0.28)
    y += 0.35 * np.sin(2 * np.pi * f * 4.0 * t) * env_perc(L, 0.001, 0.05)
    y += 0.12 * np.sin(2 * np.pi * f * 9.9 * t) * env_perc(L, 0.001, 0.015)
    return y


def musicbox(f, dur):
    t = t_axis(dur)
    L = len(t)
    y = np.sin(2 * np.pi * f * t) * env_perc(L, 0.001, 0.7)
    y += 0.25 * np.sin(2 * np.pi * f * 3.0 * t) * env_perc(L, 0.001, 0.2)
    y += 0.1 * np.sin(2 * np.pi * f * 5.0 * t + 1) * env_perc(L, 0.001, 0.08)
    return y


def chip(f, dur, duty=0.25, vib=0.0, kind="square", a=0.005, d=0.08, s=0.6, r=0.05):
    t = t_axis(dur)
    L = len(t)
    fm = f * (1.0 + vib * np.sin(2 * np.pi * 5.5 * t) * np.clip((t - 0.15) * 4, 0, 1))
    return osc(kind, fm, t, duty) * env_adsr(L, a, d, s, r)


def softsaw(f, dur, cutoff=2500.0, a=0.01, d=0.1, s=0.7, r=0.08):
    t = t_axis(dur)
    y = 0.6 * osc("saw", f, t) + 0.4 * osc("saw", f * 1.004, t, phase0=0.3)
    return fft_filter(y, hi=cutoff) * env_adsr(len(t), a, d, s, r)


def render(seq, bpm, length_beats, voice, gain=1.0, wrap=False, total=None):
    """seq: list of (beat, note name or None, length in beats). Returns mono."""
    beat = 60.0 / bpm
    L = int(round((total if total is not None else length_beats * beat) * SR))
    buf = np.zeros(L)
    for b, name, lb in seq:
        if name is None:
            continue
        for nm in name.split("+"):
            place(buf, voice(hz(n(nm)), lb * beat), b * beat * SR, gain, wrap)
    return buf


def melody_seq(text):
    """'C5:1 E5:.5 -:.5 G5:2' -> [(beat, note, beats)] with '-' for a rest."""
    out, b = [], 0.0
    for tok in text.split():
        name, _, ln = tok.partition(":")
        ln = float(ln)
        if name != "-":
            out.append((b, name, ln))
        b += ln
    return out


# ------------------------------------------------------------------ clips

def finish(x, peak, fade_in=0.002, fade_out=0.02):
    """Short fades against clicks, then normalise to the peak."""
    if x.ndim == 1:
        x = stereo(x)
    x = x.copy()
    fi, fo = int(fade_in * SR), int(fade_out * SR)
    if fi:
        x[:fi] *= np.linspace(0, 1, fi)[:, None]
    if fo:
        x[-fo:] *= np.linspace(1, 0, fo)[:, None]
    m = np.max(np.abs(x))
    return x * (peak / m) if m > 0 else x


def finish_loop(x, peak):
    """Loops keep their ends: they are periodic already."""
    if x.ndim == 1:
        x = stereo(x)
    m = np.max(np.abs(x))
    return x * (peak / m)


def departure(lead_text, bass_text, bpm, lead, chords=None, dur=None, extra=None):
    lead_seq = melody_seq(lead_text)
    beats = sum(float(t.split(":")[1]) for t in lead_text.split())
    total = (dur or beats * 60 / bpm + 0.4)
    x = render(lead_seq, bpm, beats, lead, total=total)
    out = pan(x, -0.15) * 1.0
    if bass_text:
        b = render(melody_seq(bass_text), bpm, beats, lambda f, d: chip(f, d, kind="tri", s=0.8, r=0.05), total=total)
        out += pan(b, 0.0) * 0.45
    if chords:
        c = render(melody_seq(chords), bpm, beats,
                   lambda f, d: softsaw(f, d, cutoff=1400, a=0.02, s=0.5, r=0.15), total=total)
        out += pan(c, 0.35) * 0.18
    if extra is not None:
        out += extra(total)
    return out


def clip_melody_a():
    # Bright glockenspiel in C, a skipping tune that climbs to the top C.
    lead = ("C6:.5 E6:.5 G6:.5 E6:.5 F6:.5 A6:.5 G6:1 "
            "E6:.5 G6:.5 C7:.5 B6:.5 A6:.5 F6:.5 D6:.5 B5:.5 C6:2")
    bass = "C3:2 F3:1 C3:1 C3:2 F3:1 G3:1 C3:2"
    chords = "C4+E4+G4:2 F4+A4+C5:1 C4+E4+G4:1 C4+E4+G4:2 F4+A4+C5:1 G3+B3+F4:1 C4+E4+G4:2"
    return finish(departure(lead, bass, 188, glock, chords), 0.6, fade_out=0.3)


def clip_melody_b():
    # Marimba in F, a swinging call and answer.
    lead = ("F5:.5 A5:.5 C6:.5 A5:.5 Bb5:1 G5:1 "
            "A5:.5 C6:.5 F6:.5 D6:.5 C6:.5 A5:.5 G5:.5 E5:.5 F5:2")
    bass = "F2:1 C3:1 Bb2:1 C3:1 F2:1 D3:1 C3:1 C3:1 F2:2"
    return finish(departure(lead, bass, 184, marimba), 0.6, fade_out=0.3)


def clip_melody_c():
    # Music box in G, a gentle rising waltz-like line with a chord pad.
    lead = ("G5:.5 B5:.5 D6:.5 G6:1 F#6:.5 E6:.5 D6:.5 "
            "C6:.5 E6:.5 A5:.5 F#5:.5 D6:.5 C6:.5 B5:.5 A5:.5 G5:2")
    chords = "G4+B4+D5:2 D4+F#4+A4:2 C4+E4+G4:1 C4+E4+A4:1 D4+F#4+A4:2 G4+B4+D5:2"
    return finish(departure(lead, None, 180, musicbox, chords), 0.45, fade_out=0.3)


def clip_melody_d():
    # A chiptune fanfare in D: square lead with a light echo, bouncing bass.
    lead = ("D5:.5 F#5:.5 A5:.5 D6:.5 -:.25 D6:.25 C#6:.5 B5:.5 A5:.5 "
            "B5:.5 G5:.5 E6:.5 D6:.5 C#6:.5 E5:.5 A5:.5 C#6:.5 D6:2")
    bass = "D3:.5 A3:.5 D3:.5 A3:.5 G3:.5 D4:.5 A3:.5 E3:.5 G3:.5 D4:.5 E3:.5 B3:.5 A2:.5 E3:.5 A2:.5 C#3:.5 D3:2"

    def lead_voice(f, d):
        return chip(f, d, duty=0.25, vib=0.004, d=0.06, s=0.55) * 0.7

    x = departure(lead, bass, 180, lead_voice)
    echo = np.zeros_like(x)
    dl = int(0.21 * SR)
    echo[dl:] = x[:-dl] * 0.3
    return finish(x + echo[:, ::-1], 0.6, fade_out=0.3)


def clip_melody_approach():
    # Rising bell arpeggio: a train is coming.
    seq = melody_seq("G5:.5 C6:.5 E6:.5 G6:.5 C7:1.5")
    x = render(seq, 220, 3.5, lambda f, d: bell(f, d + 0.5, 0.8, 0.8), total=1.3)
    return finish(pan(x, 0.1), 0.5, fade_out=0.2)


def pinpon(t0, total, gain=1.0):
    """The two-tone chime before an announcement (high then low)."""
    buf = np.zeros(int(total * SR))
    place(buf, bell(hz(n("E6")), 1.4, 0.5, 1.4), t0 * SR, gain)
    place(buf, bell(hz(n("C6")), 1.6, 0.5, 1.6), (t0 + 0.42) * SR, gain)
    return buf


def voice(text, tmp):
    wav = os.path.join(tmp, "voice.wav")
    subprocess.run(["espeak-ng", "-v", "ja", "-s", "175", "-p", "55", "-w", wav, text], check=True)
    with wave.open(wav) as w:
        rate, frames = w.getframerate(), w.readframes(w.getnframes())
        ch = w.getnchannels()
    x = np.frombuffer(frames, dtype="<i2").astype(np.float64) / 32768.0
    if ch == 2:
        x = x.reshape(-1, 2).mean(axis=1)
    # Trim the silence espeak puts around the speech.
    on = np.nonzero(np.abs(x) > 0.01)[0]
    x = x[max(on[0] - 200, 0):on[-1] + 400]
    # Resample to 44100 by interpolation, then band-limit like a PA horn.
    pos = np.arange(int(len(x) * SR / rate)) * rate / SR
    y = np.interp(pos, np.arange(len(x)), x)
    y = fft_filter(y, lo=320, hi=3400, slope=3)
    y = np.tanh(y * 2.2) / 2.2  # a little horn grit
    return y


def clip_announce(tmp):
    v = voice("まもなく、でんしゃが まいります。", tmp)
    chime_len = 1.0
    total = chime_len + len(v) / SR + 0.35
    L = int(total * SR)
    buf = pinpon(0.0, total, 0.55)
    place(buf, v, chime_len * SR, 1.0)
    # Platform reverb: a few decaying echoes of the whole thing, alternating sides.
    left, right = buf.copy(), buf.copy()
    for i, (dl, g) in enumerate([(0.061, 0.32), (0.113, 0.24), (0.171, 0.18), (0.243, 0.12), (0.337, 0.08)]):
        d = int(dl * SR)
        tgt = left if i % 2 == 0 else right
        tgt[d:] += buf[:L - d] * g
    return finish(stereo(left, right), 0.6, fade_out=0.2)


def clip_door_chime():
    # The quick two-note warning, three times.
    total = 1.05
    buf = np.zeros(int(total * SR))
    for k in range(3):
        t0 = k * 0.33
        for j, nm in enumerate(("B5", "G5")):
            tone = chip(hz(n(nm)), 0.15, kind="sine", a=0.003, d=0.05, s=0.7, r=0.05)
            tone += 0.25 * chip(hz(n(nm)) * 2, 0.15, kind="sine", a=0.003, d=0.03, s=0.3, r=0.05)
            place(buf, tone, (t0 + j * 0.16) * SR)
    return finish(pan(buf, 0.0), 0.35)


VOWELS = [(730, 1090), (270, 2290), (300, 870), (530, 1840), (570, 840), (440, 1020), (660, 1720)]


def syllable(f0, dur, vowel, seed):
    """One murmured syllable: a glottal buzz through two vowel formants."""
    t = t_axis(dur)
    L = len(t)
    f = f0 * (1.0 + 0.06 * np.sin(np.pi * t / dur + seed) - 0.05 * t / dur)
    src = osc("saw", f, t) + 0.3 * fft_filter(noise(L, seed), lo=1500) * 0.3
    f1, f2 = vowel
    y = fft_filter(src, lo=f1 * 0.7, hi=f1 * 1.3, slope=2) + 0.5 * fft_filter(src, lo=f2 * 0.8, hi=f2 * 1.2, slope=2)
    return y * np.sin(np.pi * np.arange(L) / L) ** 2


def clip_chatter():
    # A loop of crowd murmur: a dozen speakers, each a run of vowel-like
    # syllables with its own pitch and rhythm, heard from a distance, over a
    # soft bed of noise and footsteps. Syllables that run past the end are
    # folded to the start and the bed is filtered circularly, so the loop
    # has no seam.
    dur = 2.0
    L = int(dur * SR)
    out = np.zeros((L, 2))
    bed = fft_filter(noise(L, 1), lo=200, hi=1500, slope=2, circular=True)
    out += stereo(bed * 0.05, np.roll(bed, L // 3) * 0.05)
    for v in range(12):
        voice_buf = np.zeros(L)
        r = noise(64, 200 + v)  # this speaker's own choices, in [-1, 1)
        f0 = (110 if v % 2 else 200) * (1 + 0.15 * r[0])
        pos, k = (r[1] + 1) * 0.2, 2
        while pos < dur:
            sd = 0.11 + 0.07 * (r[k % 64] + 1)
            vowel = VOWELS[int((r[(k + 1) % 64] + 1) * 3.5) % len(VOWELS)]
            place(voice_buf, syllable(f0 * (1 + 0.08 * r[(k + 2) % 64]), sd, vowel, 1000 * v + k),
                  pos * SR, 1.0, wrap=True)
            # Now and then a pause between phrases.
            pos += sd * 0.85 + (0.25 if r[(k + 3) % 64] > 0.6 else 0.0)
            k += 4
        out += pan(voice_buf, r[63] * 0.8) * (0.6 + 0.3 * r[62])
    # Distance: the highs of the crowd fade first.
    out[:, 0] = fft_filter(out[:, 0], hi=2200, slope=1, circular=True)
    out[:, 1] = fft_filter(out[:, 1], hi=2200, slope=1, circular=True)
    steps = np.zeros(L)
    thump = fft_filter(noise(int(0.05 * SR), 9), hi=500) * env_perc(int(0.05 * SR), 0.002, 0.015)
    for k in range(9):
        place(steps, thump, ((k * 0.231 + 0.05 * np.sin(k * 1.7)) % dur) * SR, 0.25, wrap=True)
    out += pan(steps, 0.2)
    return finish_loop(out, 0.4)


def clip_music_map():
    # A calm chiptune loop in F: 12 bars at 96 bpm = 30 s. Square lead with
    # vibrato, a triangle bass, a quiet arpeggio and a soft hat.
    bpm, bars = 96.0, 12
    beats = bars * 4
    total = beats * 60.0 / bpm
    prog = ["F", "Dm", "Bb", "C", "F", "Am", "Bb", "C", "Dm", "Bb", "Gm", "C"]
    chord_notes = {"F": ["F3", "A3", "C4"], "Dm": ["D3", "F3", "A3"], "Bb": ["Bb2", "D3", "F3"],
                   "C": ["C3", "E3", "G3"], "Am": ["A2", "C3", "E3"], "Gm": ["G2", "Bb2", "D3"]}
    lead = (
        "C5:1 F5:1 A5:1.5 G5:.5 | F5:1 D5:1 A5:2 | Bb5:1 A5:.5 G5:.5 F5:1 D5:1 | E5:1 G5:1 C5:2 | "
        "A4:1 C5:1 F5:1.5 E5:.5 | E5:1 C5:1 A4:2 | D5:1 F5:1 Bb5:1.5 A5:.5 | G5:3 -:1 | "
        "A5:1 F5:.5 D5:.5 F5:1 A5:1 | Bb5:1.5 A5:.5 G5:1 F5:1 | G5:1 Bb5:1 D6:1 C6:.5 Bb5:.5 | A5:1 G5:1 E5:1 C5:1"
    )
    lead_seq = melody_seq(lead.replace("|", ""))
    L = int(round(total * SR))
    beat = 60.0 / bpm

    def lead_voice(f, d):
        return chip(f, d * 0.95, duty=0.25, vib=0.005, a=0.01, d=0.12, s=0.55, r=0.12)

    mel = np.zeros(L)
    for b, nm, lb in lead_seq:
        place(mel, lead_voice(hz(n(nm)), lb * beat), b * beat * SR, 1.0, wrap=True)
    bass = np.zeros(L)
    arp = np.zeros(L)
    hat = np.zeros(L)
    hat_sound = fft_filter(noise(int(0.04 * SR), 77), lo=6000) * env_perc(int(0.04 * SR), 0.001, 0.012)
    for bar, ch in enumerate(prog):
        notes = chord_notes[ch]
        root = hz(n(notes[0])) / 2
        for k, (off, f) in enumerate([(0, root), (1.5, root * 1.5), (2, root), (3, root * 1.5)]):
            place(bass, chip(f, beat * (1.4 if k == 0 else 0.9), kind="tri", a=0.005, d=0.1, s=0.8, r=0.06),
                  (bar * 4 + off) * beat * SR, 1.0, wrap=True)
        for k in range(8):
            f = hz(n(notes[k % 3])) * 2
            place(arp, chip(f, beat * 0.45, duty=0.125, a=0.002, d=0.06, s=0.3, r=0.05),
                  (bar * 4 + k * 0.5) * beat * SR, 1.0, wrap=True)
        for k in range(4):
            place(hat, hat_sound, (bar * 4 + k + 0.5) * beat * SR, 1.0, wrap=True)
    # A soft echo on the lead, wrapped so the loop stays seamless.
    d = int(beat * 0.75 * SR)
    mel_echo = np.roll(mel, d) * 0.28
    out = pan(mel, -0.1) * 0.55 + pan(mel_echo, 0.5) * 0.55
    out += pan(bass, 0.0) * 0.55 + pan(arp, 0.35) * 0.16 + pan(hat, -0.3) * 0.12
    return finish_loop(out, 0.85)


def clip_gate_beep():
    x = chip(2637.0, 0.11, kind="sine", a=0.002, d=0.02, s=0.8, r=0.03)
    x += 0.15 * chip(5274.0, 0.11, kind="sine", a=0.002, d=0.02, s=0.5, r=0.03)
    return finish(pan(x, 0.0), 0.3, fade_out=0.005)


def clip_gate_deny():
    total = 0.62
    buf = np.zeros(int(total * SR))
    for k in range(2):
        for j, f in enumerate((988.0, 784.0)):
            tone = chip(f, 0.13, duty=0.5, a=0.003, d=0.03, s=0.6, r=0.03) * 0.5
            tone += chip(f, 0.13, kind="sine", a=0.003, d=0.03, s=0.8, r=0.03)
            place(buf, fft_filter(tone, hi=4000), (k * 0.3 + j * 0.14) * SR)
    return finish(pan(buf, 0.0), 0.32)


def clip_kiosk():
    # A till: key clicks, the drawer's rattle and the bell.
    total = 0.62
    L = int(total * SR)
    buf = np.zeros(L)
    click = fft_filter(noise(int(0.012 * SR), 3), lo=2000, hi=9000) * env_perc(int(0.012 * SR), 0.0005, 0.003)
    for k, t0 in enumerate((0.0, 0.07, 0.13)):
        place(buf, click, t0 * SR, 0.8)
    rattle_len = int(0.12 * SR)
    rattle = fft_filter(noise(rattle_len, 4), lo=400, hi=3000) * env_perc(rattle_len, 0.002, 0.04)
    place(buf, rattle, 0.2 * SR, 0.7)
    ding = bell(hz(n("E7")), 0.7, 1.2, 0.5) + 0.7 * bell(hz(n("C7")), 0.7, 1.0, 0.45)
    place(buf, ding, 0.2 * SR, 0.7)
    return finish(pan(buf, 0.1), 0.5, fade_out=0.1)


def clip_toilet():
    # A flush: a swelling rush of water that drains away with a gurgle.
    total = 1.25
    L = int(total * SR)
    t = np.arange(L) / SR
    rush = fft_filter(noise(L, 11), lo=250, hi=2600, slope=2)
    env = np.clip(t / 0.15, 0, 1) * np.exp(-np.clip(t - 0.3, 0, None) / 0.45)
    gurgle = fft_filter(noise(L, 12), lo=120, hi=700, slope=2)
    gurgle *= (0.6 + 0.4 * np.sin(2 * np.pi * (9 - 3 * t) * t)) * np.clip((t - 0.4) / 0.25, 0, 1) * np.exp(-np.clip(t - 0.65, 0, None) / 0.3)
    hiss = fft_filter(noise(L, 13), lo=3000, hi=8000) * env * 0.25
    x = rush * env + gurgle * 1.3 + hiss
    return finish(stereo(x, np.roll(x, 90)), 0.45, fade_out=0.25)


def clip_learn():
    # A bright sparkle: a quick rising run of glassy notes with a shimmer.
    total = 0.6
    buf = np.zeros(int(total * SR))
    for k, nm in enumerate(("E6", "G#6", "B6", "E7", "G#7")):
        place(buf, glock(hz(n(nm)), 0.5), k * 0.055 * SR, 0.7 if k < 4 else 0.9)
    sh = fft_filter(noise(len(buf), 21), lo=7000, hi=12000) * env_perc(len(buf), 0.05, 0.15) * 0.15
    buf += sh
    return finish(stereo(buf, np.roll(buf, 300)), 0.45, fade_out=0.15)


def blip(notes, step, total, duty=0.5):
    buf = np.zeros(int(total * SR))
    for k, f in enumerate(notes):
        tone = chip(f, step * 1.2, duty=duty, a=0.002, d=0.04, s=0.5, r=0.03)
        place(buf, fft_filter(tone, hi=5000), k * step * SR)
    return buf


def clip_confirm():
    return finish(pan(blip([hz(n("E6")), hz(n("B6"))], 0.055, 0.16), 0.0), 0.28)


def clip_cancel():
    return finish(pan(blip([hz(n("G5")), hz(n("D5"))], 0.07, 0.2), 0.0), 0.28)


def clip_transfer():
    # Three rising chime notes: change here.
    total = 0.8
    buf = np.zeros(int(total * SR))
    for k, nm in enumerate(("C6", "E6", "A6")):
        place(buf, bell(hz(n(nm)), 0.9, 0.6, 0.7), k * 0.13 * SR)
    return finish(pan(buf, 0.0), 0.45, fade_out=0.15)


def clip_win():
    # A short fanfare in C: brassy saw chords with a square on top.
    bpm = 150
    lead = "G5:.5 G5:.25 G5:.25 C6:1 -:.25 B5:.25 C6:.5 E6:1.5"
    chords = "C4+E4+G4:.5 C4+E4+G4:.5 E4+G4+C5:1 -:.25 D4+G4+B4:.25 E4+G4+C5:.5 E4+G4+C5+E5:1.5"
    total = 1.65
    x = render(melody_seq(lead), bpm, 5, lambda f, d: chip(f, d, duty=0.5, a=0.005, d=0.05, s=0.7, r=0.1), total=total)
    c = render(melody_seq(chords), bpm, 5, lambda f, d: softsaw(f, d, cutoff=3000, a=0.01, s=0.8, r=0.2),
               total=total)
    b = render(melody_seq("C3:.5 C3:.5 C3:1 -:.25 G2:.25 C3:.5 C3:1.5"), bpm, 5,
               lambda f, d: chip(f, d, kind="tri", s=0.9, r=0.1), total=total)
    out = pan(x, -0.2) * 0.5 + pan(c, 0.25) * 0.5 + pan(b, 0) * 0.5
    return finish(out, 0.55, fade_out=0.3)


def clip_lose():
    # A drooping phrase in A minor.
    bpm = 120
    lead = "E5:.5 D5:.5 C5:.5 B4:.5 A4:2"
    total = 1.45
    x = render(melody_seq(lead), bpm, 4, lambda f, d: chip(f, d, duty=0.5, vib=0.01, a=0.01, d=0.1, s=0.6, r=0.2),
               total=total)
    c = render(melody_seq("A3+C4+E4:2 F3+A3+D4:.5 E3+G#3+B3:1.5"), bpm, 4,
               lambda f, d: softsaw(f, d, cutoff=1200, a=0.02, s=0.6, r=0.3), total=total)
    out = pan(fft_filter(x, hi=3000), -0.1) * 0.5 + pan(c, 0.2) * 0.4
    return finish(out, 0.5, fade_out=0.3)


def clip_staff():
    # A desk call bell: one bright strike ringing out.
    total = 0.85
    L = int(total * SR)
    t = np.arange(L) / SR
    f = 2093.0
    x = np.zeros(L)
    for ratio, amp, dk in [(1.0, 1.0, 0.7), (2.32, 0.5, 0.35), (4.25, 0.3, 0.18), (6.63, 0.15, 0.08)]:
        x += amp * np.sin(2 * np.pi * f * ratio * t) * np.exp(-t / dk) * (1 + 0.08 * np.sin(2 * np.pi * 4 * t))
    x += fft_filter(noise(L, 31), lo=3000) * env_perc(L, 0.0005, 0.004) * 0.6
    return finish(stereo(x, np.roll(x, 40)), 0.45, fade_out=0.2)


def clip_plane():
    # A jet taking off and climbing away: the roar swells, a turbine whine
    # rises, and the sound moves from left to right and fades into the distance.
    total = 4.2
    L = int(total * SR)
    t = np.arange(L) / SR
    roar = fft_filter(noise(L, 41), lo=40, hi=1500, slope=1)
    rumble = fft_filter(noise(L, 42), hi=180, slope=2) * 1.5
    hiss = fft_filter(noise(L, 43), lo=2500, hi=9000, slope=2) * 0.5
    whine_f = 1800 + 1700 * np.clip(t / 2.4, 0, 1) ** 0.7
    whine = osc("sine", whine_f, t) * 0.06 + osc("sine", whine_f * 1.5, t) * 0.02
    swell = np.clip(t / 1.9, 0, 1) ** 2 * np.exp(-np.clip(t - 2.1, 0, None) / 1.0)
    x = (roar + rumble + hiss) * swell + whine * np.clip(t / 1.0, 0, 1) * np.exp(-np.clip(t - 2.0, 0, None) / 0.8)
    # In the distance the highs go first.
    far = fft_filter(x, hi=900)
    mix = np.clip((t - 2.0) / 1.8, 0, 1)
    x = x * (1 - mix) + far * mix
    p = np.clip((t - 0.3) / 3.5, 0, 1) * 1.6 - 0.8
    a = (p + 1) * np.pi / 4
    out = stereo(x * np.cos(a), x * np.sin(a))
    return finish(out, 0.55, fade_in=0.2, fade_out=0.5)


def clip_bus_horn():
    # Two-tone bus horn, honked twice.
    total = 0.8
    buf = np.zeros(int(total * SR))
    for t0, d in ((0.0, 0.2), (0.28, 0.45)):
        tone = softsaw(370.0, d, cutoff=1800, a=0.01, d=0.05, s=0.9, r=0.05)
        tone += softsaw(466.0, d, cutoff=1800, a=0.01, d=0.05, s=0.9, r=0.05)
        place(buf, np.tanh(tone * 1.5), t0 * SR)
    return finish(pan(buf, 0.0), 0.32, fade_out=0.05)


CLIPS = {
    "melody-approach": clip_melody_approach,
    "announce": clip_announce,
    "door-chime": clip_door_chime,
    "chatter": clip_chatter,
    "music-map": clip_music_map,
    "gate-beep": clip_gate_beep,
    "gate-deny": clip_gate_deny,
    "kiosk": clip_kiosk,
    "toilet": clip_toilet,
    "learn": clip_learn,
    "confirm": clip_confirm,
    "cancel": clip_cancel,
    "transfer": clip_transfer,
    "win": clip_win,
    "lose": clip_lose,
    "staff": clip_staff,
    "plane": clip_plane,
    "bus-horn": clip_bus_horn,
    "melody-a": clip_melody_a,
    "melody-b": clip_melody_b,
    "melody-c": clip_melody_c,
    "melody-d": clip_melody_d,
}


def write_wav(path, x):
    pcm = np.clip(np.round(x * 32767.0), -32767, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def main():
    names = sys.argv[1:] or list(CLIPS)
    unknown = [x for x in names if x not in CLIPS]
    if unknown:
        sys.exit(f"synth: unknown clip {unknown}; known: {list(CLIPS)}")
    os.makedirs(OUT, exist_ok=True)
    total = 0
    with tempfile.TemporaryDirectory() as tmp:
        for name in names:
            fn = CLIPS[name]
            x = fn(tmp) if fn.__code__.co_argcount else fn()
            peak = float(np.max(np.abs(x)))
            if peak > 0.95:
                sys.exit(f"synth: {name} would clip (peak {peak:.2f})")
            rms = float(np.sqrt(np.mean(x ** 2)))
            path = os.path.join(OUT, name + ".wav")
            write_wav(path, x)
            size = os.path.getsize(path)
            total += size
            print(f"{name:16s} {len(x) / SR:6.2f} s  peak {20 * np.log10(peak):6.1f} dBFS  "
                  f"rms {20 * np.log10(rms):6.1f} dBFS  {size // 1024:5d} KiB")
    print(f"total {total / 1e6:.2f} MB")


if __name__ == "__main__":
    main()
