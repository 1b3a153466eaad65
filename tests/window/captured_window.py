"""The program's window as a compositor's capture shows it. The shell places the window where it
likes, so its client area is found by the tile sheet that Picture2 shows pixel for pixel."""

from PIL import Image

from map_picture import MapPicture
import top_window
from top_window import Picture
from weston import OUTPUT
from window_test import CLIENT, MAP_AREA

# Where Picture2 shows the tile sheet, inside its 2-pixel frame, in client coordinates.
TILE_SHEET_AT = (346, 18)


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
                and capture.crop(x, y, tile_sheet.width, tile_sheet.height).rgb == tile_sheet.rgb):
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
        return self.capture.crop(self.origin[0] + x, self.origin[1] + y, width, height)

    def grab_map(self):
        return MapPicture(self.grab(MAP_AREA))


class ShownWindow:
    """The window as the compositor shows it now, driven through weston's input server: each
    grab takes a new capture, and the pointer moves and presses as a user's mouse would. It offers
    what window_test's Session does, so that its walk runs on it unchanged."""

    def __init__(self, compositor, origin):
        self.compositor = compositor
        self.origin = origin
        # Weston's x11 backend takes the pointer's position from the X server as the pointer
        # enters its output window, and follows it by differences from there: so the pointer
        # leaves the output, below it, before any move counts. It comes back onto the window's
        # empty corner below the controls: Wayland tells a window the pointer's position on
        # entry without a move, so the moves that follow are moves within the window.
        output_x, output_y = compositor.output_origin()
        top_window.move_pointer(compositor.input_server.display,
                                output_x + OUTPUT[0] // 2, output_y + OUTPUT[1] + 10)
        self.move_pointer(CLIENT[2] - 20, CLIENT[3] - 20)

    def grab(self, rectangle):
        return CapturedWindow(self.compositor.capture(), self.origin).grab(rectangle)

    def grab_map(self):
        return MapPicture(self.grab(MAP_AREA))

    def grab_client(self):
        return self.grab((0, 0, CLIENT[2], CLIENT[3]))

    def move_pointer(self, x, y):
        """Moves the pointer to (x, y) of the client area; a negative y lies in the title bar."""
        output_x, output_y = self.compositor.output_origin()
        top_window.move_pointer(self.compositor.input_server.display,
                                output_x + self.origin[0] + x, output_y + self.origin[1] + y)

    def click(self, x, y):
        self.move_pointer(x, y)
        top_window.press_and_release(self.compositor.input_server.display)
