#!/usr/bin/env python3
"""Serves a web site folder (build/web/site/) on 127.0.0.1 as a static file host would: only the
files in that folder, each with the type browsers insist on (application/wasm for streaming
compilation, the manifest's own type), from its precompressed .br or .gz beside it when the browser
takes that encoding, and no caching of its own. A path that leaves the folder (.., encoded or not, a
link pointing out), names a folder or a file that is not there answers 404.

    serve.py SITE_FOLDER [--port N]     N = 0 picks a free port; the URL is printed on the first line"""
import argparse
import email.utils
import http.server
import os
import sys
import urllib.parse

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".html": "text/html; charset=utf-8",
    ".png": "image/png",
    ".json": "application/json",
    ".txt": "text/plain; charset=utf-8",
    ".gz": "application/gzip",
    ".br": "application/octet-stream",
}
# Most wanted first.
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]


def accepted(header):
    """The encodings an Accept-Encoding header takes (q=0 refuses one)."""
    taken = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = params.strip()
        if q.startswith("q="):
            try:
                if float(q[2:]) == 0.0:
                    continue
            except ValueError:
                continue
        if name.strip():
            taken.add(name.strip().lower())
    return taken


class Handler(http.server.BaseHTTPRequestHandler):
    root = ""  # the site folder, resolved
    protocol_version = "HTTP/1.1"

    def resolve(self):
        """The file a request path names inside the site, or None."""
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if not path.startswith("/"):
            return None
        path = urllib.parse.unquote(path, errors="strict")
        parts = path.split("/")
        if any(p in ("..", ".") or "\\" in p or "\0" in p for p in parts):
            return None
        name = "/".join(p for p in parts if p) or "index.html"
        full = os.path.realpath(os.path.join(self.root, name))
        if os.path.commonpath([full, self.root]) != self.root or not os.path.isfile(full):
            return None
        return full

    def send_file(self, head):
        try:
            full = self.resolve()
        except UnicodeDecodeError:
            full = None
        if full is None:
            body = b"not found\n"
            self.send_response(404)
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if not head:
                self.wfile.write(body)
            return
        chosen, encoding = full, None
        takes = accepted(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            if name in takes and os.path.isfile(full + suffix):
                chosen, encoding = full + suffix, name
                break
        stat = os.stat(chosen)
        tag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}-{encoding or "identity"}"'
        # Unchanged since the browser's copy: it keeps it (a reload costs no download).
        unchanged = tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]
        body = b""
        if not unchanged:
            with open(chosen, "rb") as f:
                body = f.read()
        self.send_response(304 if unchanged else 200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(full)[1], "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_header("Cache-Control", "no-cache")
        if not unchanged:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if not head:
            self.wfile.write(body)

    def do_GET(self):
        self.send_file(head=False)

    def do_HEAD(self):
        self.send_file(head=True)

    def log_message(self, format, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that goes away mid-answer (a closed tab, a cancelled download) is no fault.
        if isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            return
        super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    root = os.path.realpath(args.folder)
    if not os.path.isfile(os.path.join(root, "index.html")):
        print(f"serve: {args.folder} is not a site folder (no index.html; build it with tools/web/build.sh)",
              file=sys.stderr)
        return 1
    Handler.root = root
    with Server(("127.0.0.1", args.port), Handler) as server:
        print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
