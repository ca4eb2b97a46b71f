#!/usr/bin/env python3
# Writes the seed corpus of toolkit_fifo_descriptor_fuzz into
# fifo_descriptor/: two bytes of ring size (plus one), then operations, as
# the target reads them (see fifo_descriptor_fuzz.cpp).
import os
import struct

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fifo_descriptor")
os.makedirs(here, exist_ok=True)


def ring(size):
    return struct.pack(">H", size - 1)


def chunk(offset, size, number_delta=None, info=0, huge_offset=False, huge_size=False):
    how = (1 if huge_offset else 0) | (2 if huge_size else 0) | (4 if number_delta is not None else 0)
    how |= 8 if info > 7 else 0
    out = bytes([how]) + struct.pack(">HH", offset, size)
    if number_delta is not None:
        out += bytes([(number_delta + 128) & 0xFF])
    return out + bytes([info - 120 if info > 7 else info])


def descr(*args, **kw):
    return b"\x00" + chunk(*args, **kw)


def write_all(length, *args, **kw):
    return b"\x01" + chunk(*args, **kw) + struct.pack(">H", length + 8)


def skip_until(delta):
    return b"\x02" + bytes([delta])


def read(length, *args, **kw):
    return b"\x03" + struct.pack(">H", length + 8) + chunk(*args, **kw)


def infos(count):
    return b"\x04" + bytes([count - 1])


def skip(count):
    return b"\x05" + bytes([count])


seeds = {
    "in_order": ring(1000) + descr(0, 100) + descr(100, 200) + infos(2) + skip(1) + descr(300, 700),
    "wrap_to_head": ring(1000) + descr(0, 600) + descr(600, 300) + skip(1) + descr(0, 300) + infos(3),
    # An empty chunk at the head once the writer has wrapped would move the
    # write position back over unread bytes.
    "empty_chunk_at_head": ring(1000) + descr(0, 600) + descr(600, 300) + skip(1) + descr(0, 300) +
                           descr(0, 0) + descr(0, 600),
    "refused": ring(512) + descr(0, 100, number_delta=1) + descr(0, 100, info=129) + descr(400, 113) +
               descr(0, 0, huge_offset=True) + descr(0, 0, huge_size=True) + descr(0, 512),
    "copies": ring(256) + write_all(64, 0, 64) + write_all(65, 64, 64) + write_all(0, 64, 10) +
              write_all(16, 128, 128) + read(64, 0, 0) + read(300, 0, 0) + read(1, 256, 0),
    "skip_until": ring(300) + descr(0, 100) + descr(100, 100) + descr(200, 100) + skip_until(2) + skip_until(5) +
                  skip_until(1) + skip(3),
    "full_ring": ring(64) + descr(0, 64) + descr(0, 1) + skip(1) + descr(0, 64),
    "one_byte_ring": ring(1) + descr(0, 1) + descr(1, 0) + skip(2) + descr(0, 1),
}

for name, data in seeds.items():
    with open(os.path.join(here, name), "wb") as f:
        f.write(data)
