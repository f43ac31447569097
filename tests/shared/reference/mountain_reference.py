#!/usr/bin/env python3
"""Reference values of the seeded mountain bitmap, written independently of the C++ generator.

This script draws the picture pixel by pixel in plain Python, straight from the written
description of the algorithm (terrain curve, the 64-bit linear congruential generator seeded
with 7129, the hill lines, the sky glow, stars, strata and stipple, the edge fades, and the
exact order of the random draws), and prints, for one size, the SHA-256 of the RGBA bytes, the
number of pixels with some alpha, the number of draws, a few sample pixels and a digest of
every row. Python's floats are IEEE doubles and its math functions are the C library's, so the
bytes agree with a C++ program that evaluates the same expressions in the same order.

Usage: mountain_reference.py WIDTH HEIGHT > ../golden/mountain-WIDTHxHEIGHT.txt
"""

import hashlib
import math
import sys

MASK64 = (1 << 64) - 1


class Draws:
    def __init__(self):
        self.state = 7129
        self.count = 0

    def next(self):
        self.state = (self.state * 6364136223846793005 + 1) & MASK64
        self.count += 1
        return (self.state >> 40) / float(1 << 24)


def altitude_y(x):
    p = (x - 0.16) / (0.82 - 0.16)
    if p < 0:
        return 0.775 - 0.12 * p
    if p > 1:
        q = p - 1
        return 0.245 + 1.15 * (0.008 * math.sin(48 * q) + q * q / (0.055 + q))
    return 0.775 - 0.53 * p + 0.022 * math.sin(4 * math.pi * p) + 0.006 * math.sin(10 * math.pi * p)


def smooth(z):
    return z * z * (3 - 2 * z)


def clamp01(z):
    return min(max(z, 0.0), 1.0)


def hill(x, base, g):
    return (base - 0.22 * g + 0.026 * math.sin(39 * x) + 0.015 * math.sin(71 * x)
            + 0.009 * math.sin(153 * x) + 0.005 * math.sin(373 * x) + 0.003 * math.cos(617 * x))


def draw(width, height):
    pixels = bytearray(width * height * 4)
    rng = Draws()
    for i in range(width):
        x = i / width
        t = altitude_y(x)
        u0 = rng.next()
        ridge = t + 0.0018 * math.sin(238 * x) + 0.003 * u0
        a = 10 * (x - 0.31)
        g1 = math.exp(-(a * a))
        hill1 = hill(x, 0.57, g1)
        v = 1.4 * x + 7
        b = 12 * (x - 0.49)
        g2 = math.exp(-(b * b))
        hill2 = hill(v, 0.69, g2)
        c = smooth(min(x / 0.17, 1.0)) * smooth(clamp01((1 - x) / 0.11))
        k = 10 * math.sin(9 * x) + math.sin(31 * x)
        for j in range(height):
            y = j / height
            m = rng.next()
            el = y - ridge
            if el < 0:
                p = (0.052 + 0.06 * m) * math.exp(10 * el)
                r = 0.18 + 1.85 * (m * m)
                if y > hill1:
                    p += 0.13 * r * math.exp(14 * (hill1 - y))
                if y > hill2:
                    p += 0.21 * r * math.exp(14 * (hill2 - y))
                if m > 0.99955:
                    p += 0.45 * rng.next()
            else:
                q = (x + 0.31 * el + 0.02 * math.sin(7 * el + 19 * x)
                     + 0.006 * math.sin(-16 * el + 53 * x) + 0.003 * math.sin(45 * el + 110 * x)
                     + 0.0015 * math.sin(-70 * el + 245 * x))
                u = 0.5 + 0.25 * math.sin(66 * q) + 0.16 * math.sin(5 * el + 173 * q) + 0.09 * math.sin(359 * q)
                xb = math.exp(-68 * el)
                z = max(0.0, math.cos(130 * el + k)) ** 12
                threshold = 0.09 + 0.63 * u + 0.28 * xb + 0.11 * z
                p = math.exp(-4 * el) * (0.018 + 0.12 * u + 0.3 * xb)
                if m < threshold:
                    o = rng.next()
                    p += math.exp(-3.9 * el) * (0.17 + 0.79 * o) * (0.29 + 0.71 * u + 0.5 * xb)
                if el < 0.003:
                    p += 0.35
            top = smooth(min(y / 0.12, 1.0))
            bottom = smooth(clamp01((1 - y) / 0.17))
            intensity = min(1.0, ((p * c) * bottom) * top)
            at = (j * width + i) * 4
            pixels[at] = int(250 * intensity)
            pixels[at + 1] = int(235 * intensity)
            pixels[at + 2] = int(211 * intensity)
            pixels[at + 3] = int(255 * intensity)
    return pixels, rng.count


def samples(width, height):
    fractions = [(0, 0), (0.5, 0.5), (0.25, 0.75), (0.31, 0.5), (0.49, 0.62), (0.6, 0.3),
                 (0.75, 0.55), (0.82, 0.26), (0.9, 0.5), (0.999, 0.999)]
    return [(min(width - 1, int(fx * width)), min(height - 1, int(fy * height)))
            for fx, fy in fractions]


def main():
    width, height = int(sys.argv[1]), int(sys.argv[2])
    pixels, count = draw(width, height)
    covered = sum(1 for at in range(3, len(pixels), 4) if pixels[at] > 0)
    print(f"# Mountain bitmap {width}x{height}, from tests/shared/reference/mountain_reference.py")
    print(f"size {width} {height}")
    print(f"sha256 {hashlib.sha256(pixels).hexdigest()}")
    print(f"covered {covered}")
    print(f"# random draws made: {count}")
    for i, j in samples(width, height):
        at = (j * width + i) * 4
        print(f"pixel {i} {j} {pixels[at]} {pixels[at + 1]} {pixels[at + 2]} {pixels[at + 3]}")
    row = width * 4
    for j in range(height):
        print(f"row {j} {hashlib.sha256(pixels[j * row:(j + 1) * row]).hexdigest()[:16]}")


if __name__ == "__main__":
    main()
