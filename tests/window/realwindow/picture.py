"""RGB pictures of what a screen shows, and PNG files of them."""

import struct
import zlib


class Picture:
    """8-bit RGB pixels, row after row from the top, addressed in the picture's own pixels."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    @classmethod
    def load(cls, path):
        """The picture in an image file that PIL reads."""
        from PIL import Image
        with Image.open(path) as image:
            rgb = image.convert("RGB")
            return cls(rgb.width, rgb.height, rgb.tobytes())

    def pixel(self, x, y):
        at = (y * self.width + x) * 3
        return tuple(self.rgb[at:at + 3])

    def colours(self):
        return {self.rgb[at:at + 3] for at in range(0, len(self.rgb), 3)}

    def crop(self, x, y, width, height):
        """The rectangle at (x, y) of this picture, as a picture of its own."""
        stride = self.width * 3
        rows = [self.rgb[(y + row) * stride + x * 3:(y + row) * stride + (x + width) * 3]
                for row in range(height)]
        return Picture(width, height, b"".join(rows))

    def find_all(self, part):
        """The top-left corners of the places where part shows whole, row by row."""
        first_row = part.rgb[:part.width * 3]
        found = []
        at = self.rgb.find(first_row)
        while at >= 0:
            x, y = (at // 3) % self.width, (at // 3) // self.width
            if (at % 3 == 0 and x + part.width <= self.width and y + part.height <= self.height
                    and self.crop(x, y, part.width, part.height).rgb == part.rgb):
                found.append((x, y))
            at = self.rgb.find(first_row, at + 1)
        return found

    def save(self, path):
        """Writes the picture as a PNG file, with the standard library alone."""
        stride = self.width * 3
        rows = b"".join(b"\x00" + bytes(self.rgb[y * stride:(y + 1) * stride])
                        for y in range(self.height))

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data
                    + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as file:
            file.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                       + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
