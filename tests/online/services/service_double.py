#!/usr/bin/env python3
"""A stand-in for the game's web services, for the tests: the host list
(register, update, refresh, unregister, list), the service locator and
plain files with their SHA-1 (under /files/ and the additional game data
folder). HTTP/1.0 on 127.0.0.1, one reply per
connection, then close.

    service_double.py --port-file F --log F [--mode M] [--delay S]

The chosen port is written to the port file once the socket listens. Every
request's form goes to the log file as one line: "<operation> key=value&...".
Modes change every reply: ok (default), silent (close without a word),
delay (answer after --delay seconds), never (keep the connection open),
truncated (cut the reply in its header), oversized (a 2 MB body),
badstatus (no status line), refuse (an error with "kiellettyjen"),
protocol1 (answer protocol=1 to a list).
"""
import argparse
import hashlib
import os
import socketserver
import threading
import time
import urllib.parse

rows = {}
lock = threading.Lock()


def reply_text(status_line, body):
    return (status_line + "\r\nContent-Type: text/plain\r\n\r\n" + body).encode("latin-1")


class Handler(socketserver.StreamRequestHandler):
    def handle(self):
        request = self.rfile.readline().decode("latin-1")
        headers = {}
        while True:
            line = self.rfile.readline().decode("latin-1")
            if line in ("\r\n", "\n", ""):
                break
            key, _, value = line.partition(":")
            headers[key.strip().lower()] = value.strip()
        length = int(headers.get("content-length", "0") or 0)
        body = self.rfile.read(length).decode("latin-1") if length else ""
        target = request.split(" ")[1] if len(request.split(" ")) > 1 else ""
        query = urllib.parse.urlsplit(target).query
        form = urllib.parse.parse_qs(body or query, keep_blank_values=True, encoding="latin-1")
        operation = form.get("operation", [""])[0]
        with lock, open(self.server.log, "a", encoding="latin-1") as log:
            log.write(operation + " " + (body or query) + "\n")

        mode = self.server.mode
        if mode == "silent":
            return
        if mode == "never":
            while not self.server.stopping:
                time.sleep(0.05)
            return
        if mode == "delay":
            time.sleep(self.server.delay)
        if mode == "truncated":
            self.wfile.write(b"HTTP/1.0 200 OK\r\nContent-")
            return
        if mode == "oversized":
            self.wfile.write(reply_text("HTTP/1.0 200 OK", "status=ok\n" + "x" * (2 * 1024 * 1024)))
            return
        if mode == "badstatus":
            self.wfile.write(b"garbage without a status line")
            return
        if mode == "refuse":
            self.wfile.write(reply_text("HTTP/1.0 200 OK",
                                        "status=error\nerror_en: Host kiellettyjen listalla\n"))
            return

        path = urllib.parse.urlsplit(target).path
        if path.startswith("/files/") or path.startswith("/provetrki2/AdditionalGameData/"):
            name = os.path.join(self.server.files, os.path.basename(path))
            try:
                data = open(name, "rb").read()
            except OSError:
                self.wfile.write(reply_text("HTTP/1.0 404 Not Found", "error: no such file\n"))
                return
            self.wfile.write(b"HTTP/1.0 200 OK\r\nX-SHA1: " + hashlib.sha1(data).hexdigest().encode()
                             + b"\r\n\r\n" + data)
            return
        if operation == "host":
            self.wfile.write(reply_text("HTTP/1.0 200 OK", "host=127.0.0.1\nport=%d\npage=http://127.0.0.1/provetrki2/VT_hostlist/VT_hostlist.php\nprotocol=0\n" % self.server.server_address[1]))
            return
        key = (self.client_address[0], form.get("port", [""])[0], form.get("local_id", [""])[0])
        with lock:
            if operation in ("register", "update"):
                rows[key] = {k: v[0] for k, v in form.items()}
                rows[key]["ip"] = self.client_address[0]
            elif operation == "refresh" and key not in rows:
                self.wfile.write(reply_text("HTTP/1.0 200 OK", "status=error\nerror_en: not listed\n"))
                return
            elif operation == "unregister":
                rows.pop(key, None)
            elif operation == "list":
                if mode == "protocol1":
                    self.wfile.write(reply_text("HTTP/1.0 200 OK", "status=error\nprotocol=1\n"))
                    return
                lines = ["status=ok"]
                for row in rows.values():
                    lines.append("ip=" + row["ip"])
                    for k in ("port", "host", "nationality", "desc_fi", "desc_en", "lake", "time",
                              "duration", "players", "maxplayers", "waiting", "password", "autohost",
                              "http"):
                        lines.append("%s=%s" % (k, row.get(k, "")))
                    lines.append("local=%s" % ("1" if row.get("local_id") else "0"))
                self.wfile.write(reply_text("HTTP/1.0 200 OK", "\n".join(lines) + "\n"))
                return
        self.wfile.write(reply_text("HTTP/1.0 200 OK", "status=ok\ninfo_en=Listed\ninfo_fi=Listattu\n"))


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--mode", default="ok")
    parser.add_argument("--delay", type=float, default=1.0)
    parser.add_argument("--files", default=".")
    args = parser.parse_args()
    server = Server(("127.0.0.1", 0), Handler)
    server.mode, server.log, server.delay, server.files = args.mode, args.log, args.delay, args.files
    server.stopping = False
    open(args.log, "w").close()
    with open(args.port_file + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(args.port_file + ".tmp", args.port_file)
    try:
        server.serve_forever(poll_interval=0.05)
    finally:
        server.stopping = True


if __name__ == "__main__":
    main()
