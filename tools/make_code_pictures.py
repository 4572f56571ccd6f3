#!/usr/bin/env python3
"""Draws the decoration pictures of the code windows (100 x 80 PNG files, our own drawings):
airlines (a jet in the sky), airport (a control tower beside a runway) and aircraft (a jet seen
from above). Pure standard library; run from the repository's top folder:

    python3 tools/make_code_pictures.py

The pictures go to resources/pictures/ and are built into the program as Qt resources."""

import math
import os
import struct
import zlib

W, H, SS = 100, 80, 4  # size and supersampling


class Canvas:
    def __init__(self):
        self.px = [[(255, 255, 255)] * (W * SS) for _ in range(H * SS)]

    def shade(self, fn):
        """Fills every sample with fn(x, y) in picture coordinates."""
        for sy in range(H * SS):
            row = self.px[sy]
            for sx in range(W * SS):
                row[sx] = fn(sx / SS, sy / SS)

    def polygon(self, points, color):
        pts = [(x * SS, y * SS) for x, y in points]
        ys = [p[1] for p in pts]
        for sy in range(max(0, int(min(ys))), min(H * SS, int(max(ys)) + 1)):
            yc = sy + 0.5
            xs = []
            for (x1, y1), (x2, y2) in zip(pts, pts[1:] + pts[:1]):
                if (y1 <= yc < y2) or (y2 <= yc < y1):
                    xs.append(x1 + (yc - y1) * (x2 - x1) / (y2 - y1))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for sx in range(max(0, int(math.ceil(a - 0.5))), min(W * SS, int(math.floor(b - 0.5)) + 1)):
                    self.px[sy][sx] = color

    def ellipse(self, cx, cy, rx, ry, color, steps=48):
        self.polygon([(cx + rx * math.cos(2 * math.pi * i / steps), cy + ry * math.sin(2 * math.pi * i / steps))
                      for i in range(steps)], color)

    def rect(self, x, y, w, h, color):
        self.polygon([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], color)

    def png(self, path):
        raw = bytearray()
        for y in range(H):
            raw.append(0)
            for x in range(W):
                acc = [0, 0, 0]
                for dy in range(SS):
                    for dx in range(SS):
                        c = self.px[y * SS + dy][x * SS + dx]
                        acc[0] += c[0]; acc[1] += c[1]; acc[2] += c[2]
                raw += bytes(v // (SS * SS) for v in acc)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
            f.write(chunk(b"IEND", b""))


def sky(top, bottom):
    def fn(x, y):
        t = y / H
        return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
    return fn


def airlines():
    c = Canvas()
    c.shade(sky((70, 120, 200), (190, 220, 245)))
    c.ellipse(20, 62, 16, 5, (250, 250, 250))
    c.ellipse(32, 60, 10, 6, (250, 250, 250))
    c.ellipse(78, 18, 12, 4, (245, 245, 250))
    body, dark, tail = (245, 245, 248), (60, 70, 90), (200, 40, 50)
    # A jet climbing to the right: far wing, fuselage, tail fin, near wing, engine, windows.
    c.polygon([(44, 38), (58, 30), (62, 31), (52, 40)], (170, 175, 185))
    c.polygon([(10, 44), (16, 41), (80, 30), (90, 31), (92, 33), (88, 36), (20, 49), (12, 48)], body)
    c.polygon([(10, 44), (6, 28), (12, 28), (22, 42)], tail)
    c.polygon([(8, 46), (2, 48), (4, 50), (16, 48)], tail)
    c.polygon([(40, 42), (62, 40), (48, 56), (42, 56)], (215, 218, 225))
    c.ellipse(50, 46, 6, 2.6, dark)
    for i in range(9):
        c.ellipse(34 + i * 5.5, 38.6 - i * 0.95, 0.9, 0.9, dark)
    c.polygon([(86, 31.5), (90, 31), (91, 32.5), (87, 33)], dark)
    return c


def airport():
    c = Canvas()
    c.shade(sky((110, 160, 215), (205, 228, 245)))
    c.rect(0, 56, 100, 24, (110, 165, 90))
    c.polygon([(0, 66), (100, 62), (100, 74), (0, 78)], (80, 82, 88))
    for i in range(7):
        x = 6 + i * 14
        c.polygon([(x, 70.2 - x * 0.04), (x + 7, 69.9 - (x + 7) * 0.04), (x + 7, 70.9 - (x + 7) * 0.04),
                   (x, 71.2 - x * 0.04)], (240, 240, 240))
    # The control tower: shaft, cab with its windows, roof and mast.
    c.polygon([(70, 58), (72, 30), (80, 30), (82, 58)], (225, 222, 212))
    c.polygon([(64, 30), (88, 30), (85, 22), (67, 22)], (200, 205, 210))
    c.polygon([(66, 28.5), (86, 28.5), (84, 23.5), (68, 23.5)], (40, 90, 130))
    c.rect(66, 19, 20, 3, (90, 95, 105))
    c.rect(75.5, 11, 1, 8, (90, 95, 105))
    c.ellipse(76, 11, 1.4, 1.4, (220, 40, 40))
    # A terminal building.
    c.rect(8, 46, 52, 12, (235, 232, 225))
    c.rect(8, 44, 52, 2, (120, 125, 135))
    for i in range(8):
        c.rect(11 + i * 6, 49, 4, 5, (70, 110, 150))
    return c


def aircraft():
    c = Canvas()
    c.shade(sky((200, 225, 240), (235, 245, 250)))
    body, dark = (245, 246, 250), (55, 65, 85)
    c.ellipse(50, 40, 5, 30, body)                                   # fuselage, nose up
    c.polygon([(50, 30), (94, 48), (94, 52), (50, 44), (6, 52), (6, 48)], (215, 220, 228))  # wings
    c.polygon([(50, 62), (66, 70), (66, 72), (50, 69), (34, 72), (34, 70)], (215, 220, 228))  # tailplane
    c.ellipse(50, 40, 5, 30, body)
    c.ellipse(30, 44, 2.4, 5, dark)
    c.ellipse(70, 44, 2.4, 5, dark)
    c.polygon([(47.5, 16), (52.5, 16), (51.5, 13), (48.5, 13)], dark)  # cockpit
    c.rect(49.4, 58, 1.2, 12, (200, 40, 50))                        # fin seen from above
    return c


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "pictures")
    os.makedirs(out, exist_ok=True)
    for name, draw in (("airlines", airlines), ("airport", airport), ("aircraft", aircraft)):
        draw().png(os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
