"""The screen of Qt's VNC platform, read as a VNC viewer reads it: a plain RFB 3.3 client that
asks for raw 32-bit pixels."""

import socket
import struct
import time

from .checks import CheckFailed
from .picture import Picture

# Red, green and blue in bits 16-23, 8-15 and 0-7 of a little-endian 32-bit word.
PIXEL_FORMAT = struct.pack(">BBBBHHHBBBxxx", 32, 24, 0, 1, 255, 255, 255, 16, 8, 0)
RAW = 0


class VncScreen:
    """A connection to the VNC server on port of this host, which the program under test
    runs. Waits up to timeout seconds for the server to listen. Use as a context manager."""

    def __init__(self, port, timeout=20.0):
        self.port = port
        self.timeout = timeout
        self.connection = None
        self.size = None

    def __enter__(self):
        deadline = time.monotonic() + self.timeout
        while True:
            try:
                self.connection = socket.create_connection(("127.0.0.1", self.port), timeout=5)
                break
            except ConnectionRefusedError:
                if time.monotonic() > deadline:
                    raise CheckFailed(f"nothing listens on port {self.port} within "
                                      f"{self.timeout:.0f} s") from None
                time.sleep(0.1)
        self._handshake()
        return self

    def __exit__(self, *exc):
        self.connection.close()
        return False

    def _read(self, count):
        data = b""
        while len(data) < count:
            chunk = self.connection.recv(count - len(data))
            if not chunk:
                raise CheckFailed("the VNC server closed the connection")
            data += chunk
        return data

    def _handshake(self):
        version = self._read(12)
        if not version.startswith(b"RFB 003."):
            raise CheckFailed(f"no VNC server on port {self.port}: it said {version!r}")
        self.connection.sendall(b"RFB 003.003\n")
        (security,) = struct.unpack(">I", self._read(4))
        if security != 1:
            raise CheckFailed(f"the VNC server asks for security type {security}, not none")
        # Shared: other viewers may stay.
        self.connection.sendall(b"\x01")
        width, height = struct.unpack(">HH", self._read(4))
        self._read(16)
        (name_length,) = struct.unpack(">I", self._read(4))
        self._read(name_length)
        self.size = (width, height)
        self.connection.sendall(b"\x00\x00\x00\x00" + PIXEL_FORMAT)
        self.connection.sendall(struct.pack(">BxHi", 2, 1, RAW))

    def capture(self):
        """The whole screen as a Picture, from a full (not incremental) update."""
        width, height = self.size
        self.connection.sendall(struct.pack(">BBHHHH", 3, 0, 0, 0, width, height))
        kind, rectangles = struct.unpack(">BxH", self._read(4))
        if kind != 0:
            raise CheckFailed(f"the VNC server sent message type {kind}, not an update")
        rgb = bytearray(width * height * 3)
        for _ in range(rectangles):
            x, y, w, h, encoding = struct.unpack(">HHHHi", self._read(12))
            if encoding != RAW:
                raise CheckFailed(f"the VNC server sent encoding {encoding}, not raw")
            pixels = self._read(w * h * 4)
            for row in range(h):
                line = pixels[row * w * 4:(row + 1) * w * 4]
                at = ((y + row) * width + x) * 3
                rgb[at:at + w * 3:3] = line[2::4]
                rgb[at + 1:at + w * 3:3] = line[1::4]
                rgb[at + 2:at + w * 3:3] = line[0::4]
        return Picture(width, height, bytes(rgb))
