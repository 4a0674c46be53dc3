#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the planet defender's pictures and synthesises its three sounds.

Writes scenes/pictures/planet_*.png and scenes/sounds/{enemy_hit,hold_rotate,main_planet_hit}.wav
next to this script's parent folder. Standard library only; a fixed seed makes every run give
the same files, so regenerating never shows up as a change.

    python3 scenes/tools/make_planet_assets.py
"""

import math
import os
import random
import struct
import wave

import png

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.dirname(HERE)
PICTURES = os.path.join(SCENES, "pictures")
SOUNDS = os.path.join(SCENES, "sounds")


# --------------------------------------------------------------------------------------------
# Pictures


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) floats in 0..1, y down from the top row."""
    pixels = []
    for y in range(height):
        for x in range(width):
            pixels.append(tuple(int(round(max(0.0, min(1.0, c)) * 255)) for c in pixel(x, y)))
    png.write_png(path, width, height, pixels)


class Noise:
    """Smooth value noise on a wrapping lattice, summed over octaves."""

    def __init__(self, seed, size=64):
        rng = random.Random(seed)
        self.size = size
        self.grid = [rng.random() for _ in range(size * size)]

    def _at(self, ix, iy):
        s = self.size
        return self.grid[(iy % s) * s + (ix % s)]

    def value(self, x, y):
        ix, iy = math.floor(x), math.floor(y)
        fx, fy = x - ix, y - iy
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        a = self._at(ix, iy) + (self._at(ix + 1, iy) - self._at(ix, iy)) * fx
        b = self._at(ix, iy + 1) + (self._at(ix + 1, iy + 1) - self._at(ix, iy + 1)) * fx
        return a + (b - a) * fy

    def fbm(self, x, y, octaves=4):
        total, amp, norm = 0.0, 1.0, 0.0
        for _ in range(octaves):
            total += self.value(x, y) * amp
            norm += amp
            x, y, amp = x * 2.03, y * 2.03, amp * 0.5
        return total / norm


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def smoothstep(e0, e1, v):
    t = max(0.0, min(1.0, (v - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def planet(path, size, surface, atmosphere):
    """A lit sphere: surface(u, v, nx, ny, nz) gives the colour at a point of the disc."""
    light = (-0.55, 0.6, 0.58)
    r = size / 2 - 6

    def pixel(x, y):
        dx, dy = (x + 0.5 - size / 2) / r, (size / 2 - y - 0.5) / r
        d2 = dx * dx + dy * dy
        if d2 > 1.0:
            # Thin atmosphere halo just outside the rim.
            halo = max(0.0, 1.0 - (math.sqrt(d2) - 1.0) * r / 6.0)
            return atmosphere + (0.55 * halo * halo,)
        nz = math.sqrt(1.0 - d2)
        col = surface(dx, dy, dx, dy, nz)
        lit = max(0.0, dx * light[0] + dy * light[1] + nz * light[2])
        shade = 0.22 + 0.78 * lit
        rim = (1.0 - nz) ** 3
        col = tuple(c * shade for c in col)
        col = mix(col, atmosphere, rim * 0.8)
        edge = min(1.0, (1.0 - math.sqrt(d2)) * r)  # antialiased rim
        return col + (max(0.55, edge),) if edge < 1 else col + (1.0,)

    write_png(path, size, size, pixel)


def terran(u, v, nx, ny, nz):
    n = N1.fbm(u * 3 + 11, v * 3 + 5, 5)
    ocean = mix((0.05, 0.2, 0.55), (0.1, 0.45, 0.8), n)
    land = mix((0.15, 0.5, 0.2), (0.55, 0.45, 0.25), N2.fbm(u * 6, v * 6, 3))
    col = mix(ocean, land, smoothstep(0.52, 0.56, n))
    cap = smoothstep(0.78, 0.86, abs(v) + 0.05 * N2.value(u * 8, v * 8))
    return mix(col, (0.95, 0.97, 1.0), cap)


def lava(u, v, nx, ny, nz):
    n = N3.fbm(u * 4 + 3, v * 4 + 9, 5)
    crack = 1.0 - smoothstep(0.0, 0.05, abs(n - 0.5))
    rock = mix((0.12, 0.05, 0.05), (0.3, 0.12, 0.08), N1.fbm(u * 8, v * 8, 3))
    return mix(rock, (1.0, 0.55, 0.1), crack)


def ice(u, v, nx, ny, nz):
    n = N2.fbm(u * 3 + 7, v * 3 + 1, 5)
    col = mix((0.6, 0.8, 0.92), (0.92, 0.97, 1.0), n)
    for cx, cy, cr in ((-0.3, 0.2, 0.18), (0.35, -0.35, 0.12), (0.1, 0.5, 0.09)):
        d = math.hypot(u - cx, v - cy) / cr
        if d < 1.15:
            col = mix(col, (0.45, 0.62, 0.78), 1.0 - smoothstep(0.7, 1.0, d))
    return col


def gas(u, v, nx, ny, nz):
    swirl = N3.fbm(u * 2.5, v * 10, 4)
    band = 0.5 + 0.5 * math.sin(v * 13.0 + swirl * 4.0)
    col = mix((0.75, 0.5, 0.28), (0.96, 0.85, 0.65), band)
    spot = math.hypot((u - 0.25) / 0.22, (v + 0.28) / 0.12)
    return mix(col, (0.8, 0.3, 0.18), 1.0 - smoothstep(0.6, 1.0, spot))


def radial(path, size, inner, outer, falloff):
    def pixel(x, y):
        d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
        t = max(0.0, 1.0 - d)
        return mix(outer, inner, t) + (t ** falloff,)

    write_png(path, size, size, pixel)


def enemy(path, size=64):
    def pixel(x, y):
        dx, dy = x + 0.5 - size / 2, y + 0.5 - size / 2
        d = math.hypot(dx, dy) / (size / 2)
        ang = math.atan2(dy, dx)
        spikes = 0.62 + 0.2 * max(0.0, math.cos(ang * 8)) ** 4
        if d > spikes:
            glow = max(0.0, 1.0 - (d - spikes) / 0.18)
            return (1.0, 0.25, 0.15, 0.5 * glow * glow)
        core = 1.0 - d / spikes
        col = mix((0.6, 0.05, 0.08), (1.0, 0.85, 0.4), core ** 1.5)
        return col + (1.0,)

    write_png(path, size, size, pixel)


def capsule(path, w, h, c0, c1):
    """A rounded bar, lighter at its top edge."""
    rad = h / 2

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        cx = min(max(px, rad), w - rad)
        d = math.hypot(px - cx, py - rad) / rad
        if d > 1.0:
            return (0, 0, 0, 0)
        col = mix(c1, c0, 1.0 - py / h)
        col = mix(col, (1, 1, 1), 0.5 * max(0.0, 1 - abs(py - h * 0.3) / (h * 0.15)))
        return col + (min(1.0, (1.0 - d) * rad),)

    write_png(path, w, h, pixel)


def arc(path, w, h, color):
    """A shield segment: a bright curved band that fades at its ends."""
    def pixel(x, y):
        u = (x + 0.5) / w * 2 - 1
        bow = (1 - u * u) * 0.35  # the band bows outwards
        v = (y + 0.5) / h - (0.5 - bow * 0.5)
        band = max(0.0, 1.0 - abs(v - 0.3) / 0.22)
        ends = smoothstep(1.0, 0.8, abs(u))
        a = band * ends
        return mix(color, (1, 1, 1), band ** 4 * 0.6) + (a,)

    write_png(path, w, h, pixel)


def hole(path, size=48):
    def pixel(x, y):
        d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
        if d > 1:
            return (0, 0, 0, 0)
        rim = smoothstep(0.65, 0.85, d) * (1 - smoothstep(0.9, 1.0, d))
        col = mix((0.08, 0.04, 0.03), (0.9, 0.4, 0.1), rim)
        return col + (1 - smoothstep(0.9, 1.0, d),)

    write_png(path, size, size, pixel)


def stars(path, size=512):
    rng = random.Random(7)
    field = {}
    for _ in range(260):
        x, y = rng.randrange(size), rng.randrange(size)
        field[(x, y)] = rng.uniform(0.35, 1.0)
        if rng.random() < 0.12:  # a few bright ones with a small cross
            for d in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                field[((x + d[0]) % size, (y + d[1]) % size)] = 0.4

    def pixel(x, y):
        n = N4.fbm(x / 90.0, y / 90.0, 4)
        base = mix((0.015, 0.02, 0.07), (0.12, 0.05, 0.2), smoothstep(0.45, 0.8, n))
        s = field.get((x, y), 0.0)
        return mix(base, (0.9, 0.92, 1.0), s) + (1.0,)

    write_png(path, size, size, pixel)


def ring(path, size=512, width=10):
    r = size / 2 - width

    def pixel(x, y):
        d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
        t = max(0.0, 1.0 - abs(d - r) / width)
        return (0.45, 0.75, 1.0, 0.55 * t)

    write_png(path, size, size, pixel)


N1, N2, N3, N4 = Noise(1), Noise(2), Noise(3), Noise(4)


def pictures():
    os.makedirs(PICTURES, exist_ok=True)
    p = lambda name: os.path.join(PICTURES, name + ".png")
    planet(p("planet_1"), 256, terran, (0.5, 0.75, 1.0))
    planet(p("planet_2"), 256, lava, (1.0, 0.45, 0.2))
    planet(p("planet_3"), 256, ice, (0.8, 0.95, 1.0))
    planet(p("planet_4"), 256, gas, (1.0, 0.85, 0.6))
    radial(p("planet_glow"), 256, (1.0, 0.35, 0.15), (1.0, 0.1, 0.05), 1.6)
    enemy(p("planet_enemy"))
    capsule(p("planet_defender"), 96, 32, (1.0, 0.85, 0.3), (0.85, 0.45, 0.1))
    arc(p("planet_shield"), 128, 48, (0.3, 0.85, 1.0))
    hole(p("planet_hole"))
    stars(p("planet_stars"))
    ring(p("planet_ring"))


# --------------------------------------------------------------------------------------------
# Sounds

RATE = 44100


def write_wav(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(s / peak * 0.8 * 32767)) for s in samples))


def enemy_hit():
    # A bright descending blip over a short crackle.
    rng = random.Random(11)
    n = int(RATE * 0.22)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = 900 * math.exp(-t * 9) + 180
        phase += 2 * math.pi * f / RATE
        tone = 1.0 if math.sin(phase) > 0 else -1.0
        env = math.exp(-t * 16)
        out.append(0.6 * tone * env + 0.5 * rng.uniform(-1, 1) * math.exp(-t * 40))
    return out


def hold_rotate():
    # A whoosh: noise through a resonant band that sweeps up and back, swelling then fading.
    rng = random.Random(12)
    n = int(RATE * 0.6)
    out, low, band = [], 0.0, 0.0
    for i in range(n):
        t = i / n
        f = 300 + 1500 * math.sin(math.pi * t)
        k = 2 * math.sin(math.pi * f / RATE)
        x = rng.uniform(-1, 1)
        # State-variable filter, band-pass output.
        high = x - low - 0.5 * band
        band += k * high
        low += k * band
        out.append(band * math.sin(math.pi * t) ** 1.5)
    return out


def main_planet_hit():
    # A low boom that falls in pitch, with rumble.
    rng = random.Random(13)
    n = int(RATE * 1.1)
    out, phase, rumble = [], 0.0, 0.0
    for i in range(n):
        t = i / RATE
        f = 35 + 90 * math.exp(-t * 6)
        phase += 2 * math.pi * f / RATE
        rumble += (rng.uniform(-1, 1) - rumble) * 0.05
        env = min(1.0, t / 0.005) * math.exp(-t * 3.2)
        out.append((math.sin(phase) + 1.8 * rumble) * env)
    return out


def sounds():
    os.makedirs(SOUNDS, exist_ok=True)
    for name, fn in (("enemy_hit", enemy_hit), ("hold_rotate", hold_rotate),
                     ("main_planet_hit", main_planet_hit)):
        write_wav(os.path.join(SOUNDS, name + ".wav"), fn())


if __name__ == "__main__":
    pictures()
    sounds()
