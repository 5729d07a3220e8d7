#!/usr/bin/env python3
"""Draws the web app's icons (icon-192.png, icon-512.png) into the given folder: a ball on an orbit
around a glowing centre, on the game's dark background. Plain Python: no image library needed."""
import math
import struct
import sys
import zlib


def pixel(x, y, size):
    u = (x + 0.5) / size - 0.5
    v = (y + 0.5) / size - 0.5
    r = math.hypot(u, v)
    color = [20, 24, 38]
    glow = max(0.0, 1.0 - r / 0.16)
    color = [c + (t - c) * glow for c, t in zip(color, (110, 200, 255))]
    ring = max(0.0, 1.0 - abs(r - 0.32) / 0.012)
    color = [c + (t - c) * ring * 0.8 for c, t in zip(color, (150, 160, 200))]
    bx, by = 0.32 * math.cos(-0.7), 0.32 * math.sin(-0.7)
    ball = max(0.0, min(1.0, (0.075 - math.hypot(u - bx, v - by)) / 0.01))
    color = [c + (t - c) * ball for c, t in zip(color, (255, 196, 80))]
    return bytes(int(max(0, min(255, c))) for c in color) + b"\xff"


def png(size):
    rows = b"".join(b"\x00" + b"".join(pixel(x, y, size) for x in range(size)) for y in range(size))
    chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(
        ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    folder = sys.argv[1]
    for size in (192, 512):
        with open(f"{folder}/icon-{size}.png", "wb") as out:
            out.write(png(size))
