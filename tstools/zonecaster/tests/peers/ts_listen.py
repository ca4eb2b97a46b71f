"""Receives the generator's datagrams on a UDP port and prints one JSON line each.

usage: ts_listen.py PORT COUNT TIMEOUT [rtp]
Binds 127.0.0.1:PORT, prints "ready", then for each datagram its arrival
time, length, bytes and decoded packet (and RTP header with "rtp"); ends
after COUNT datagrams or TIMEOUT seconds.
"""
import json
import socket
import sys
import time

import zonepacket


def main():
    port, count, timeout = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
    rtp = len(sys.argv) > 4 and sys.argv[4] == "rtp"
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("127.0.0.1", port))
    print("ready", flush=True)
    end = time.monotonic() + timeout
    got = 0
    while got < count:
        left = end - time.monotonic()
        if left <= 0:
            break
        sock.settimeout(left)
        try:
            data = sock.recv(65536)
        except socket.timeout:
            break
        line = {"t": time.monotonic(), "len": len(data), "hex": data.hex()}
        payload = data
        if rtp and len(data) >= 12:
            line["rtp"] = {
                "b0": data[0], "b1": data[1],
                "seq": int.from_bytes(data[2:4], "big"),
                "ts": int.from_bytes(data[4:8], "big"),
                "ssrc": int.from_bytes(data[8:12], "big"),
            }
            payload = data[12:]
        line["packet"] = zonepacket.decode(payload)
        print(json.dumps(line), flush=True)
        got += 1


if __name__ == "__main__":
    main()
