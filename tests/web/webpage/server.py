"""The built page's folder served on 127.0.0.1, as any static web server would: WebAssembly as
application/wasm, and the compressed copies beside a file sent in its place where the browser
takes them. Every request is kept, to show what the page asked for.

The page's own policy blocks loads from other origins, so that a browser never sends them and
may not say that it was asked to. The server therefore adds a report-only policy that allows
everything of the page's own origin and reports whatever else the page tries to load, in every
browser alike; the reports are kept too."""

import functools
import io
import http.server
import os
import threading

ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
REPORTS = "/csp-reports"
WATCH = ("default-src 'self' data: blob: 'unsafe-inline' 'unsafe-eval' 'wasm-unsafe-eval'; "
         f"report-uri {REPORTS}")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".mjs": "text/javascript", ".svg": "image/svg+xml"}

    def __init__(self, *args, requests, reports, **kwargs):
        self.requests = requests
        self.reports = reports
        super().__init__(*args, **kwargs)

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if self.path != REPORTS:
            self.send_error(405)
            return
        self.reports.append(body.decode(errors="replace"))
        self.send_response(204)
        self.end_headers()

    def end_headers(self):
        self.send_header("Content-Security-Policy-Report-Only", WATCH)
        super().end_headers()

    def send_head(self):
        self.requests.append(self.path)
        path = self.translate_path(self.path)
        accepted = self.headers.get("Accept-Encoding", "")
        for encoding, suffix in ENCODINGS:
            if encoding in accepted and os.path.isfile(path + suffix):
                with open(path + suffix, "rb") as file:
                    body = file.read()
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Encoding", encoding)
                self.send_header("Content-Length", str(len(body)))
                self.send_header("Vary", "Accept-Encoding")
                self.end_headers()
                return io.BytesIO(body)
        return super().send_head()

    def log_message(self, *arguments):
        pass


class Server:
    """Serves folder on a port of its own choosing while in use as a context manager."""

    def __init__(self, folder):
        self.folder = folder
        self.requests = []
        self.reports = []
        self.httpd = None

    def __enter__(self):
        handler = functools.partial(Handler, directory=self.folder, requests=self.requests,
                                    reports=self.reports)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()
        return self

    def __exit__(self, *exc):
        self.httpd.shutdown()
        self.httpd.server_close()
        return False

    def url(self, page):
        return f"http://127.0.0.1:{self.httpd.server_address[1]}/{page}"
