"""The browser tests' library: the served page looked at and driven in three engines.

  server   the built page's folder on 127.0.0.1, as a static web server serves it
  engines  Chromium, WebKit and Firefox behind one small driver interface
  page.js  the in-page probe: Qt's window elements, canvas pixels, timed events
  terrain  the map read off the canvas by the tile sheet, and what the rules let the unit reach
  checks   the checks, the same for every engine
"""
