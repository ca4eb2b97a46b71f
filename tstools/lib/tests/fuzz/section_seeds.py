#!/usr/bin/python3
# Writes more seeds of tsutil_section_fuzz into section/: whole sections
# built here (CRC-32/MPEG-2 from crcmod), each good one beside the ways it
# can be bad, so that every check of the reader is reached.
import os

import crcmod.predefined

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "section")
crc32 = crcmod.predefined.mkCrcFun("crc-32-mpeg")


def section(region, version, zones, descriptors=b"", table_id=0x93, cni=1, length_delta=0, crc_flip=0,
            zone_reserved=0x7F):
    body = bytes([region >> 8, region & 0xFF, 0xC0 | version << 1 | cni, 0, 0])
    body += bytes([0xF0 | len(descriptors) >> 8, len(descriptors) & 0xFF]) + descriptors
    loop = b""
    for zone, state, zone_descriptors in zones:
        loop += bytes([zone >> 8, zone & 0xFF, zone_reserved << 1 | state,
                       0xF0 | len(zone_descriptors) >> 8, len(zone_descriptors) & 0xFF]) + zone_descriptors
    body += bytes([0xF0 | len(loop) >> 8, len(loop) & 0xFF]) + loop
    length = len(body) + 4 + length_delta
    head = bytes([table_id, 0xF0 | length >> 8, length & 0xFF])
    crc = crc32(head + body) ^ crc_flip
    return head + body + crc.to_bytes(4, "big")


two = [(1, 1, b""), (2, 0, b"")]
seeds = {
    "wide_zone_with_descriptors": section(0x1234, 31, [(0x1FF, 1, b"\x0a\x01\x55"), (7, 0, b"")], b"\x05\x00"),
    "most_zones": section(0xFFFF, 0, [(z, z & 1, b"") for z in range(33)]),
    "bad_crc": section(3, 1, two, crc_flip=1),
    "length_past_data": section(3, 1, two, length_delta=8),
    "length_short": section(3, 1, two, length_delta=-2),
    "other_table": section(3, 1, two, table_id=0x94),
    "not_current": section(3, 1, two, cni=0),
    "zone_reserved_bits": section(3, 1, two, zone_reserved=0x7E),
}
for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
