#!/usr/bin/env python3
"""Synthesises the notification sounds under assets/sounds/.

The online-order bell is three falling bell strikes, the QR-order sound two short rising
tones. Both are made here from sine partials and encoded as MP3 (mono, 44.1 kHz, 96 kbit/s)
through the system's LAME library, called directly. Run it again to remake the files:

    python3 scripts/make_sounds.py
"""
import ctypes
import ctypes.util
import math
import os
import sys

RATE = 44100


def bell(freq, length, start_gain=0.6):
    """A struck bell: a few inharmonic partials that die away at their own rates."""
    partials = ((1.0, 1.0, 3.0), (2.0, 0.5, 4.5), (2.76, 0.35, 6.0), (5.4, 0.15, 9.0))
    out = []
    for i in range(int(length * RATE)):
        t = i / RATE
        attack = min(1.0, t / 0.004)
        v = sum(g * math.exp(-d * t) * math.sin(2 * math.pi * freq * r * t) for r, g, d in partials)
        out.append(start_gain * attack * v / 2.0)
    return out


def tone(freq, length, gain=0.45):
    """A plain tone with soft edges."""
    out = []
    n = int(length * RATE)
    edge = int(0.01 * RATE)
    for i in range(n):
        t = i / RATE
        env = min(1.0, i / edge, (n - i) / edge)
        out.append(gain * env * (math.sin(2 * math.pi * freq * t) + 0.2 * math.sin(4 * math.pi * freq * t)))
    return out


def silence(length):
    return [0.0] * int(length * RATE)


def pcm16(samples):
    return [max(-32767, min(32767, int(round(s * 32767)))) for s in samples]


def encode_mp3(samples):
    name = ctypes.util.find_library("mp3lame") or "libmp3lame.so.0"
    lame = ctypes.CDLL(name)
    lame.lame_init.restype = ctypes.c_void_p
    for f in ("lame_set_num_channels", "lame_set_in_samplerate", "lame_set_out_samplerate", "lame_set_brate",
              "lame_set_mode", "lame_set_quality", "lame_init_params", "lame_close"):
        getattr(lame, f).argtypes = [ctypes.c_void_p] + ([ctypes.c_int] if f.startswith("lame_set") else [])
    lame.lame_encode_buffer.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_short), ctypes.POINTER(ctypes.c_short),
                                        ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
    lame.lame_encode_flush.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    g = lame.lame_init()
    if not g:
        raise RuntimeError("lame_init failed")
    lame.lame_set_num_channels(g, 1)
    lame.lame_set_in_samplerate(g, RATE)
    lame.lame_set_out_samplerate(g, RATE)
    lame.lame_set_brate(g, 96)
    lame.lame_set_mode(g, 3)  # mono
    lame.lame_set_quality(g, 2)
    if lame.lame_init_params(g) < 0:
        raise RuntimeError("lame_init_params failed")
    pcm = pcm16(samples)
    data = (ctypes.c_short * len(pcm))(*pcm)
    size = int(1.25 * len(pcm) + 7200)
    buf = ctypes.create_string_buffer(size)
    n = lame.lame_encode_buffer(g, data, data, len(pcm), buf, size)
    if n < 0:
        raise RuntimeError("lame_encode_buffer failed: %d" % n)
    out = buf.raw[:n]
    n = lame.lame_encode_flush(g, buf, size)
    if n < 0:
        raise RuntimeError("lame_encode_flush failed: %d" % n)
    out += buf.raw[:n]
    lame.lame_close(g)
    return out


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")
    os.makedirs(root, exist_ok=True)
    bells = bell(1318.5, 0.45) + bell(1174.7, 0.45) + bell(987.8, 0.9)
    qr = tone(880.0, 0.12) + silence(0.06) + tone(1318.5, 0.18) + silence(0.1)
    for name, samples in (("oo_sound_bells.mp3", bells), ("qr_sound.mp3", qr)):
        path = os.path.join(root, name)
        with open(path, "wb") as f:
            f.write(encode_mp3(samples))
        print(path, os.path.getsize(path), "bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
