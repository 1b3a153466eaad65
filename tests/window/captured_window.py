"""The program's window as a compositor's capture shows it. The shell places the window where it
likes, so its client area is found by the tile sheet that Picture2 shows pixel for pixel."""

from PIL import Image

from map_picture import MapPicture
from top_window import Picture
from window_test import MAP_AREA

# Where Picture2 shows the tile sheet, inside its 2-pixel frame, in client coordinates.
TILE_SHEET_AT = (346, 18)


def crop(picture, x, y, width, height):
    stride = picture.width * 3
    rows = [picture.rgb[(y + row) * stride + x * 3:(y + row) * stride + (x + width) * 3]
            for row in range(height)]
    return Picture(width, height, b"".join(rows))


def load_tile_sheet(path):
    with Image.open(path) as image:
        rgb = image.convert("RGB")
        return Picture(rgb.width, rgb.height, rgb.tobytes())


def find_client(capture, tile_sheet):
    """The top-left corner of the client area in the capture, or None where the tile sheet
    shows nowhere whole."""
    first_row = tile_sheet.rgb[:tile_sheet.width * 3]
    at = capture.rgb.find(first_row)
    while at >= 0:
        x, y = (at // 3) % capture.width, (at // 3) // capture.width
        if (at % 3 == 0 and x + tile_sheet.width <= capture.width
                and y + tile_sheet.height <= capture.height
                and crop(capture, x, y, tile_sheet.width, tile_sheet.height).rgb == tile_sheet.rgb):
            return x - TILE_SHEET_AT[0], y - TILE_SHEET_AT[1]
        at = capture.rgb.find(first_row, at + 1)
    return None


class CapturedWindow:
    """Grabs rectangles of the client area out of one capture, as window_test's Session grabs
    them from the X server, so that its map checks run on it unchanged."""

    def __init__(self, capture, origin):
        self.capture = capture
        self.origin = origin

    def grab(self, rectangle):
        x, y, width, height = rectangle
        return crop(self.capture, self.origin[0] + x, self.origin[1] + y, width, height)

    def grab_map(self):
        return MapPicture(self.grab(MAP_AREA))
