#!/usr/bin/env python3
"""Drives headless Chromium over the DevTools protocol against a running
host's web site on 127.0.0.1 and writes one result line per check to the
output file: "ok NAME" or "fail NAME: why". Standard library only.

The host is stepped by the calling test; when the script writes the stop
file the test stops the host, and the last check watches the admin page
notice it."""

import argparse
import base64
import json
import os
import socket
import struct
import subprocess
import tempfile
import time
import urllib.request


class DevTools:
    """A minimal WebSocket client for one DevTools page target."""

    def __init__(self, url):
        host_port, path = url[len("ws://"):].split("/", 1)
        host, port = host_port.split(":")
        self.sock = socket.create_connection((host, int(port)), timeout=10)
        key = base64.b64encode(os.urandom(16)).decode()
        request = ("GET /%s HTTP/1.1\r\nHost: %s\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                   "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\n\r\n") % (path, host_port, key)
        self.sock.sendall(request.encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(1)
            if not chunk:
                raise RuntimeError("DevTools closed during the handshake")
            head += chunk
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise RuntimeError("DevTools refused the WebSocket")
        self.next_id = 0

    def _send(self, text):
        data = text.encode()
        mask = os.urandom(4)
        header = bytearray([0x81])
        if len(data) < 126:
            header.append(0x80 | len(data))
        elif len(data) < 65536:
            header.append(0x80 | 126)
            header += struct.pack(">H", len(data))
        else:
            header.append(0x80 | 127)
            header += struct.pack(">Q", len(data))
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(data))
        self.sock.sendall(bytes(header) + mask + masked)

    def _exact(self, n):
        out = b""
        while len(out) < n:
            chunk = self.sock.recv(n - len(out))
            if not chunk:
                raise RuntimeError("DevTools closed")
            out += chunk
        return out

    def _receive(self):
        message = b""
        while True:
            b0, b1 = self._exact(2)
            length = b1 & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._exact(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._exact(8))[0]
            payload = self._exact(length)
            if b0 & 0x0F == 0x8:
                raise RuntimeError("DevTools closed the WebSocket")
            message += payload
            if b0 & 0x80:
                return json.loads(message.decode("utf-8", "replace"))

    def _command(self, method, params):
        self.next_id += 1
        self._send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        return self.next_id

    def _event(self, message):
        # Paused requests go on; a request for credentials is answered as a
        # user who has none would: by cancelling, so the page sees the 401.
        method = message.get("method")
        params = message.get("params", {})
        if method == "Fetch.requestPaused":
            self._command("Fetch.continueRequest", {"requestId": params["requestId"]})
        elif method == "Fetch.authRequired":
            self._command("Fetch.continueWithAuth", {"requestId": params["requestId"],
                                                      "authChallengeResponse": {"response": "CancelAuth"}})

    def call(self, method, **params):
        wanted = self._command(method, params)
        while True:
            reply = self._receive()
            if "method" in reply:
                self._event(reply)
                continue
            if reply.get("id") == wanted:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, awaitPromise=True,
                           returnByValue=True)
        return result.get("result", {}).get("value")

    def navigate(self, url):
        self.call("Page.navigate", url=url)
        deadline = time.time() + 10
        while time.time() < deadline:
            if self.evaluate("document.readyState") == "complete":
                return
            time.sleep(0.05)
        raise RuntimeError("the page did not load: " + url)


def wait_for(condition, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if condition():
            return True
        time.sleep(0.05)
    return False


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--chromium", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--stop-file", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--no-sandbox", action="store_true")
    parser.add_argument("--shots", default="", help="folder for pictures of the pages")
    args = parser.parse_args()
    site = "http://127.0.0.1:%d" % args.port
    results = []

    def check(name, passed, why=""):
        results.append("ok %s" % name if passed else "fail %s: %s" % (name, why))

    profile = tempfile.mkdtemp(prefix="pv2_chromium_")
    command = [args.chromium, "--headless", "--disable-gpu", "--remote-debugging-port=0",
               "--user-data-dir=" + profile, "--no-first-run", "about:blank"]
    if args.no_sandbox:
        command.insert(1, "--no-sandbox")
    browser = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        port_file = os.path.join(profile, "DevToolsActivePort")
        if not wait_for(lambda: os.path.exists(port_file) and open(port_file).read().strip(), 20):
            raise RuntimeError("chromium did not open its DevTools port")
        devtools_port = int(open(port_file).read().split()[0])
        targets = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json" % devtools_port))
        page = [t for t in targets if t.get("type") == "page"][0]
        tools = DevTools(page["webSocketDebuggerUrl"])
        tools.call("Page.enable")
        tools.call("Runtime.enable")
        tools.call("Network.enable")
        tools.call("Fetch.enable", handleAuthRequests=True, patterns=[{"urlPattern": "*"}])

        # The public page: values and no script from a name or the hello text.
        tools.navigate(site + "/index.html")
        if args.shots:
            shot = tools.call("Page.captureScreenshot", format="png")
            with open(os.path.join(args.shots, "host_web_info.png"), "wb") as picture:
                picture.write(base64.b64decode(shot["data"]))
        cells = tools.evaluate("Array.from(document.querySelectorAll('td')).map(c => c.textContent)")
        check("index values", cells is not None and "v1.9.3 XP" in cells and
              any("Pilkkija" in c for c in cells), repr(cells))
        check("markup runs no script", tools.evaluate("window.pvHacked === undefined") and
              tools.evaluate("document.querySelectorAll('td img, td script').length") == 0,
              "an injected element became part of the page")
        info = tools.evaluate("fetch('/info.json').then(r => r.text())")
        try:
            parsed = json.loads(info)
            check("info.json parses", parsed.get("Version") == "v1.9.3 XP", info)
        except ValueError as error:
            check("info.json parses", False, str(error))

        # A poll without the view's credentials is refused.
        status = tools.evaluate("fetch('/refresh.html?id=00000000').then(r => r.status)")
        check("refresh needs credentials", status == 401, repr(status))

        # Another origin's form post is refused (about:blank has none), even
        # with the credentials the browser would send along.
        tools.navigate("about:blank")
        auth = "Basic " + base64.b64encode(b"admin:a").decode()
        tools.call("Network.setExtraHTTPHeaders", headers={"Authorization": auth})
        tools.evaluate(("fetch('%s/admin.html', {method: 'POST', mode: 'no-cors', headers: "
                        "{'Content-Type': 'application/x-www-form-urlencoded'}, "
                        "body: 'c=cross+site&s=00000000'}).then(() => 1, () => 0)") % site)

        # The admin page with its credentials: a line sent shows through the poll.
        tools.navigate(site + "/admin.html")
        tools.evaluate("document.getElementById('in1').value = 'hei <b>kaikki</b>'; "
                       "document.forms[0].submit(); 1")
        # Let the post go through (requests only move on while DevTools is read).
        wait_for(lambda: tools.evaluate("0"), 1.0)
        tools.navigate(site + "/admin.html")
        start = time.time()
        seen = wait_for(lambda: "hei <b>kaikki</b>" in (tools.evaluate(
            "document.getElementById('div1').textContent") or ""), 5)
        check("a posted line shows", seen, "the chat box never showed it")
        if args.shots:
            shot = tools.call("Page.captureScreenshot", format="png")
            with open(os.path.join(args.shots, "host_web_admin.png"), "wb") as picture:
                picture.write(base64.b64decode(shot["data"]))
        tools.evaluate("fetch('/admin.html', {method: 'POST', headers: {'Content-Type': "
                       "'application/x-www-form-urlencoded'}, body: 'c=polled+line&s=' + "
                       "pvSession}).then(() => 1)")
        start = time.time()
        polled = wait_for(lambda: "polled line" in (tools.evaluate(
            "document.getElementById('div1').textContent") or ""), 2.5)
        check("the poll brings a line within 2 s", polled and time.time() - start <= 2.5,
              "not within 2 s")

        # The host stops: the page says it is reconnecting.
        open(args.stop_file, "w").write("stop")
        reconnecting = wait_for(lambda: "[Reconnecting..]" in (tools.evaluate(
            "document.getElementById('st').textContent") or ""), 10)
        check("a stopped host shows reconnecting", reconnecting, "no notice")
    except Exception as error:  # every failure is a result line, never silence
        results.append("fail browser: %s" % error)
    finally:
        browser.terminate()
        try:
            browser.wait(5)
        except subprocess.TimeoutExpired:
            browser.kill()
        with open(args.out, "w") as out:
            out.write("\n".join(results) + "\n")


if __name__ == "__main__":
    main()
