#!/usr/bin/env python3
"""Loopback HTTP server of the network tests.

Usage: http_fixture.py ROOT PORTFILE LOGFILE
Every request is appended to LOGFILE as one JSON line {method, path, range}.
Routes (NAME is a file below ROOT):
  /                  the file "index"
  /files/NAME        the file; HEAD with Content-Length; Range answered with 206
  /norange/NAME      the file, Range ignored (always 200 and the whole file)
  /nolength/NAME     HEAD without Content-Length; GET as /files
  /redir/N/REST      302 to /redir/N-1/REST, and at 0 to /REST ("/"-relative)
  /relredir/NAME     302 to "../files/NAME" (relative to the path)
  /absredir?to=URL   302 to URL
  /loop              302 to /loop
  /hang              never answers
  /stall/NAME        HEAD as /files; GET sends the headers and half the file, then stalls
  /drip/NAME         as /files, the body sent in 4 KiB pieces 30 ms apart
  /slowhead/NAME      as /files, the HEAD answered after 1 s
  /status/CODE       that status, empty body
  /endless           200 without a length, a body sent as fast as it is read (up to 64 MiB)
  /trickle           200 without a length, one byte every 100 ms (for at most 60 s)
  /claim/N           HEAD announces N bytes; GET sends 16 MiB without a length
"""
import json
import os
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ROOT, PORTFILE, LOGFILE = sys.argv[1], sys.argv[2], sys.argv[3]
log_lock = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, fmt, *args):
        pass

    def record(self):
        entry = {"method": self.command, "path": self.path, "range": self.headers.get("Range", "")}
        with log_lock, open(LOGFILE, "a") as f:
            f.write(json.dumps(entry) + "\n")

    def do_HEAD(self):
        self.record()
        self.route(head=True)

    def do_GET(self):
        self.record()
        self.route(head=False)

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "10")
        self.end_headers()
        if self.command == "GET":
            self.wfile.write(b"redirected")

    def read_file(self, name):
        path = os.path.join(ROOT, os.path.basename(urllib.parse.unquote(name)))
        try:
            with open(path, "rb") as f:
                return f.read()
        except OSError:
            return None

    def send_file(self, name, head, honour_range=True, length=True, drip=False, stall=False):
        data = self.read_file(name)
        if data is None:
            self.send_response(404)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        start = 0
        rng = self.headers.get("Range", "")
        if honour_range and rng.startswith("bytes=") and not head:
            first = rng[len("bytes="):].split("-")[0]
            start = int(first) if first.isdigit() else 0
        body = data[start:]
        self.send_response(206 if (start and honour_range) else 200)
        self.send_header("Content-Type", "application/octet-stream")
        if length:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if head:
            return
        if stall:
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            time.sleep(120)
            return
        if drip:
            for i in range(0, len(body), 4096):
                self.wfile.write(body[i:i + 4096])
                self.wfile.flush()
                time.sleep(0.03)
            return
        self.wfile.write(body)

    def send_stream(self, total, piece, pause):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.end_headers()
        if self.command == "HEAD":
            return
        chunk = b"z" * piece
        for _ in range(0, total, piece):
            self.wfile.write(chunk)
            self.wfile.flush()
            if pause:
                time.sleep(pause)

    def route(self, head):
        url = urllib.parse.urlparse(self.path)
        parts = url.path.split("/", 2)
        kind = parts[1] if len(parts) > 1 else ""
        rest = parts[2] if len(parts) > 2 else ""
        try:
            if kind == "":
                self.send_file("index", head)
            elif kind == "files":
                self.send_file(rest, head)
            elif kind == "norange":
                self.send_file(rest, head, honour_range=False)
            elif kind == "nolength":
                self.send_file(rest, head, length=not head)
            elif kind == "stall":
                self.send_file(rest, head, stall=True)
            elif kind == "slowhead":
                if head:
                    time.sleep(1)
                self.send_file(rest, head)
            elif kind == "drip":
                self.send_file(rest, head, drip=True)
            elif kind == "redir":
                count, _, target = rest.partition("/")
                n = int(count)
                self.redirect("/" + target if n <= 0 else "/redir/%d/%s" % (n - 1, target))
            elif kind == "relredir":
                self.redirect("../files/" + rest)
            elif kind == "absredir":
                self.redirect(urllib.parse.parse_qs(url.query)["to"][0])
            elif kind == "loop":
                self.redirect("/loop")
            elif kind == "hang":
                time.sleep(120)
            elif kind == "endless":
                self.send_stream(64 << 20, 65536, 0)
            elif kind == "trickle":
                self.send_stream(600, 1, 0.1)
            elif kind == "claim":
                if head:
                    self.send_response(200)
                    self.send_header("Content-Type", "application/octet-stream")
                    self.send_header("Content-Length", rest)
                    self.end_headers()
                else:
                    self.send_stream(16 << 20, 65536, 0)
            elif kind == "status":
                self.send_response(int(rest))
                self.send_header("Content-Length", "0")
                self.end_headers()
            else:
                self.send_response(404)
                self.send_header("Content-Length", "0")
                self.end_headers()
        except (BrokenPipeError, ConnectionResetError):
            pass


class Server(ThreadingHTTPServer):
    daemon_threads = True


server = Server(("127.0.0.1", 0), Handler)
tmp = PORTFILE + ".tmp"
with open(tmp, "w") as f:
    f.write(str(server.server_address[1]))
os.rename(tmp, PORTFILE)
server.serve_forever()
