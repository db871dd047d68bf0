#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 (scripts/web --serve, and the browser tests): a free port
unless PORT is given, printed as "port: N" once listening. No special headers are needed:
the game runs on the page's one thread."""
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        if os.environ.get("KESTRANE_SERVE_LOG"):
            super().log_message(*args)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    port = int(os.environ.get("PORT", "0"))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Handler, directory=folder))
    print(f"port: {server.server_address[1]}", flush=True)
    print(f"open http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
