#!/usr/bin/env python3
"""Serves the built page on 127.0.0.1, for trying it at once.

    serve.py FOLDER [PORT]

Python's file server, with the types a browser insists on: WebAssembly only compiles while it
streams in when it comes as application/wasm. The .gz and .br files beside the others are for
servers that send them to browsers that accept them; this one sends the plain files.
"""

import functools
import http.server
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".html": "text/html; charset=utf-8",
        ".css": "text/css",
        ".txt": "text/plain; charset=utf-8",
    }


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip())
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) == 3 else 8022
    handler = functools.partial(PageHandler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
        print(f"Kelvaro is served at http://127.0.0.1:{server.server_address[1]}/ "
              "(Ctrl-C stops it)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
