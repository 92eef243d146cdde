"""Pictures of the screen and of the program's pictures: RGB pixels, read
from binary PPM and saved as PNG."""

import os
import struct
import zlib

from checks import check


class Image:
    """RGB pixels, rows top-down."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def crop(self, left, top, right, bottom):
        left, top = max(0, left), max(0, top)
        right, bottom = min(self.width, right), min(self.height, bottom)
        rows = []
        for y in range(top, bottom):
            i = (y * self.width + left) * 3
            rows.append(self.data[i:i + (right - left) * 3])
        return Image(right - left, bottom - top, b"".join(rows))

    def ink(self, x, y):
        i = (y * self.width + x) * 3
        d = self.data
        return d[i] + d[i + 1] + d[i + 2] < 3 * 128

    def count(self, predicate, rect=None):
        left, top, right, bottom = rect or (0, 0, self.width, self.height)
        n = 0
        for y in range(top, bottom):
            for x in range(left, right):
                if predicate(self.pixel(x, y)):
                    n += 1
        return n

    def without(self, rect):
        """This image with rect blanked out."""
        left, top, right, bottom = rect
        data = bytearray(self.data)
        for y in range(top, bottom):
            i = (y * self.width + left) * 3
            data[i:i + (right - left) * 3] = bytes((right - left) * 3)
        return Image(self.width, self.height, bytes(data))

    def save_png(self, path):
        raw = b"".join(b"\x00" + self.data[y * self.width * 3:(y + 1) * self.width * 3]
                       for y in range(self.height))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body
                    + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n")
            out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            out.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            out.write(chunk(b"IEND", b""))


def read_ppm(data):
    """A binary PPM (P6, 8 bits a channel) as an Image."""
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    check(fields[0] == b"P6" and fields[3] == b"255", "unexpected picture format %r" % fields)
    width, height = int(fields[1]), int(fields[2])
    return Image(width, height, data[pos:pos + width * height * 3])


def red_pixels(image, rect):
    """Pixels of the icon's red in rect."""
    return image.count(lambda p: p[0] > 180 and p[1] < 80 and p[2] < 80, rect)


def changed_box(before, after):
    """The smallest rectangle holding every pixel that differs, or None."""
    w = before.width * 3
    rows = [y for y in range(before.height)
            if before.data[y * w:(y + 1) * w] != after.data[y * w:(y + 1) * w]]
    if not rows:
        return None
    cols = [x for x in range(before.width)
            if any(before.pixel(x, y) != after.pixel(x, y) for y in rows)]
    return (cols[0], rows[0], cols[-1] + 1, rows[-1] + 1)


def centre(rect):
    return ((rect[0] + rect[2]) // 2, (rect[1] + rect[3]) // 2)
