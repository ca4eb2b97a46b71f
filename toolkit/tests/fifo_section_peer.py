#!/usr/bin/python3
"""A second process for the shared RAM and FIFO tests, written apart from
the toolkit's own code.

fifo_section_peer.py NAME

Asks whoever serves the section NAME for its descriptor (the abstract
socket "L_" + NAME, full 110-byte address, request NAME + NUL, reply one
byte with the descriptor attached), maps the memory file, then answers
each line "OFFSET SIZE CRC" on standard input with "ok" when the CRC-32 of
those bytes is CRC, or "bad ..." saying what it found.
"""
import mmap
import os
import socket
import sys
import zlib


def receive_descriptor(name: str) -> int:
    system_name = ("L_" + name).encode()
    path = (b"\0" + system_name).ljust(108, b"\0")
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        s.settimeout(20)
        s.connect(path)
        s.sendall(system_name + b"\0")
        message, fds, _, _ = socket.recv_fds(s, 16, 4)
    if message != b"A" or len(fds) != 1:
        for fd in fds:
            os.close(fd)
        raise SystemExit(f"no descriptor for {name}: {message!r}, {len(fds)} fds")
    return fds[0]


def main():
    fd = receive_descriptor(sys.argv[1])
    size = os.fstat(fd).st_size
    view = mmap.mmap(fd, size, mmap.MAP_SHARED, mmap.PROT_READ)
    os.close(fd)
    for line in sys.stdin:
        offset, length, crc = (int(field) for field in line.split())
        if offset > size or length > size - offset:
            answer = f"bad range {offset}+{length} of {size}"
        else:
            found = zlib.crc32(view[offset:offset + length])
            answer = "ok" if found == crc else f"bad crc {found:#010x}"
        print(answer, flush=True)


if __name__ == "__main__":
    main()
