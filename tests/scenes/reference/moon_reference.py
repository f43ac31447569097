#!/usr/bin/env python3
"""Reference values of the two grain sets of the moon, written independently of the C++ code.

Straight from the written description: a 64-bit linear congruential generator (multiplier
0x5851F42D4C957F2D, increment 1, 24-bit draws from the top bits); the disc (seed 715, five draws
per candidate, accepted by a lit-sphere density with two darker patches, until 6000 grains) and
the drift ring (seed 2203, 900 grains, five draws each, the third unused). Prints the number of
disc candidates, a few grains with every digit a double holds, and a SHA-256 of all grains as
little-endian doubles (angle, radius, size, phase, in order).

Usage: moon_reference.py > ../golden/moon-grains.txt
"""

import hashlib
import math
import struct

MASK64 = (1 << 64) - 1


class Draws:
    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 0x5851F42D4C957F2D + 1) & MASK64
        return (self.state >> 40) / float(1 << 24)


def disc():
    rng = Draws(715)
    grains = []
    candidates = 0
    while len(grains) < 6000:
        u1, u2, u3, u4, u5 = (rng.next() for _ in range(5))
        candidates += 1
        angle = 2 * math.pi * u1
        radius = math.sqrt(u2)
        size = u4
        phase = 2 * math.pi * u5
        x = radius * math.cos(angle)
        y = radius * math.sin(angle)
        d = math.sqrt(x * x + y * y)
        lit = max(0.0, 0.7 * math.sqrt(max(0.0, 1 - d * d)) - 0.55 * x - 0.45 * y)
        shade = 0.8 * (lit * lit) + 0.1
        if d > 0.965:
            shade += 0.45
        shade = min(shade, 1.0)
        ax, ay = x - 0.12, y + 0.26
        a = 3.4 * math.sqrt(ax * ax + ay * ay)
        patch_a = 0.5 * math.exp(-(a * a))
        bx, by = x + 0.32, y - 0.24
        b = 4.2 * math.sqrt(bx * bx + by * by)
        patch_b = 0.4 * math.exp(-(b * b))
        density = (1 - (patch_a + patch_b)) * shade
        if density > u3:
            grains.append((angle, radius, size, phase))
    return grains, candidates


def drift():
    rng = Draws(2203)
    grains = []
    for _ in range(900):
        u1, u2, _u3, u4, u5 = (rng.next() for _ in range(5))
        grains.append((2 * math.pi * u1, 0.12 + 1.05 * u2, u4, 2 * math.pi * u5))
    return grains


def digest(grains):
    h = hashlib.sha256()
    for grain in grains:
        h.update(struct.pack("<4d", *grain))
    return h.hexdigest()


def main():
    d, candidates = disc()
    r = drift()
    print("# Moon grain sets, from tests/scenes/reference/moon_reference.py")
    print(f"disc-candidates {candidates}")
    print(f"disc-sha256 {digest(d)}")
    print(f"drift-sha256 {digest(r)}")
    for name, grains, picks in (("disc", d, (0, 1, 2999, 5999)), ("drift", r, (0, 1, 450, 899))):
        for i in picks:
            print(f"{name} {i} " + " ".join(repr(v) for v in grains[i]))


if __name__ == "__main__":
    main()
