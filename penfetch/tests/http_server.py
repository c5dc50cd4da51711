#!/usr/bin/env python3
"""Loopback HTTP server for Penfetch's tests.

    http_server.py <folder> [<certificate> <key>]

Binds 127.0.0.1 on a free port and writes it to <folder>/port. Every request
is appended to <folder>/requests.jsonl ({"method", "path", "headers", "body"
(latin-1 text)}). Routes:
  /files/<name>      the file <folder>/files/<name>, with Range support
  /nolength/<name>   the same file without Content-Length (HEAD: no length)
  /text/ok           200 "hello"          /text/empty   200, empty body
  /text/404          404 "missing"        /text/302     302 to /text/ok, empty body
  /text/zero         200 "ab\\0cd"
  /hold404           waits until <folder>/release exists, then 404
  /hang              reads the request and never answers
  /loop              302 to itself
  /cut               announces 1000 bytes, sends 10 and closes
  /claim/<n>         HEAD and GET announce <n> bytes; GET sends min(n, 5 MiB)
  /lie/<name>        HEAD announces 10 bytes; GET sends the file
  /steady/<name>     no length; 16 KiB every 100 ms until <folder>/release exists (at most 120 s)
  /trickle/<name>    no length; 2 bytes a second (for at most 120 s)
  POST /upload       200 "uploaded" (body kept in the request log)
  POST /upload500    500
With a certificate and key it speaks https only.
"""
import json
import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ROOT = sys.argv[1]
LOG_LOCK = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self, body=b""):
        entry = {"method": self.command, "path": self.path,
                 "headers": {k: v for k, v in self.headers.items()}, "body": body.decode("latin-1")}
        with LOG_LOCK, open(os.path.join(ROOT, "requests.jsonl"), "a") as f:
            f.write(json.dumps(entry) + "\n")

    def reply(self, status, body=b"", headers=None, length=True):
        self.send_response(status)
        for k, v in (headers or {}).items():
            self.send_header(k, v)
        if length:
            self.send_header("Content-Length", str(len(body)))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def serve_file(self, name, length=True):
        path = os.path.join(ROOT, "files", os.path.basename(name))
        if not os.path.isfile(path):
            return self.reply(404, b"no such file")
        data = open(path, "rb").read()
        rng = self.headers.get("Range")
        if rng and rng.startswith("bytes=") and length:
            first, _, last = rng[6:].partition("-")
            first = int(first)
            last = int(last) if last else len(data) - 1
            if first >= len(data):
                return self.reply(416, b"", {"Content-Range": "bytes */%d" % len(data)})
            part = data[first:last + 1]
            return self.reply(206, part, {"Content-Range": "bytes %d-%d/%d" % (first, first + len(part) - 1, len(data))})
        self.reply(200, data, length=length)

    def do_HEAD(self):
        self.do_GET()

    def do_GET(self):
        self.record()
        p = self.path.split("?")[0]
        if p.startswith("/files/"):
            return self.serve_file(p[7:])
        if p.startswith("/nolength/"):
            return self.serve_file(p[10:], length=False)
        if p == "/text/ok":
            return self.reply(200, b"hello")
        if p == "/text/empty":
            return self.reply(200, b"")
        if p == "/text/404":
            return self.reply(404, b"missing")
        if p == "/text/302":
            return self.reply(302, b"", {"Location": "/text/ok"})
        if p == "/text/zero":
            return self.reply(200, b"ab\0cd")
        if p == "/hold404":
            while not os.path.exists(os.path.join(ROOT, "release")):
                time.sleep(0.02)
            return self.reply(404, b"held")
        if p == "/hang":
            time.sleep(3600)
            return
        if p == "/loop":
            return self.reply(302, b"", {"Location": "/loop"})
        if p == "/cut":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            if self.command != "HEAD":
                self.wfile.write(b"x" * 10)
                self.wfile.flush()
            self.close_connection = True
            return
        if p.startswith("/claim/"):
            n = int(p[7:])
            self.send_response(200)
            self.send_header("Content-Length", str(n))
            self.end_headers()
            if self.command != "HEAD":
                try:
                    self.wfile.write(b"y" * min(n, 5 << 20))
                except OSError:
                    pass
            self.close_connection = True
            return
        if p.startswith("/steady/") or p.startswith("/trickle/"):
            steady = p.startswith("/steady/")
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            if self.command == "HEAD":
                return
            until = time.time() + 120
            try:
                while time.time() < until:
                    if steady and os.path.exists(os.path.join(ROOT, "release")):
                        break
                    self.wfile.write(b"s" * 16384 if steady else b"tt")
                    self.wfile.flush()
                    time.sleep(0.1 if steady else 1)
            except OSError:
                pass
            return
        if p.startswith("/lie/"):
            if self.command == "HEAD":
                return self.reply(200, b"0123456789")
            return self.serve_file(p[5:], length=False)
        return self.reply(404, b"unknown route")

    def do_POST(self):
        n = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(n)
        self.record(body)
        if self.path.startswith("/upload500"):
            return self.reply(500, b"server error")
        return self.reply(200, b"uploaded")


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if len(sys.argv) > 3:
        import ssl
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[2], sys.argv[3])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    tmp = os.path.join(ROOT, "port.tmp")
    with open(tmp, "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(tmp, os.path.join(ROOT, "port"))
    server.serve_forever()


if __name__ == "__main__":
    main()
