#!/usr/bin/python3
"""Writes the synthetic seeds of fuzz/corpus/ (the rest are copies of small
files from resources/ and tests/fixtures/). Run from the repository root;
writing the same files again gives the same bytes."""
import math
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def put(target, name, data):
    os.makedirs(os.path.join(ROOT, target), exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(ROOT, target, name), "wb") as f:
        f.write(data)


def read(rel):
    with open(os.path.join(ROOT, "..", "..", rel), "rb") as f:
        return f.read()


def wav(fmt_tag, channels, rate, bits, frames, extensible=False, extra_chunk=False):
    block = channels * bits // 8
    data = bytearray()
    for i in range(frames):
        v = math.sin(i / 3.0)
        for _ in range(channels):
            if fmt_tag == 3 and bits == 32:
                data += struct.pack("<f", v)
            elif fmt_tag == 3:
                data += struct.pack("<d", v)
            elif bits == 8:
                data += struct.pack("<B", int(128 + 100 * v))
            elif bits == 16:
                data += struct.pack("<h", int(30000 * v))
            elif bits == 24:
                data += struct.pack("<i", int(8000000 * v))[:3]
            else:
                data += struct.pack("<i", int(2000000000 * v))
    if extensible:
        sub = struct.pack("<H", fmt_tag) + b"\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71"
        fmt = struct.pack("<HHIIHHHHI", 0xFFFE, channels, rate, rate * block, block, bits, 22, bits, 3) + sub
    else:
        fmt = struct.pack("<HHIIHH", fmt_tag, channels, rate, rate * block, block, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    if extra_chunk:
        # An odd-sized chunk before the data, with its pad byte.
        body += b"LIST" + struct.pack("<I", 3) + b"abc\x00"
    body += b"data" + struct.pack("<I", len(data)) + bytes(data)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main():
    put("wav", "pcm16-stereo.wav", wav(1, 2, 44100, 16, 16))
    put("wav", "pcm8-mono.wav", wav(1, 1, 44100, 8, 15))
    put("wav", "pcm24-mono.wav", wav(1, 1, 44100, 24, 16, extra_chunk=True))
    put("wav", "pcm32-3ch.wav", wav(1, 3, 44100, 32, 8))
    put("wav", "float32-stereo.wav", wav(3, 2, 44100, 32, 8))
    put("wav", "float64-mono.wav", wav(3, 1, 44100, 64, 8, extensible=True))
    put("wav", "ext-pcm16.wav", wav(1, 2, 44100, 16, 8, extensible=True))
    put("wav", "rate-48000.wav", wav(1, 2, 48000, 16, 4))  # refused: clips are never resampled
    # A legal file with an empty data chunk: the loader copied from a null buffer.
    put("wav", "empty-data.wav", wav(1, 2, 44100, 16, 0))

    # format: the first byte is the number of arguments.
    formats = [
        "%d %s %q %v %+v %x %e %g %t %c %%",
        "%5d|%-8s|%02d|%.1f|%+.0f|%3.0f|% d|%#x|%08.3f",
        "%!|%|%[1]d|%*d|%.*f|%-+#0 12.34v|%w|%ü",
        "%v %v %v %v %v %v %v %v %v %v %v %v %v %v %v",
        "%q %q %q %q %q %q %q %q %q %q %q %q %q %q",
        "%999999999d %.999999999f %-2147483648s",
        "%s",
    ]
    for i, f in enumerate(formats):
        put("format", "f%d" % i, bytes([(3 * i + 14) % 15]) + f.encode("utf-8"))

    put("json", "record.json",
        '{"name":"x","Flag":true,"int":-3,"long":1,"longLong":-9223372036854775808,'
        '"ulong":18446744073709551615,"ulongLong":1,"real":1e308,"ints":[1,2],'
        '"strings":["\\u00e5","\\ud83d\\ude00"],"texts":{"sv":"a","en":"b"},'
        '"groups":{"g":[{"n":1,"s":"t","f":[0.5]}]},"maybe":{"n":2},"grid":[[1],[2,3]],'
        '"raw":{"deep":[[[[1]]]]}}')
    put("json", "deep.json", "[" * 64 + "]" * 64)

    put("script", "basic", "wait 10; shot menu.png; quit")
    put("script", "moves", "press confirm;push up 3;move left 4;hold 2;urge 1;pick 2;"
        "waitphase board;waitover;waitstop;waittrain x y;quit")
    put("script", "bad", "wait; push sideways 3; frob")

    put("catalog", "fixture", read("tests/fixtures/progress/skills.json") + b"\0" +
        read("tests/fixtures/progress/items.json"))
    put("catalog", "game", read("resources/data/skills.json") + b"\0" + read("resources/data/items.json"))

    text = "東京駅から上野駅へ、山手線の内回り。JR ｱｲｳ ー 々"
    put("lang", "fixture", read("tests/fixtures/lang/dictionary.json") + b"\0" + text.encode("utf-8"))
    put("lang", "sim", read("tests/fixtures/sim/dictionary.json") + b"\0" + text.encode("utf-8"))
    put("lang", "text-only", b"{\0" + text.encode("utf-8"))


if __name__ == "__main__":
    main()
