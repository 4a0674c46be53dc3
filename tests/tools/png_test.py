#!/usr/bin/env python3
"""The asset tools' PNG reader undoes every row filter, and the box downscaler averages."""
import os
import struct
import sys
import tempfile
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scenes", "tools"))
from png import _paeth, read_png, write_png  # noqa: E402
from thumbnail import box_downscale  # noqa: E402


def filtered_png(w, h, bpp, colour, rows, kinds):
    """A PNG of `rows` (bytes per row) whose row y is stored with filter kinds[y]."""
    raw, prev = bytearray(), bytes(w * bpp)
    for line, kind in zip(rows, kinds):
        out = bytearray([kind])
        for i, v in enumerate(line):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            pred = [0, a, b, (a + b) >> 1, _paeth(a, b, c)][kind] if kind < 5 else 0
            out.append((v - pred) & 0xFF)
        raw += out
        prev = line

    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b""))


class PngTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.dir.cleanup()

    def read(self, data):
        path = os.path.join(self.dir.name, "in.png")
        with open(path, "wb") as f:
            f.write(data)
        return read_png(path)

    def test_every_filter_in_rgb_and_rgba(self):
        w, h = 7, 10
        for bpp, colour in ((3, 2), (4, 6)):
            # Values that wrap around 255 and differ from their neighbours.
            rows = [bytes((x * 37 + y * 91 + (x * y) % 13 * 17) & 0xFF for x in range(w * bpp))
                    for y in range(h)]
            kinds = [y % 5 for y in range(h)]
            got_w, got_h, pixels = self.read(filtered_png(w, h, bpp, colour, rows, kinds))
            self.assertEqual((got_w, got_h), (w, h))
            for y in range(h):
                for x in range(w):
                    want = tuple(rows[y][x * bpp:(x + 1) * bpp]) + ((255,) if bpp == 3 else ())
                    self.assertEqual(pixels[y * w + x], want, f"bpp {bpp} at {x},{y}")

    def test_grey_and_writer_round_trip(self):
        _, _, grey = self.read(filtered_png(2, 1, 1, 0, [bytes([10, 200])], [1]))
        self.assertEqual(grey, [(10, 10, 10, 255), (200, 200, 200, 255)])
        path = os.path.join(self.dir.name, "rt.png")
        pixels = [(x, 255 - x, x // 2, 128) for x in range(12)]
        write_png(path, 4, 3, pixels)
        self.assertEqual(read_png(path), (4, 3, pixels))

    def test_rejects_what_it_cannot_read(self):
        with self.assertRaises(ValueError):
            self.read(b"GIF89a")
        data = filtered_png(1, 1, 4, 6, [bytes(4)], [7])
        with self.assertRaisesRegex(ValueError, "unknown filter"):
            self.read(data)

    def test_box_downscale_averages_each_box(self):
        # 4x2 to 2x1: each output pixel is the mean of a 2x2 box, rounded.
        px = [(0, 0, 0, 255), (10, 0, 0, 255), (100, 0, 0, 255), (101, 0, 0, 255),
              (20, 4, 0, 255), (30, 0, 0, 255), (100, 0, 0, 255), (100, 0, 0, 255)]
        self.assertEqual(box_downscale(4, 2, px, 2, 1), [(15, 1, 0, 255), (100, 0, 0, 255)])
        # A size that does not divide: every pixel still falls in some box.
        out = box_downscale(5, 1, [(v * 10, 0, 0, 0) for v in range(5)], 2, 1)
        self.assertEqual(out, [(5, 0, 0, 0), (30, 0, 0, 0)])
        self.assertEqual(box_downscale(1, 1, [(1, 2, 3, 4)], 1, 1), [(1, 2, 3, 4)])
        with self.assertRaises(ValueError):
            box_downscale(2, 2, [(0, 0, 0, 0)] * 4, 3, 3)


if __name__ == "__main__":
    unittest.main()
