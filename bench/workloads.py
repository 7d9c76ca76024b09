#!/usr/bin/env python3
"""Writes the benchmark's exchange files, deterministic from a seed.

Usage: workloads.py OUT_DIR [--seed N] [--scale F]
Makes mixed.txt and glyphs.txt (100 MB each at scale 1), long-1.txt,
long-4.txt and long-16.txt (one text item of 1, 4 and 16 MB),
empty.txt and empty-crlf.txt (10 million empty lines, LF and CR LF),
drawing.txt (100 MB as the host writes a drawing: CR LF line ends, nine
line records to a text item) and host-4k.txt, host-64k.txt and
host-1m.txt, the drawing's first 4 KB, 64 KB and 1 MB cut at a line end,
the sizes the host writes for one click, and drawing-8m.txt, its first
8 MB, the size a large drawing reaches. All text is code page 932.
"""
import argparse
import os
import random

HEADER = b"hp1ch 17.5 41.0 0\nhcw 2 3 4 5\nhcd 0.5 0.75 1 1\ncn1\ncc0\n"
RADIO, SELECTED, DOT = "○", "○^o●", "●"
BOX_OFF, BOX_ON = "□", "■"
WORDS = ["サイズ", "小", "中", "大", "ギフト包装", "速達", "保険", "確認",
         "受付日", "備考", "Size", "A4", "note", "済", "未"]


def sj(text):
    return text.encode("cp932")


def glyph_item(rng):
    parts = []
    for _ in range(rng.randint(2, 6)):
        glyph = rng.choice([RADIO, RADIO, SELECTED, BOX_OFF, BOX_ON, "◯"])
        parts.append(glyph + rng.choice(WORDS))
    if rng.random() < 0.3:
        parts.append("日付[]")
    x = rng.uniform(-50, 200)
    return sj(f'ch {x:.2f} {rng.uniform(0, 300):.2f} {rng.uniform(5, 60):.1f} 0 "'
              + " ".join(parts) + "\n")


def plain_item(rng):
    text = "".join(rng.choice(WORDS) for _ in range(rng.randint(2, 8)))
    return sj(f'ch {rng.uniform(0, 200):.2f} {rng.uniform(0, 300):.2f} 30 0 "{text}\n')


def drawing_record(rng):
    coords = " ".join(f"{rng.uniform(-500, 500):.3f}" for _ in range(4))
    return f"lg {coords} 1 1\n".encode()


def write_lines(path, size, makers, rng, header=HEADER):
    with open(path, "wb") as out:
        out.write(header)
        written = len(header)
        chunk = []
        while written < size:
            line = rng.choice(makers)(rng)
            chunk.append(line)
            written += len(line)
            if len(chunk) >= 4096:
                out.write(b"".join(chunk))
                chunk.clear()
        out.write(b"".join(chunk))


def write_long(path, size, rng):
    pieces = [sj(p) for p in
              [RADIO, SELECTED, BOX_OFF, BOX_ON, "漢字", "カナ", "ab", "[]", " "]]
    body = bytearray()
    while len(body) < size:
        body += rng.choice(pieces)
    with open(path, "wb") as out:
        out.write(HEADER + b'ch 0 0 0 0 "' + bytes(body) + b"\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--seed", type=int, default=2026)
    parser.add_argument("--scale", type=float, default=1.0)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    mb = int(1 << 20)
    rng = random.Random(args.seed)
    write_lines(os.path.join(args.out, "mixed.txt"), int(100 * mb * args.scale),
                [glyph_item, plain_item, drawing_record], rng)
    write_lines(os.path.join(args.out, "glyphs.txt"), int(100 * mb * args.scale),
                [glyph_item], rng)
    for n in (1, 4, 16):
        write_long(os.path.join(args.out, f"long-{n}.txt"), int(n * mb * args.scale), rng)
    with open(os.path.join(args.out, "empty.txt"), "wb") as out:
        out.write(b"\n" * int(10_000_000 * args.scale))
    with open(os.path.join(args.out, "empty-crlf.txt"), "wb") as out:
        out.write(b"\r\n" * int(10_000_000 * args.scale))
    # A generator of its own, so that the files above stay as they were.
    drawing = random.Random(args.seed + 1)
    makers = [drawing_record] * 9 + [glyph_item]
    write_lines(os.path.join(args.out, "drawing.txt"), int(100 * mb * args.scale),
                [lambda r, m=m: m(r).replace(b"\n", b"\r\n") for m in makers], drawing,
                HEADER.replace(b"\n", b"\r\n"))
    with open(os.path.join(args.out, "drawing.txt"), "rb") as src:
        head = src.read(8 << 20)
    for name, size in (("drawing-8m", 8 << 20), ("host-4k", 4 << 10), ("host-64k", 64 << 10),
                       ("host-1m", 1 << 20)):
        with open(os.path.join(args.out, name + ".txt"), "wb") as out:
            out.write(head[: head.rfind(b"\n", 0, size) + 1])


if __name__ == "__main__":
    main()
