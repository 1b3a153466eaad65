"""The real-window library: Kelvaro's built program in display servers of its own, looked at and
driven from outside, the way a user's screen shows it.

  checks           named checks that report ok or FAIL, and waiting for what a screen shows
  processes        the program under test, its stderr kept, and stopping what a run started
  xvfb, weston     a private X server; a private weston, headless or with input, without
                   animations, optionally with XWayland
  accessibility_bus  a private session bus with the accessibility bus on it
  x11              finding, reading and closing a top-level window over the X protocol
  picture          RGB pictures: crops, PNG files
  window           the window's layout, and the one Window type: found anew on each picture
  map_picture      the map read off a picture of it
  looks            what the tests check on a window: its X11 hints, its map, a walk
"""
