#!/usr/bin/env python3
"""A small peer of the game protocol, written apart from the game's own code:
it reads the REGISTER_REQ and CHALLENGE_RESP fixtures the game's writers must
reproduce byte for byte, and checks every field against the protocol's layout
(offsets from the frame start; the payload starts at frame offset 4)."""
import hashlib
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def constants(path):
    text = open(path).read()
    values = {}
    for name in ("NET_TEAM_PASSWORD_MASK", "NET_CHALLENGE_MASK_1", "NET_CHALLENGE_MASK_2"):
        m = re.search(name + r"\s*=\s*(0x[0-9A-Fa-f]+)", text)
        values[name] = int(m.group(1), 16)
    return values


def at(frame_offset):
    return frame_offset - 4


def text(payload, frame_offset, size):
    raw = payload[at(frame_offset):at(frame_offset) + size]
    assert 0 in raw, "fixed text field without its zero"
    return raw[:raw.index(0)].decode("latin-1")


def checksum_ok(payload):
    p = bytearray(payload)
    stored = p[4] | p[5] << 8
    p[4] = p[5] = 0
    if len(p) % 2:
        p.append(0)
    c = 0
    for i in range(0, len(p), 2):
        c ^= p[i] | p[i + 1] << 8
    return c == stored


def u32(payload, frame_offset):
    return struct.unpack_from("<I", payload, at(frame_offset))[0]


def i32(payload, frame_offset):
    return struct.unpack_from("<i", payload, at(frame_offset))[0]


def read_register(payload, k):
    assert len(payload) == 292, len(payload)
    assert struct.unpack_from("<H", payload, 0)[0] == 12
    assert struct.unpack_from("<H", payload, 2)[0] == 0, "a new client has no slot"
    assert payload[6] == 0 and payload[7] == 0, "not acknowledged"
    assert checksum_ok(payload)
    assert u32(payload, 12) == 0x01020304
    assert u32(payload, 16) == 53
    assert u32(payload, 20) == 1
    assert text(payload, 24, 50) == "Matti"
    assert text(payload, 74, 20) == "salasana"
    assert text(payload, 94, 50) == "Ahvenet"
    field = bytearray(payload[at(144):at(144) + 20])
    for i, b in enumerate(field):
        if b == 0:
            break
        if b != k["NET_TEAM_PASSWORD_MASK"]:
            field[i] = b ^ k["NET_TEAM_PASSWORD_MASK"]
    assert field[:field.index(0)] == b"ka\\la"
    assert text(payload, 164, 20) == "FIN"
    assert u32(payload, 184) == 0xDEADBEEF
    assert u32(payload, 188) == (192 << 24 | 168 << 16 | 1 << 8 | 20)
    assert text(payload, 192, 41) == hashlib.sha1(b"matti@example.org").hexdigest()
    assert text(payload, 233, 41) == hashlib.sha1(b"piecesecond").hexdigest()
    assert text(payload, 274, 20) == "v1.9.3 XP"
    assert u32(payload, 290) == 0


def read_challenge(payload, k):
    n = len(payload)
    lakes = u32(payload, 60)
    assert n == 64 * (lakes + 1), (n, lakes)
    assert struct.unpack_from("<H", payload, 0)[0] == 22
    assert checksum_ok(payload)
    assert text(payload, 12, 20) == "v1.9.3 XP"
    word_a, word_b = 0x12345678, 0x9ABCDEF0
    assert u32(payload, 32) == word_b ^ (word_a >> 3) ^ k["NET_CHALLENGE_MASK_1"]
    assert u32(payload, 36) == word_a ^ ((word_b << 2) & 0xFFFFFFFF) ^ k["NET_CHALLENGE_MASK_2"]
    assert (i32(payload, 40), i32(payload, 44), i32(payload, 48)) == (7, 2, 1)
    assert u32(payload, 52) == 0 and u32(payload, 56) == 0
    names = []
    for i in range(lakes):
        entry = 64 + 64 * i
        names.append((text(payload, entry, 56),
                      struct.unpack_from("<d", payload, at(entry + 56))[0]))
    assert names == [("Haapolahti", 1.6), ("Kotijarvi", 1.25)], names


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else HERE
    k = constants(os.path.join(folder, "..", "..", "..", "src", "net", "net_constants.h"))
    read_register(open(os.path.join(folder, "register_req.bin"), "rb").read(), k)
    read_challenge(open(os.path.join(folder, "challenge_resp.bin"), "rb").read(), k)
    print("fixtures read")


if __name__ == "__main__":
    main()
