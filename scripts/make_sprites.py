#!/usr/bin/env python3
"""Draws the game's own sprites into content/sprites/ (run again after changing a drawing)."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites")


def write_png(name, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b, a = (max(0, min(255, int(round(c * 255)))) for c in pixel(x + 0.5, y + 0.5))
            rows += bytes((r, g, b, a))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(OUT, name + ".png"), "wb") as f:
        f.write(png)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def smooth(edge0, edge1, x):
    t = max(0.0, min(1.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def sky(x, y):
    """A tile of night sky that repeats seamlessly both ways: soft bands and a few stars."""
    w = 256
    band = 0.5 + 0.5 * math.sin(2 * math.pi * (2 * x + y) / w)
    base = mix((0.06, 0.08, 0.18, 1), (0.12, 0.1, 0.28, 1), band * 0.7)
    for sx, sy, r in ((31, 40, 2.2), (97, 170, 1.6), (150, 60, 2.6), (211, 120, 1.8), (240, 220, 2.0), (60, 230, 1.4)):
        dx = min(abs(x - sx), w - abs(x - sx))
        dy = min(abs(y - sy), w - abs(y - sy))
        d = math.hypot(dx, dy)
        glow = max(0.0, 1 - d / (r * 3))
        base = mix(base, (1, 0.97, 0.85, 1), glow * glow)
    return base


def bumper(x, y):
    """A round bumper: a bright rim around a darker centre with a highlight."""
    c = 32
    d = math.hypot(x - c, y - c)
    cover = 1 - smooth(30, 31.5, d)
    rim = smooth(20, 23, d)
    light = 1 - 0.5 * smooth(0, 40, math.hypot(x - 24, y - 22))
    colour = mix((0.95, 0.35, 0.55, 1), (1, 0.85, 0.3, 1), rim)
    colour = tuple(ch * light for ch in colour[:3]) + (cover,)
    return colour


def coin(x, y):
    c = 32
    d = math.hypot(x - c, y - c)
    cover = 1 - smooth(29, 30.5, d)
    inner = smooth(21, 23, d)
    shade = 0.75 + 0.25 * math.cos((x - y) / 18.0)
    col = mix((1, 0.82, 0.25, 1), (0.85, 0.55, 0.1, 1), inner)
    return tuple(ch * shade for ch in col[:3]) + (cover,)


def door(x, y):
    """A metal door wing with rivets and a warning stripe."""
    stripe = 1 if int((x + y) / 12) % 2 == 0 and 100 < y < 124 else 0
    base = mix((0.45, 0.5, 0.58, 1), (0.3, 0.34, 0.42, 1), y / 128.0)
    if stripe:
        base = (0.95, 0.75, 0.15, 1)
    for rx, ry in ((8, 8), (56, 8), (8, 120), (56, 120)):
        if math.hypot(x - rx, y - ry) < 3:
            base = (0.8, 0.84, 0.9, 1)
    edge = 1 if x < 2 or x > 62 or y < 2 or y > 126 else 0
    return (0.2, 0.22, 0.28, 1) if edge else base


def soil(x, y):
    """Earth that repeats seamlessly both ways: layered bands with pebbles."""
    w = 128
    band = 0.5 + 0.5 * math.sin(2 * math.pi * (y / w * 3 + 0.15 * math.sin(2 * math.pi * x / w)))
    base = mix((0.24, 0.42, 0.22, 1), (0.19, 0.33, 0.2, 1), band)
    for px, py, r in ((14, 20, 4), (70, 12, 3), (100, 60, 5), (40, 80, 3.5), (88, 104, 4), (20, 110, 3)):
        dx = min(abs(x - px), w - abs(x - px))
        dy = min(abs(y - py), w - abs(y - py))
        d = math.hypot(dx, dy)
        if d < r:
            base = mix(base, (0.5, 0.62, 0.4, 1), 0.6 * (1 - d / r) + 0.2)
    return base


def glow(x, y):
    """A soft round light."""
    d = math.hypot(x - 32, y - 32) / 32
    a = max(0.0, 1 - d) ** 2
    return (1, 0.92, 0.7, a)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    write_png("sky", 256, 256, sky)
    write_png("bumper", 64, 64, bumper)
    write_png("coin", 64, 64, coin)
    write_png("door", 64, 128, door)
    write_png("glow", 64, 64, glow)
    write_png("soil", 128, 128, soil)
