#!/usr/bin/python3
# Writes more seeds of tsutil_tphead_fuzz into tphead/: one 188-byte packet
# per way the header parser can end, each followed by a few builder
# operations (pairs of opcode and operand bytes, as the target reads them).
import os

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tphead")


def packet(pid=0x100, afc=1, af=None, sync=0x47):
    head = bytes([sync, 0x40 | pid >> 8, pid & 0xFF, afc << 4 | 7])
    body = b"" if af is None else bytes([len(af)]) + af
    return (head + body + b"\xAA" * 188)[:188]


ops = bytes([0, 0, 1, 0x42, 2, 8]) + b"payload!" + bytes([5, 3, 6, 0, 7, 0, 8, 1, 9, 0, 10, 0, 4, 20, 3, 9, 200])
seeds = {
    "bad_sync": packet(sync=0x48),
    "reserved_control": packet(afc=0),
    "empty_adaptation": packet(afc=3, af=b""),
    "adaptation_only_short": packet(afc=2, af=b"\x00" * 10),
    "adaptation_too_long": packet(afc=3, af=b"\x00" * 184),
    "pcr_without_room": packet(afc=3, af=b"\x10\x00\x00\x00"),
    "all_flags": packet(afc=3, af=b"\xFF" + b"\x12\x34\x56\x78\xFE\xFF" + b"\x00" * 20),
}
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data + ops)
