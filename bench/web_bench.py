#!/usr/bin/env python3
"""Kelvaro's web page against a bare Qt-for-WebAssembly window of the same shape, built with the
same Qt and linked the same way (bench/minimal_window.cpp, as web_minimal_window): the bytes each
page loads, raw and gzip-compressed, and the time from navigation to the first drawn frame, both
pages loaded in turn in one headless Chromium run.

    web_bench.py [--page FOLDER] [--bare FOLDER] [--runs N]

The folders default to what scripts/web builds: build/web/kelvaro-VERSION-web and
build/web/bench-bare. The first frame is the moment the window's canvas first holds a drawn
pixel, seen by a script that the browser runs in each page before the page's own and that looks
at the canvas on every animation frame. Needs Debian's chromium, chromium-driver and
python3-selenium.
"""

import argparse
import functools
import gzip
import http.server
import statistics
import sys
import threading
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = Path(__file__).resolve().parent.parent

# Watches every canvas that Qt makes, inside its shadow root too, and records the time of the
# first animation frame in which one of them holds a pixel that is not transparent.
FIRST_FRAME_WATCH = """
(() => {
  const canvases = (node, found) => {
    for (const element of node.querySelectorAll('*')) {
      if (element.tagName === 'CANVAS') found.push(element);
      if (element.shadowRoot) canvases(element.shadowRoot, found);
    }
    return found;
  };
  const look = () => {
    for (const canvas of canvases(document, [])) {
      if (canvas.width < 40 || canvas.height < 40) continue;
      const context = canvas.getContext('2d', { willReadFrequently: true });
      if (!context) continue;
      const pixel = context.getImageData(canvas.width / 2, canvas.height / 2, 1, 1).data;
      if (pixel[3] !== 0) {
        window.firstFrame = performance.now();
        return;
      }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
})();
"""

# The files a browser loads for each page (the licences are only linked).
LOADED = (".html", ".js", ".css", ".wasm")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *arguments):
        pass


def serve(folder):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=str(folder)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def page_bytes(folder):
    """The raw and gzip -9 sizes of the files the page loads."""
    files = [path for path in sorted(folder.iterdir()) if path.suffix in LOADED]
    raw = sum(path.stat().st_size for path in files)
    packed = sum(len(gzip.compress(path.read_bytes(), 9, mtime=0)) for path in files)
    return raw, packed, [path.name for path in files]


def first_frame(driver, url):
    driver.get(url)
    driver.set_script_timeout(30)
    return driver.execute_async_script("""
      const done = arguments[0];
      const wait = () => window.firstFrame !== undefined ? done(window.firstFrame)
                                                          : setTimeout(wait, 5);
      wait();""")


def main():
    arguments = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    pages = sorted(ROOT.glob("build/web/kelvaro-*-web"))
    arguments.add_argument("--page", type=Path, default=pages[-1] if pages else None)
    arguments.add_argument("--bare", type=Path, default=ROOT / "build/web/bench-bare")
    arguments.add_argument("--runs", type=int, default=15)
    options = arguments.parse_args()
    if options.page is None or not options.page.is_dir() or not options.bare.is_dir():
        sys.exit("web_bench.py: build the page first: scripts/web")

    kelvaro_raw, kelvaro_gzip, kelvaro_files = page_bytes(options.page)
    bare_raw, bare_gzip, bare_files = page_bytes(options.bare)
    print(f"Kelvaro's page ({', '.join(kelvaro_files)}): {kelvaro_raw} bytes, "
          f"{kelvaro_gzip} gzip")
    print(f"bare window ({', '.join(bare_files)}): {bare_raw} bytes, {bare_gzip} gzip")
    print(f"page bytes / bare: {kelvaro_raw / bare_raw:.3f} raw, "
          f"{kelvaro_gzip / bare_gzip:.3f} gzip (target at most 1.02)")

    kelvaro_server, bare_server = serve(options.page), serve(options.bare)
    kelvaro_url = f"http://127.0.0.1:{kelvaro_server.server_address[1]}/index.html"
    bare_url = f"http://127.0.0.1:{bare_server.server_address[1]}/web_minimal_window.html"
    chrome = webdriver.ChromeOptions()
    chrome.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--window-size=800,600",
                 "--disable-extensions", "--disable-background-networking"):
        chrome.add_argument(flag)
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=chrome)
    try:
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                               {"source": FIRST_FRAME_WATCH})
        # One unmeasured load of each, so that both start from the same warm caches.
        first_frame(driver, kelvaro_url)
        first_frame(driver, bare_url)
        kelvaro_times, bare_times = [], []
        for _ in range(options.runs):
            kelvaro_times.append(first_frame(driver, kelvaro_url))
            bare_times.append(first_frame(driver, bare_url))
    finally:
        driver.quit()
        kelvaro_server.shutdown()
        bare_server.shutdown()
    kelvaro_median = statistics.median(kelvaro_times)
    bare_median = statistics.median(bare_times)
    print(f"first drawn frame, median of {options.runs} loads: Kelvaro {kelvaro_median:.0f} ms, "
          f"bare {bare_median:.0f} ms, ratio {kelvaro_median / bare_median:.3f} "
          "(target at most 1.05)")


if __name__ == "__main__":
    main()
