#!/usr/bin/python3
"""A second, independent implementation of the section hand-over, for tests.

client SYSNAME [options]  connect to the 110-byte abstract address of
                          SYSNAME, ask for it, report what came back as JSON
server SYSNAME SIZE       serve a memfd of SIZE pattern bytes under SYSNAME;
                          --reply picks a faulty answer instead
"""
import argparse
import json
import mmap
import os
import socket
import sys
import time

SUN_PATH = 108


def address(sysname: bytes) -> bytes:
    # A full sun_path: leading zero, the name, zero padding. Python passes
    # 2 + len(path) as the address length, so this gives exactly 110.
    path = b"\0" + sysname
    assert len(path) < SUN_PATH
    return path.ljust(SUN_PATH, b"\0")


def pattern(size: int) -> bytes:
    return bytes(((i % 251) ^ (i >> 12) ^ (i >> 20)) & 0xFF for i in range(size))


def drop_to(uid: int):
    os.setgroups([])
    os.setgid(uid)
    os.setuid(uid)


def client(args):
    sysname = args.sysname.encode()
    report = {"connected": False, "data": "", "cmsgs": [], "fds": 0}
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.settimeout(args.timeout)
    try:
        s.connect(address(sysname))
    except OSError as e:
        report["error"] = e.strerror
        print(json.dumps(report))
        return
    report["connected"] = True
    start = time.monotonic()
    try:
        if args.silent:
            print("connected", file=sys.stderr, flush=True)
        elif args.request_padding:
            s.sendall(sysname + b"x" * args.request_padding + b"\0")
        else:
            s.sendall((args.ask.encode() if args.ask else sysname) + b"\0")
    except OSError as e:
        report["send_error"] = e.strerror
    try:
        data, ancdata, flags, _ = s.recvmsg(16, socket.CMSG_SPACE(16 * 4))
    except OSError as e:
        report["recv_error"] = e.strerror
        data, ancdata, flags = b"", [], 0
    report["closed_after"] = time.monotonic() - start
    report["data"] = data.hex()
    report["ctrunc"] = bool(flags & socket.MSG_CTRUNC)
    fds = []
    for level, kind, payload in ancdata:
        report["cmsgs"].append([level, kind, socket.CMSG_LEN(len(payload))])
        if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
            fds += [int.from_bytes(payload[i:i + 4], sys.byteorder) for i in range(0, len(payload), 4)]
    report["fds"] = len(fds)
    if len(fds) == 1:
        fd = fds[0]
        size = os.fstat(fd).st_size
        report["st_size"] = size
        if size > 0:
            with mmap.mmap(fd, size, mmap.MAP_SHARED, mmap.PROT_READ) as view:
                report["pattern_ok"] = view[:] == pattern(size)
        try:
            os.ftruncate(fd, max(size - 4096, 0))
            report["shrink"] = "allowed"
        except PermissionError:
            report["shrink"] = "refused"
    for fd in fds:
        os.close(fd)
    print(json.dumps(report))


def server(args):
    sysname = args.sysname.encode()
    fd = os.memfd_create(args.sysname, os.MFD_CLOEXEC)
    os.write(fd, pattern(args.size))
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.bind(address(sysname))
    s.listen(8)
    print("ready", flush=True)
    for _ in range(args.count):
        conn, _ = s.accept()
        with conn:
            conn.settimeout(60)
            request = conn.recv(1024)
            if request != sysname + b"\0":
                continue
            if args.reply == "one":
                socket.send_fds(conn, [b"A"], [fd])
            elif args.reply == "two-fds":
                socket.send_fds(conn, [b"A"], [fd, fd])
            elif args.reply == "no-fd":
                conn.sendall(b"A")
            elif args.reply == "silent":
                # Hold the connection until the client gives up on it.
                try:
                    conn.recv(1)
                except OSError:
                    pass
                print("client left", flush=True)
    print("served", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--uid", type=int, help="switch to this uid and gid first")
    sub = parser.add_subparsers(dest="mode", required=True)
    c = sub.add_parser("client")
    c.add_argument("sysname")
    c.add_argument("--ask", help="request this name instead of SYSNAME")
    c.add_argument("--request-padding", type=int, default=0,
                   help="append this many bytes to the name before its NUL")
    c.add_argument("--silent", action="store_true", help="send nothing, wait for the close")
    c.add_argument("--timeout", type=float, default=20)
    srv = sub.add_parser("server")
    srv.add_argument("sysname")
    srv.add_argument("size", type=int)
    srv.add_argument("--count", type=int, default=1)
    srv.add_argument("--reply", choices=["one", "two-fds", "no-fd", "silent"], default="one",
                     help="what a request for SYSNAME gets back")
    args = parser.parse_args()
    if args.uid is not None:
        drop_to(args.uid)
    client(args) if args.mode == "client" else server(args)


if __name__ == "__main__":
    main()
