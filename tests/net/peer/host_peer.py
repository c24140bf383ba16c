#!/usr/bin/env python3
"""Game clients for a running host, written apart from the game's own code:
framing, checksum, acknowledgements, the chat scramble, registration, the
challenge and chat. Two clients join from 127.0.0.2 and 127.0.0.3; the
first says a line under a false name, and the second must see it under the
name the first registered with. A frame with a broken checksum and one from
a connection that never registered must not reach anybody.

With --competition <knowledge.json> the two play a whole competition on an
automatic host instead: see competition() below.

Usage: host_peer.py <port> <net_constants.h> [--competition <knowledge.json>].
Exit status 0 when all held."""
import base64
import http.client
import json
import re
import socket
import struct
import sys
import time
import urllib.parse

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

    def register(self, name, lakes=(), digests=None):
        # Body offsets are frame offsets less 12. A signed-in player's client
        # marks the request online and gives its account's two digests.
        body = bytearray(284)
        struct.pack_into("<III", body, 0, 0, 53, 1 if digests else 0)
        body[12:12 + len(name)] = name.encode()
        if digests:
            body[180:180 + 40] = digests[0].encode("ascii")
            body[221:221 + 40] = digests[1].encode("ascii")
        struct.pack_into("<II", body, 172, 0xBEEF, 0)
        body[262:262 + 9] = b"v1.9.3 XP"
        self.send(12, body)
        answer = self.wait(13)
        result, slot = struct.unpack_from("<IH", answer, 8)
        assert result == 0, "registration refused: %d" % result
        self.slot = slot
        challenge = self.wait(21)
        a, b = struct.unpack_from("<II", challenge, 8)
        reply = bytearray(56 + 64 * len(lakes))
        reply[0:9] = b"v1.9.3 XP"
        struct.pack_into("<IIiii", reply, 20, b ^ (a >> 3) ^ MASK1,
                         (a ^ (b << 2) ^ MASK2) & 0xFFFFFFFF, 5, 0, 0)
        struct.pack_into("<I", reply, 48, len(lakes))
        for i, (lake, version) in enumerate(lakes):
            at = 52 + 64 * i
            reply[at:at + len(lake)] = lake
            struct.pack_into("<d", reply, at + 56, version)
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


# ---- a whole competition ----

BEGIN = time.time()


def say(text):
    print("%5.1f %s" % (time.time() - BEGIN, text), flush=True)


def pump_all(clients, seconds, done=lambda: False):
    """Reads for all clients until done() or the time is up; answers the
    host's pings on the way."""
    end = time.time() + seconds
    while True:
        for c in clients:
            c.pump()
            for mid, p in [m for m in c.inbox if m[0] == 10]:
                stamp = struct.unpack_from("<I", p, 8)[0]
                own = int(time.monotonic() * 1000) & 0xFFFFFFFF
                c.send(11, struct.pack("<II", stamp, own))
            c.inbox = [m for m in c.inbox if m[0] != 10]
        if done():
            return True
        if time.time() >= end:
            return False


def take(client, msg_id):
    for i, (mid, p) in enumerate(client.inbox):
        if mid == msg_id:
            del client.inbox[i]
            return p
    return None


def wait_both(clients, msg_id, seconds, what):
    got = {}

    def done():
        for c in clients:
            if c not in got:
                p = take(c, msg_id)
                if p is not None:
                    got[c] = p
        return len(got) == len(clients)

    if not pump_all(clients, seconds, done):
        for c in clients:
            say("received: %s" % sorted(set(mid for mid, _ in c.inbox)))
            say("chat: %s" % c.lines())
        raise AssertionError("no %s (message %d)" % (what, msg_id))
    return [got[c] for c in clients]


def human_records(p):
    """(index, x, y) of each human record of SET_INIT_POSITIONS_REQ."""
    objects, humans = struct.unpack_from("<ii", p, 8)
    at = 20 + 28 * objects
    out = []
    for _ in range(humans):
        length = struct.unpack_from("<H", p, at)[0]
        index, x, y = struct.unpack_from("<iii", p, at + 8)
        out.append((index, x, y))
        at += length
    return out


def player_name_at(game_info, name):
    """Where the named player's name stands in the cup of GAME_INFO_MSG: a
    16-bit size (letters + 3), the letters and a zero."""
    text = name.encode("latin-1")
    at = game_info.find(struct.pack("<H", len(text) + 3) + text + b"\0", 16)
    assert at >= 0, "%s is not a player of the cup" % name
    return at


def participant_order(game_info, names):
    """The names in the order the cup lists its players; the host makes the
    humans in that order."""
    return sorted(names, key=lambda n: player_name_at(game_info, n))


def cup_player_lures(game_info, name):
    """The 48 lure flags of the named player: in its compact player record
    three 16-bit words of lure bits, ten 16-bit bait amounts, five bytes of
    rods, augers, clothes and voice and the 32-bit id come before the name."""
    at = player_name_at(game_info, name)
    words = struct.unpack_from("<HHH", game_info, at - 4 - 5 - 20 - 6)
    return [bool(words[i // 16] >> (i % 16) & 1) for i in range(48)]


def bite_request(client, human, lure, line, depth):
    body = struct.pack("<ibbxxiiiibbbbbbbx", human, lure // 16, lure % 16, 0, 0, 3, depth, 0,
                       line, 10, 0, 0, 0, 0)
    client.send(33, body)


def web(port, method, path, user, password, body=None):
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=10)
    headers = {"Host": "127.0.0.1:%d" % port}
    if user:
        token = base64.b64encode(("%s:%s" % (user, password)).encode("latin-1"))
        headers["Authorization"] = "Basic " + token.decode()
    if body is not None:
        headers["Content-Type"] = "application/x-www-form-urlencoded"
    conn.request(method, path, body=body, headers=headers)
    reply = conn.getresponse()
    data = reply.read()
    conn.close()
    return reply.status, data


def competition(path):
    """Two players on an automatic host: both are selected, the countdown
    runs, the host resets the game; both load to 100 %, answer the start
    positions and get the start. A walks towards fish and chats under a
    false name; B sees the walk under A's human and the line under A's
    registered name, and A gets neither back. A asks for bites where the
    fish are until one that scores and can be kept is granted, reports it,
    and then reports it again (the host must refuse the replay). A walks
    back to the start area, the web administrator posts "/stop", the
    competition ends for both and A's own game ends on the start area; the
    results are fetched from the web site with the PIN. The test around
    this script reads the host's side: its log, results and files."""
    know = json.load(open(path))
    lakes = [(name.encode("latin-1"), version) for name, version in know["lakes"]]
    accounts = know.get("accounts", {})
    a = Client("127.0.0.2")
    a.register("PyAhven", lakes, accounts.get("PyAhven"))
    b = Client("127.0.0.3")
    b.register("PyKiiski", lakes, accounts.get("PyKiiski"))
    both = [a, b]
    say("registered with %d lakes" % len(lakes))

    wait_both(both, 24, 60, "reset")
    say("reset")
    print("EVENT reset %.3f" % time.time(), flush=True)
    for c in both:
        c.send(25, struct.pack("<I", 100), acked=True)
    positions = wait_both(both, 26, 60, "start positions")
    assert positions[0][8:] == positions[1][8:], "the players got different start positions"
    humans = human_records(positions[0])
    for c in both:
        c.send(27, b"", acked=True)
    wait_both(both, 28, 60, "game start")
    say("started with %d humans" % len(humans))

    # The cup of the last game information names the players in order.
    infos = [p for mid, p in a.inbox if mid == 23 and len(p) > 20]
    assert infos, "no game information with a cup"
    game_info = infos[-1]
    order = participant_order(game_info, ["Host", "PyAhven", "PyKiiski"])
    own = order.index("PyAhven")
    assert own < len(humans), (order, humans)
    index, x, y = humans[own]

    # Towards the spot where the lure is liked best.
    spot = max(know["spots"], key=lambda s: max(l[2] for l in s["lures"]))
    say("walking from %d,%d to %d,%d" % (x, y, spot["x"], spot["y"]))
    walk = bytearray(28)
    struct.pack_into("<iiii", walk, 0, index, -1, 0, 2)
    walk += struct.pack("<iiii", x, y, spot["x"], spot["y"]) + bytes(4)
    a.send(31, walk)
    a.chat("PyKiiski", "hello from the ice")
    seen_walk, seen_line = [], []

    def b_saw():
        w = take(b, 31)
        if w is not None:
            seen_walk.append(w)
        seen_line.extend(b.lines())
        return any(struct.unpack_from("<i", p, 8)[0] == index for p in seen_walk) and \
            ("PyAhven", "hello from the ice") in seen_line

    assert pump_all(both, 10, b_saw), (len(seen_walk), seen_line)
    assert ("PyKiiski", "hello from the ice") not in seen_line, seen_line
    relayed = [p for p in seen_walk if struct.unpack_from("<i", p, 8)[0] == index][0]
    k = struct.unpack_from("<i", relayed, 20)[0]
    assert struct.unpack_from("<ii", relayed, 36 + 8 * (k - 1)) == (spot["x"], spot["y"])
    assert all(struct.unpack_from("<i", p, 8)[0] != index for mid, p in a.inbox if mid == 31), \
        "the walker got its own walk back"
    say("walk and chat relayed")

    # The lures this player has: its cup player in the game information.
    allowed = cup_player_lures(game_info, "PyAhven")
    choices = sorted(((l[2], l[0], l[1]) for l in spot["lures"] if allowed[l[0]]), reverse=True)
    assert choices, "no lure of the spot is allowed"
    curves = know["curves"]
    caught = None
    end = time.time() + 50
    asked = 0
    while caught is None and time.time() < end:
        _, lure, line = choices[asked % min(3, len(choices))]
        bite_request(a, index, lure, line, spot["depth"])
        asked += 1
        pump_all(both, 1.0)
        while True:
            p = take(a, 34)
            if p is None:
                break
            bite, outcome, species = struct.unpack_from("<iIh", p, 8)
            curve, _, threshold, start, divisor = struct.unpack_from("<hhhHH", p, 32)
            pulls = curves[curve] if 0 <= curve < len(curves) else []
            best = max(range(len(pulls)), key=lambda s: pulls[s]) if pulls else -1
            weight = struct.unpack_from("<i", p, 20)[0] - (threshold & 0xFFFF)
            say("bite %d: species %d, %d g, outcome %d, curve %d, threshold %d"
                % (bite, species, weight, outcome, curve, threshold))
            # Only a fish that scores in this competition is worth reporting.
            # The host keeps it when it is landed without a landing outcome
            # (0), or, for the outcomes that strike only on landing (3 and
            # 4), when it is lost in a fight mode that keeps the fish (0, 1).
            fight_mode = struct.unpack_from("<h", p, 42)[0]
            landed = 1 if outcome == 0 else 0 if outcome in (3, 4) and fight_mode in (0, 1) \
                else None
            if landed is not None and species in know["scoring"] and best >= 0 and \
                    pulls[best] >= threshold and divisor > 0:
                caught = (bite, (best + start) * divisor, weight, landed)
                break
    assert caught is not None, "no bite worth reporting in %d requests" % asked
    catch = struct.pack("<iiiI", index, caught[0], caught[1], caught[3])
    a.send(35, catch, acked=True)
    pump_all(both, 1.0)
    a.send(35, catch, acked=True)
    pump_all(both, 1.0)
    say("catch of %d g reported twice" % caught[2])
    print("EVENT caught %d" % caught[2], flush=True)

    # Back to the start area before the end: only there the catch counts.
    # People walk 0.34 lake units a millisecond; the host's copy of the
    # walker is given the time with some to spare.
    back = bytearray(28)
    struct.pack_into("<iiii", back, 0, index, -1, 0, 2)
    back += struct.pack("<iiii", spot["x"], spot["y"], x, y) + bytes(4)
    a.send(31, back, acked=True)
    distance = ((spot["x"] - x) ** 2 + (spot["y"] - y) ** 2) ** 0.5
    pump_all(both, distance / 340.0 * 1.2 + 2.0)
    say("back on the start area")

    # The web administrator stops the competition.
    status, page = web(PORT, "GET", "/admin.html", "admin", know["admin"])
    assert status == 200, status
    session = re.search(rb"var pvSession='([0-9a-f]{8})'", page)
    assert session, page[:400]
    form = urllib.parse.urlencode({"c": "/stop", "s": session.group(1).decode()})
    status, _ = web(PORT, "POST", "/admin.html", "admin", know["admin"], form)
    assert status in (302, 303), status
    say("stop posted")

    def ended():
        return all(any(mid == 40 and struct.unpack_from("<i", p, 8)[0] == -1
                       for mid, p in c.inbox) for c in both)

    assert pump_all(both, 40, ended), "the competition did not end for both"
    # On the start area at the end: the host ended A's own game.
    assert any(mid == 54 for mid, _ in a.inbox), "no end of the own game for A"
    say("competition ended")

    # The result logs are the PIN holder's only.
    status, refused = web(PORT, "GET", "/results.json", None, None)
    assert refused == b"Incorrect result log pin code.", refused[:200]
    results = b""
    deadline = time.time() + 30
    while time.time() < deadline and b"PyAhven" not in results:
        status, results = web(PORT, "GET", "/results.json?pin=" + know["pin"], None, None)
        pump_all(both, 0.5)
    open(know["results"], "wb").write(results)
    if accounts:
        records_answers(both, ["PyAhven", "PyKiiski"])
    for c in both:
        c.sock.close()
    print("host peer: competition ok")
    return 0


def records_answers(clients, names):
    """Signed-in players: each gets its own answer of the records service
    in NET_RECORDS_IMPROVEMENTS_MSG (value and scale -1 mark the block after
    the progress reports): its status and the fish it improved."""
    got = {}

    def done():
        for c in clients:
            for mid, p in c.inbox:
                if mid == 56 and len(p) >= 36 and struct.unpack_from("<hh", p, 8) == (-1, -1):
                    got.setdefault(c, p)
        return len(got) == len(clients)

    assert pump_all(clients, 40, done), "no records answer for %d players" % (len(clients) - len(got))
    for c, name in zip(clients, names):
        p = got[c]
        size, version, status, fish, totals, ranks = struct.unpack_from("<IIHHHH", p, 12)
        assert version == 0 and 12 + size <= len(p), (size, version, len(p))
        weights = []
        for n in range(fish):
            # scope, area and species bytes, then old and new value, old and new rank.
            weights.append(struct.unpack_from("<i", p, 12 + 24 + 19 * n + 3 + 4)[0])
        print("EVENT records_%s %d %s" % (name, status, ",".join(str(w) for w in weights)),
              flush=True)
        progress = [struct.unpack_from("<hh", q, 8) for mid, q in c.inbox if mid == 56]
        say("%s: records status %d, fish %s, progress %s" % (name, status, weights, progress))


def main():
    if len(sys.argv) > 4 and sys.argv[3] == "--competition":
        return competition(sys.argv[4])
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
