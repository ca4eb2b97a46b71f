"""A raw client of the property protocol: one CBOR datagram per request.

usage: prop_call.py PORT [BIND_ADDRESS]
Reads one JSON command per line from standard input and prints one JSON
line per command:
  {"request": {...}}      sends the object as CBOR (cbor2, not the tools' codec)
  {"raw": "hex"}          sends the bytes as they are
  "wait" (seconds, 2 by default) bounds the wait for the answer.
The reply line holds "hex" and "answer" (decoded), or "answer": null when
nothing came within the wait.
"""
import json
import socket
import sys

import cbor2


def main():
    port = int(sys.argv[1])
    bind = sys.argv[2] if len(sys.argv) > 2 else "127.0.0.1"
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind((bind, 0))
    for line in sys.stdin:
        line = line.strip()
        if not line:
            continue
        command = json.loads(line)
        if "raw" in command:
            data = bytes.fromhex(command["raw"])
        else:
            data = cbor2.dumps(command["request"])
        sock.sendto(data, ("127.0.0.1" if bind.startswith("127.") else bind, port))
        sock.settimeout(command.get("wait", 2.0))
        try:
            answer = sock.recv(65536)
        except (socket.timeout, ConnectionRefusedError):
            print(json.dumps({"answer": None}), flush=True)
            continue
        print(json.dumps({"hex": answer.hex(), "answer": cbor2.loads(answer)}), flush=True)


if __name__ == "__main__":
    main()
