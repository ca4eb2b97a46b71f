"""Sends the property server datagrams it must not answer, each chased by a $ping.

usage: prop_abuse.py PORT SEED
Prints one JSON line per case: its name and whether the first datagram to
come back was exactly the answer to the ping that followed it. A server
that answered the bad datagram, or stopped answering, fails the case.
"""
import json
import random
import socket
import sys

import cbor2


def ping(seqnb):
    return cbor2.dumps({"function": "$ping", "seqnb": seqnb})


def ping_answer(seqnb):
    return cbor2.dumps({"seqnb": seqnb})


def text(n):
    """The CBOR head of a text string of n bytes."""
    if n < 24:
        return bytes([0x60 | n])
    if n < 256:
        return bytes([0x78, n])
    if n < 65536:
        return bytes([0x79]) + n.to_bytes(2, "big")
    return bytes([0x7A]) + n.to_bytes(4, "big")


def exactly(size):
    """A valid $ping request whose encoding is exactly `size` bytes."""
    for pad in range(size, 0, -1):
        data = cbor2.dumps({"function": "$ping", "seqnb": 99, "pad": "x" * pad})
        if len(data) == size:
            return data
    raise ValueError(size)


def cases(rng):
    yield "empty", b""
    for i in range(40):
        n = rng.choice([1, 2, 3, 7, 64, 4095, 4096]) if i < 14 else rng.randint(1, 4096)
        yield "random%d" % i, bytes(rng.getrandbits(8) for _ in range(n))
    yield "array", cbor2.dumps(["$ping", 1])
    yield "text", cbor2.dumps("$ping")
    yield "number", cbor2.dumps(12)
    yield "no function", cbor2.dumps({"seqnb": 1})
    yield "numeric function", cbor2.dumps({"function": 5, "seqnb": 1})
    yield "tag", cbor2.dumps(cbor2.CBORTag(55799, {"function": "$ping", "seqnb": 1}))
    yield "tag inside", cbor2.dumps({"function": "$ping", "seqnb": cbor2.CBORTag(2, b"\x01")})
    yield "trailing byte", cbor2.dumps({"function": "$ping", "seqnb": 1}) + b"\x00"
    # {"function": "$p\xff\xfe", "seqnb": 1} with a text string that is not UTF-8
    yield "bad utf-8 value", (b"\xa2" + text(8) + b"function" + text(4) + b"$p\xff\xfe"
                              + text(5) + b"seqnb" + b"\x01")
    yield "bad utf-8 key", (b"\xa3" + text(8) + b"function" + text(5) + b"$ping"
                            + text(5) + b"seqnb" + b"\x01" + text(2) + b"\xc3\x28" + b"\x00")
    yield "deep nesting", b"\x81" * 4095 + b"\x00"
    yield "deep maps", b"\xa1\x61a" * 1300 + b"\x00"
    yield "huge string", b"\xa1" + b"\x7b" + (1 << 62).to_bytes(8, "big") + b"x"
    yield "huge array", b"\x9b" + (1 << 62).to_bytes(8, "big") + b"\x00"
    yield "huge map", b"\xbb" + (1 << 62).to_bytes(8, "big")
    yield "indefinite unterminated", b"\xbf" + text(8) + b"function" + text(5) + b"$ping"
    # The first 4096 bytes are a whole, valid request: only a receiver that
    # notices the cut can tell.
    yield "oversize", exactly(4096) + b"\x00" * 904


def main():
    port, seed = int(sys.argv[1]), int(sys.argv[2])
    rng = random.Random(seed)
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("127.0.0.1", 0))
    sock.connect(("127.0.0.1", port))
    seqnb = 0
    for name, data in cases(rng):
        seqnb = (seqnb + 1) % 256
        sock.send(data)
        sock.send(ping(seqnb))
        sock.settimeout(10.0)
        try:
            got = sock.recv(65536)
        except socket.timeout:
            got = None
        print(json.dumps({"case": name, "ok": got == ping_answer(seqnb),
                          "got": got.hex() if got is not None else None}), flush=True)

    # A flood: the server may drop what its socket cannot hold, but must
    # come out of it answering.
    for i in range(10000):
        sock.send(bytes(rng.getrandbits(8) for _ in range(rng.randint(1, 64))))
    sock.settimeout(1.0)
    answered = None
    for attempt in range(30):
        sock.send(ping(200))
        try:
            while True:
                got = sock.recv(65536)
                if got == ping_answer(200):
                    answered = attempt
                    break
        except socket.timeout:
            pass
        if answered is not None:
            break
    print(json.dumps({"case": "flood", "ok": answered is not None, "got": None}), flush=True)


if __name__ == "__main__":
    main()
