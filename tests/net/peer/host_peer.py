#!/usr/bin/env python3
"""Game clients for a running host, written apart from the game's own code:
framing, checksum, acknowledgements, the chat scramble, registration, the
challenge and chat. Two clients join from 127.0.0.2 and 127.0.0.3; the
first says a line under a false name, and the second must see it under the
name the first registered with. A frame with a broken checksum and one from
a connection that never registered must not reach anybody.

Usage: host_peer.py <port> <net_constants.h>. Exit status 0 when all held."""
import re
import socket
import struct
import sys
import time

PORT = int(sys.argv[1])
HEADER = open(sys.argv[2]).read()


def constant(name):
    return int(re.search(name + r"\s*=\s*(0x[0-9A-Fa-f]+|\d+)", HEADER).group(1), 0)


MASK1 = constant("NET_CHALLENGE_MASK_1")
MASK2 = constant("NET_CHALLENGE_MASK_2")
MARK = 0x5A000000


def checksum(payload):
    p = bytearray(payload)
    if len(p) % 2:
        p.append(0)
    c = 0
    for i in range(0, len(p), 2):
        c ^= p[i] | p[i + 1] << 8
    return c


def scramble(payload, frame_from):
    step, key = payload[20], payload[21]
    for i in range(frame_from - 4, len(payload) - 4):
        payload[i] ^= key
        key = (key + step) & 0xFF
    return payload


class Client:
    def __init__(self, source):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.sock.bind((source, 0))
        self.sock.connect(("127.0.0.1", PORT))
        self.sock.settimeout(0.05)
        self.buffer = b""
        self.slot = 0
        self.ack = 0
        self.inbox = []

    def send(self, msg_id, body, acked=False, index=None, bad_sum=False):
        p = bytearray(8) + bytearray(body)
        struct.pack_into("<HH", p, 0, msg_id, self.slot if index is None else index)
        if acked:
            self.ack = self.ack % 50 + 1
            p[6] = self.ack
        struct.pack_into("<H", p, 4, checksum(p) ^ (1 if bad_sum else 0))
        self.sock.sendall(struct.pack("<I", MARK | len(p)) + bytes(p))

    def pump(self):
        try:
            data = self.sock.recv(65536)
            if not data:
                raise ConnectionError("host closed the connection")
            self.buffer += data
        except socket.timeout:
            pass
        while len(self.buffer) >= 4:
            word = struct.unpack_from("<I", self.buffer)[0]
            assert word & 0xFF000000 == MARK, hex(word)
            n = word & 0xFFFFFF
            if len(self.buffer) < 4 + n:
                break
            p = self.buffer[4:4 + n]
            self.buffer = self.buffer[4 + n:]
            stored = struct.unpack_from("<H", p, 4)[0]
            q = bytearray(p)
            q[4] = q[5] = 0
            assert checksum(q) == stored, "host frame with a wrong checksum"
            msg_id = struct.unpack_from("<H", p, 0)[0]
            if p[6] and msg_id != 1:
                self.send(1, struct.pack("<I", p[6]))
            self.inbox.append((msg_id, bytes(p)))

    def wait(self, msg_id, seconds=5):
        end = time.time() + seconds
        while time.time() < end:
            self.pump()
            for i, (mid, p) in enumerate(self.inbox):
                if mid == msg_id:
                    del self.inbox[i]
                    return p
        raise TimeoutError("no message %d" % msg_id)

    def register(self, name):
        # Body offsets are frame offsets less 12.
        body = bytearray(284)
        struct.pack_into("<III", body, 0, 0, 53, 0)
        body[12:12 + len(name)] = name.encode()
        struct.pack_into("<II", body, 172, 0xBEEF, 0)
        body[262:262 + 9] = b"v1.9.3 XP"
        self.send(12, body)
        answer = self.wait(13)
        result, slot = struct.unpack_from("<IH", answer, 8)
        assert result == 0, "registration refused: %d" % result
        self.slot = slot
        challenge = self.wait(21)
        a, b = struct.unpack_from("<II", challenge, 8)
        reply = bytearray(56)
        reply[0:9] = b"v1.9.3 XP"
        struct.pack_into("<IIiii", reply, 20, b ^ (a >> 3) ^ MASK1,
                         (a ^ (b << 2) ^ MASK2) & 0xFFFFFFFF, 5, 0, 0)
        self.send(22, reply)
        self.wait(58)

    def chat(self, name, text):
        name, text = name.encode("latin-1"), text.encode("latin-1")
        p = bytearray(8 + 20 + len(name) + 1 + len(text) + 1 + 4)
        struct.pack_into("<IiI", p, 8, self.slot, -1, 0)
        p[20], p[21] = 17, 101
        struct.pack_into("<HH", p, 22, 28, 28 + len(name) + 1)
        p[28:28 + len(name)] = name
        p[29 + len(name):29 + len(name) + len(text)] = text
        scramble(p, 32)
        self.send(16, p[8:])

    def lines(self):
        out = []
        for mid, p in [m for m in self.inbox if m[0] == 16]:
            q = scramble(bytearray(p), 32)
            q[-1] = 0
            name_at, text_at = struct.unpack_from("<HH", q, 22)
            name = q[name_at:q.index(0, name_at)].decode("latin-1")
            text = q[text_at:q.index(0, text_at)].decode("latin-1")
            out.append((name, text))
        self.inbox = [m for m in self.inbox if m[0] != 16]
        return out


def main():
    a = Client("127.0.0.2")
    a.register("PyAhven")
    b = Client("127.0.0.3")
    b.register("PyKiiski")
    stranger = Client("127.0.0.4")

    stranger.chat("Stranger", "never registered")
    a.send(16, b"\0" * 30, bad_sum=True)
    a.chat("PyKiiski", "said by Ahven")
    end = time.time() + 5
    seen = []
    while time.time() < end and ("PyAhven", "said by Ahven") not in seen:
        b.pump()
        seen += b.lines()
    assert ("PyAhven", "said by Ahven") in seen, seen
    assert all(text != "never registered" for _, text in seen), seen
    assert all(name != "PyKiiski" for name, _ in seen), seen
    # The stranger's connection stays open a while, so that a host on a busy
    # machine reads its frame before the connection goes.
    time.sleep(1.5)
    print("host peer: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
