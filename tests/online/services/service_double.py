#!/usr/bin/env python3
"""A stand-in for the game's web services, for the tests: the host list
(register, update, refresh, unregister, list), the service locator and
plain files with their SHA-1 (under /files/ and the additional game data
folder), and the bug reports (the report service keeps each report's
chunks in report_<id>.bin beside the log and checks every "check").
HTTP/1.0 on 127.0.0.1, one reply per
connection, then close.

    service_double.py --port-file F --log F [--mode M] [--delay S]

The chosen port is written to the port file once the socket listens. Every
request's form goes to the log file as one line: "<operation> key=value&...".
Modes change every reply: ok (default), silent (close without a word),
delay (answer after --delay seconds), never (keep the connection open),
truncated (cut the reply in its header), oversized (a 2 MB body),
badstatus (no status line), refuse (an error with "kiellettyjen"),
protocol1 (answer protocol=1 to a list), noid (reports: "status=ok"
without an id), badid (reports: id 1001), errorN (account requests after
login_init: "error_code:N"), initerrorN (login_init: "error_code:N"),
badcheck (a wrong "check"), shortfile (files: a Content-Length 100
bytes beyond the body), error500 (statistics: "HTTP/1.1 500"; any
other statistics upload is answered "HTTP/1.1 200 OK"), status500 (every
reply as it would be, but under "HTTP/1.1 500 Internal Server Error"),
keepopen (every reply with its Content-Length, the connection then held
open), chunked (every body sent chunked, in odd sizes, with an extension
and a trailer), slow (every reply sent at --rate bytes a second), nostatus
(lists without their "status=ok" line). --rows N adds N rows, in name
order, to every list; --improvements N adds N improvements of each kind
to every records report's answer.

Accounts (oper=reg, login_init, login, login_ext2, nick, trusted, and the
host's rec reports of its participants, answered with improvements): an
account made with --account MAIL,PIECE,NICK[,S] (S: the server value s of
an earlier sign-in) or by reg is known by the SHA-1 of its e-mail;
login_init hands out fresh s, c and session, the later requests must bring
p = SHA1(SHA1(piece+s)+c) and that session (a rec report names its player
by that SHA-1 and SHA1(SHA1(piece+s)+c) with the player's s and the host's
c, the digests the player's client gave the host), and
login_ext2's "V" must match its values. --trusted MAIL makes that
account a trusted records host from the start. Replies carry the kept progress
words and the advertisement block, with "check" last; with --adverts the
block names three pictures, /files/ad1.pcx to ad3.pcx.
"""
import argparse
import base64
import hashlib
import hmac
import io
import os
import socketserver
import threading
import time
import urllib.parse

rows = {}
reports = {}
accounts = {}
CHECK_WORD = "ahven"
VALUES_WORD = "vetrki"
lock = threading.Lock()
CHECK_SEED = (0x5b, 0xc3, 0x2e)


def check_value(values):
    """The "check" the game adds: a 24-bit sum over every value before it."""
    state = list(CHECK_SEED)
    p = 0
    for value in values:
        for c in value.encode("latin-1"):
            state[p] ^= c
            p = (p + 1) % 3
            state[p] ^= (~c) & 0xFF
            p = (p + 1) % 3
    return str(state[2] * 65536 + state[1] * 256 + state[0])


def check_ok(pairs):
    if not pairs or pairs[-1][0] != "check":
        return False
    return check_value([v for _, v in pairs[:-1]]) == pairs[-1][1]


def reply_text(status_line, body):
    return (status_line + "\r\nContent-Type: text/plain\r\n\r\n" + body).encode("latin-1")


def with_length(data):
    """The reply with a Content-Length for its body (when it has none)."""
    head, sep, body = data.partition(b"\r\n\r\n")
    if not sep or b"\ncontent-length:" in head.lower():
        return data
    return head + b"\r\nContent-Length: " + str(len(body)).encode() + sep + body


def chunked(data):
    """The reply with its body in chunks of odd sizes."""
    head, sep, body = data.partition(b"\r\n\r\n")
    lines = [l for l in head.split(b"\r\n") if not l.lower().startswith(b"content-length:")]
    lines[0] = lines[0].replace(b"HTTP/1.0", b"HTTP/1.1")
    out = b"\r\n".join(lines) + b"\r\nTransfer-Encoding: chunked\r\n\r\n"
    sizes = [1000, 777, 4096, 1]
    at = n = 0
    while at < len(body):
        piece = body[at:at + sizes[n % len(sizes)]]
        out += b"%x%s\r\n" % (len(piece), b";piece=yes" if n == 1 else b"") + piece + b"\r\n"
        at += len(piece)
        n += 1
    return out + b"0\r\nX-Trailer: done\r\n\r\n"


class Handler(socketserver.StreamRequestHandler):
    def handle(self):
        """Answers through respond, then sends the answer in the mode's way."""
        real = self.wfile
        self.wfile = io.BytesIO()
        try:
            self.respond()
        finally:
            data = self.wfile.getvalue()
            self.wfile = real
        mode = self.server.mode
        if not data:
            return
        if mode == "status500":
            data = b"HTTP/1.1 500 Internal Server Error" + data[data.find(b"\r\n"):]
        if mode == "chunked":
            data = chunked(data)
        if mode in ("keepopen", "slow"):
            data = with_length(data)
        if mode == "slow":
            step = 4096
            for at in range(0, len(data), step):
                if self.server.stopping:
                    return
                self.wfile.write(data[at:at + step])
                self.wfile.flush()
                time.sleep(step / self.server.rate)
        else:
            self.wfile.write(data)
            self.wfile.flush()
        if mode == "keepopen":
            while not self.server.stopping:
                time.sleep(0.05)

    def respond(self):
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
        pairs = urllib.parse.parse_qsl(body or query, keep_blank_values=True, encoding="latin-1")
        path = urllib.parse.urlsplit(target).path
        operation = form.get("operation", form.get("oper", [""]))[0]
        if path.endswith("/VT_report.php"):
            operation = "report"
        if path == "/Add":
            operation = "stats"
            body = body.replace("\n", "|")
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

        if operation == "stats":
            status = "HTTP/1.1 500 Internal Server Error" if mode == "error500" else "HTTP/1.1 200 OK"
            self.wfile.write(reply_text(status, "ok\n"))
            return
        if form.get("oper"):
            self.wfile.write(reply_text("HTTP/1.0 200 OK", self.account(form, mode)))
            return
        if operation == "report":
            self.wfile.write(reply_text("HTTP/1.0 200 OK", self.report(form, pairs, mode)))
            return
        if path.startswith("/files/") or path.startswith("/provetrki2/AdditionalGameData/"):
            name = os.path.join(self.server.files, os.path.basename(path))
            try:
                data = open(name, "rb").read()
            except OSError:
                self.wfile.write(reply_text("HTTP/1.0 404 Not Found", "error: no such file\n"))
                return
            # shortfile: the length promises more than the body brings.
            length = len(data) + (100 if mode == "shortfile" else 0)
            self.wfile.write(b"HTTP/1.0 200 OK\r\nX-SHA1: " + hashlib.sha1(data).hexdigest().encode()
                             + b"\r\nContent-Length: " + str(length).encode()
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
                lines = [] if mode == "nostatus" else ["status=ok"]
                for n in range(self.server.rows):
                    lines += ["ip=10.1.%d.%d" % (n // 250, n % 250 + 1),
                              "host=Host %05d" % n, "port=4500"]
                for row in rows.values():
                    lines.append("ip=" + row["ip"])
                    for k in ("port", "host", "nationality", "desc_fi", "desc_en", "lake", "time",
                              "duration", "players", "maxplayers", "waiting", "password", "autohost",
                              "http"):
                        lines.append("%s=%s" % (k, row.get(k, "")))
                    # A host that names a trusted account is listed with network records.
                    lines.append("records=%s" % ("1" if row.get("trusted") else "0"))
                    lines.append("local=%s" % ("1" if row.get("local_id") else "0"))
                self.wfile.write(reply_text("HTTP/1.0 200 OK", "\n".join(lines) + "\n"))
                return
        self.wfile.write(reply_text("HTTP/1.0 200 OK", "status=ok\ninfo_en=Listed\ninfo_fi=Listattu\n"))


    def report(self, form, pairs, mode):
        """Opens a report on "report=1", appends the chunk under its id
        otherwise; answers the id in the colon form."""
        if not check_ok(pairs):
            return "status=error\nerror_en: Bad check\n"
        data = form.get("data", [""])[0]
        try:
            chunk = base64.urlsafe_b64decode(data.encode("ascii"))
        except ValueError:
            return "status=error\nerror_en: Bad data\n"
        with lock:
            if form.get("report", [""])[0] == "1":
                number = len(reports) + 1
                reports[number] = b""
            else:
                number = int(form.get("id", ["0"])[0] or 0)
                if number not in reports:
                    return "status=error\nerror_en: No such report\n"
            reports[number] += chunk
            with open(os.path.join(self.server.files, "report_%d.bin" % number), "wb") as f:
                f.write(reports[number])
        if mode == "noid":
            return "status=ok\ninfo_en: Thank you\n"
        if mode == "badid":
            number = 1001
        return "status=ok\nid:%d\ninfo_en: Thank you\ninfo_fi: Kiitos\n" % number


    def account(self, form, mode):
        """The account requests; the reply text."""
        op = form.get("oper", [""])[0]
        value = lambda k: form.get(k, [""])[0]
        if op == "reg":
            key = sha1(value("mail"))
            with lock:
                if key in accounts:
                    return "status=error\nerror_code:3\nerror_en: Account exists\n"
                accounts[key] = new_account(value("mail"), value("p"), value("nick"))
            return "status=ok\n"
        if op == "rec":
            return self.record_report(form, mode)
        with lock:
            acc = accounts.get(value("mail"))
        if not acc:
            return "status=error\nerror_code:7\nerror_en: No such account\n"
        if op == "login_init":
            if mode.startswith("initerror"):
                return "status=error\nerror_code:%s\nerror_en: Try later\n" % mode[9:]
            acc["s"], acc["c"], acc["session"] = (os.urandom(8).hex() for _ in range(3))
            return "status=ok\ns=%s\nc=%s\nsession=%s\n" % (acc["s"], acc["c"], acc["session"])
        if mode.startswith("error"):
            return "status=error\nerror_code:%s\nerror_en: Refused %s\n" % (mode[5:], mode[5:])
        expected = sha1(sha1(acc["piece"] + acc["s"]) + acc["c"])
        if not acc["session"] or not hmac.compare_digest(value("p"), expected) \
                or not hmac.compare_digest(value("session"), acc["session"]):
            return "status=error\nerror_code:8\nerror_en: Wrong password\n"
        if op == "login_ext2":
            keys = ["%s%d_%d" % (k, g, w) for k in "SP" for g in range(1, 6) for w in (1, 2)]
            if not hmac.compare_digest(value("V"), sha1(VALUES_WORD + acc["session"]
                                                        + "".join(value(k) for k in keys))):
                return "status=error\nerror_code:11\nerror_en: Bad values\n"
            words = [int(value(k) or 0) for k in keys]
            if any(words):
                acc["medals"], acc["grades"] = words[:10], words[10:]
            acc["t"] = value("t")
        elif op == "nick":
            acc["nick"] = value("nick")
        elif op == "trusted":
            acc["trusted"] = "1"
        elif op != "login":
            return "status=error\nerror_code:1\nerror_en: Unknown request\n"
        lines = ["status=ok", "nick=" + acc["nick"], "trusted=" + acc["trusted"], "change=0",
                 "key=77"]
        lines += ["s%d=%d" % (n, v) for n, v in enumerate(acc["medals"])]
        lines += ["p%d=%d" % (n, v) for n, v in enumerate(acc["grades"])]
        adverts = [("h_m", "3"), ("h_f", "1"), ("h_t", "Hei\\kalastaja"), ("h_ed", "ed")]
        if self.server.adverts:
            base = "http://127.0.0.1:%d/files/" % self.server.server_address[1]
            adverts += [("h_a%d" % n, base + "ad%d.pcx" % n) for n in (1, 2, 3)]
        lines += ["%s=%s" % kv for kv in adverts]
        covered = CHECK_WORD + value("c") + "".join(str(v) for v in acc["medals"] + acc["grades"]) \
            + "".join(v for _, v in adverts)
        check = sha1(covered)
        if mode == "badcheck":
            check = sha1("x" + covered)
        lines.append("check=" + check)
        return "\n".join(lines) + "\n"


    def record_report(self, form, mode):
        """A host's report of one participant: the host signed in (its p
        and session), the participant known by its p over the host's c; the
        reply names each fish (species, weight) and the race total as an
        improvement of this lake's all-time list."""
        value = lambda k: form.get(k, [""])[0]
        with lock:
            acc = accounts.get(value("host_mail"))
            player = accounts.get(value("player_mail"))
        if not acc:
            return "status=error\nerror_code:7\nerror_en: No such host account\n"
        if mode.startswith("error"):
            return "status=error\nerror_code:%s\nerror_en: Refused %s\n" % (mode[5:], mode[5:])
        expected = sha1(sha1(acc["piece"] + acc["s"]) + acc["c"])
        if not acc["session"] or not hmac.compare_digest(value("host_p"), expected) \
                or not hmac.compare_digest(value("session"), acc["session"]):
            return "status=error\nerror_code:8\nerror_en: Wrong host password\n"
        if not player or not hmac.compare_digest(
                value("player_p"), sha1(sha1(player["piece"] + player["s"]) + acc["c"])):
            return "status=error\nerror_code:12\nerror_en: Unknown player\n"
        lines = ["status=ok"]
        n = 1
        while value("fish%d" % n):
            record = base64.urlsafe_b64decode(value("fish%d" % n).encode("ascii"))
            weight = int.from_bytes(record[1:5], "little")
            lines.append("update_fish=0,1,%d,0,%d,0,%d" % (record[0], weight, n))
            n += 1
        if value("race"):
            record = base64.urlsafe_b64decode(value("race").encode("ascii"))
            minutes = int.from_bytes(record[0:2], "little")
            total = int.from_bytes(record[2:6], "little")
            lines.append("update_total=0,1,%d,0,%d,0,1" % (minutes, total))
            lines.append("update_total=0,1,1,2,3,4")
        lines.append("update_rank=1,2,3")
        # --improvements N: a flood of N more of each kind.
        for k in range(self.server.improvements):
            lines.append("update_fish=%d,%d,%d,0,%d,0,%d" % (k % 3, k % 2, k % 32 + 1, k + 1, k + 1))
            lines.append("update_total=%d,%d,%d,0,%d,0,%d" % (k % 3, k % 2, 30 + k, k + 1, k + 1))
            lines.append("update_rank=%d,%d,%d" % (k % 3, k, k))
        return "\n".join(lines) + "\n"


def sha1(text):
    return hashlib.sha1(text.encode("latin-1")).hexdigest()


def new_account(mail, piece, nick):
    return {"mail": mail, "piece": piece, "nick": nick, "s": "", "c": "", "session": "",
            "trusted": "0", "medals": [0] * 10, "grades": [0] * 10, "t": "0"}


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
    parser.add_argument("--account", action="append", default=[])
    parser.add_argument("--trusted", action="append", default=[])
    parser.add_argument("--adverts", action="store_true")
    parser.add_argument("--rate", type=float, default=200000.0)
    parser.add_argument("--rows", type=int, default=0)
    parser.add_argument("--improvements", type=int, default=0)
    args = parser.parse_args()
    server = Server(("127.0.0.1", 0), Handler)
    server.mode, server.log, server.delay, server.files = args.mode, args.log, args.delay, args.files
    server.stopping = False
    server.adverts = args.adverts
    server.rate, server.rows = args.rate, args.rows
    server.improvements = args.improvements
    for given in args.account:
        fields = given.split(",", 3)
        mail, piece, nick = fields[:3]
        accounts[sha1(mail)] = new_account(mail, piece, nick)
        if len(fields) > 3:
            accounts[sha1(mail)]["s"] = fields[3]
    for mail in args.trusted:
        accounts[sha1(mail)]["trusted"] = "1"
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
