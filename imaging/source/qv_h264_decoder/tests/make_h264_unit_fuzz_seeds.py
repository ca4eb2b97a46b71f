#!/usr/bin/env python3
"""Rebuilds the seeds of the three unit-level H.264 fuzz targets from small x264 streams of
ffmpeg's testsrc2, and slice headers written here for the header target's own parameter sets:
  qv_h264_headers_fuzz_seeds  one unit each (its header byte first, no start code): sequence and
                              picture parameter sets of every profile, chroma format and depth
                              x264 writes, with matrices, VUI and HRD; SEI units with pic_timing;
                              x264 slice headers; and slice headers of every slice type, with
                              list modification, weights and marking, laid out for the High
                              4:2:0 CABAC sets the target parses slices against.
  qv_h264_cabac_fuzz_seeds    CABAC slice units of I, P and B pictures, 8x8 transforms, 4:2:2
  qv_h264_cavlc_fuzz_seeds    CAVLC ones, at sizes that give the targets' size-driven operation
                              sequences different starts.
Run: make_h264_unit_fuzz_seeds.py   (needs ffmpeg and x264)"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
HEADERS = os.path.join(HERE, "qv_h264_headers_fuzz_seeds")
CABAC = os.path.join(HERE, "qv_h264_cabac_fuzz_seeds")
CAVLC = os.path.join(HERE, "qv_h264_cavlc_fuzz_seeds")

# name, size, frames, x264 options (complete), filter
STREAMS = [
    ("baseline_poc2", "48x32", 3, "--profile baseline --bframes 0 --ref 2", ""),
    ("main_cabac_b", "64x48", 5, "--profile main --no-8x8dct --bframes 2 --b-pyramid normal --weightp 2 --ref 3",
     "fade=in:0:5"),
    ("high_cqm_vui", "64x48", 3,
     "--bframes 1 --cqm jvt --nal-hrd vbr --vbv-maxrate 800 --vbv-bufsize 800 --pic-struct --sar 4:3 "
     "--crop-rect 2,2,2,2 --colorprim bt709 --transfer bt709 --colormatrix bt709 --range pc", ""),
    ("high_interlaced", "48x64", 3, "--tff --bframes 1 --weightp 0", "tinterlace=interleave_top"),
    ("high422_10bit", "48x32", 3, "--bframes 1 --output-csp i422 --output-depth 10", ""),
    ("high444_lossless", "32x32", 2, "--qp 0 --output-csp i444 --bframes 0", ""),
    ("high_cavlc_8x8", "64x48", 3, "--no-cabac --bframes 1 --partitions all --qp 16 --no-psy", "noise=alls=40:allf=t"),
    ("main_cavlc_p", "64x48", 4, "--profile main --no-cabac --bframes 0 --ref 3 --partitions all --qp 20", ""),
    ("cavlc_422_10bit", "48x32", 3, "--no-cabac --bframes 1 --output-csp i422 --output-depth 10 --qp 10", ""),
]

# Entropy-target seeds: (stream, rank of the slice among the stream's slices by size, largest 0).
CABAC_SLICES = [("main_cabac_b", 0), ("main_cabac_b", 2), ("high_cqm_vui", 0), ("high_interlaced", 0),
                ("high422_10bit", 1), ("high444_lossless", 0)]
CAVLC_SLICES = [("baseline_poc2", 0), ("main_cavlc_p", 0), ("main_cavlc_p", 2), ("high_cavlc_8x8", 1),
                ("cavlc_422_10bit", 0)]
SLICE_LIMIT = 3000
# The header target reads a slice unit's header only: its slices are cut short, and taken from
# a few streams (the others' headers differ in nothing the parser reads).
HEADER_SLICE_STREAMS = ("main_cabac_b", "high_interlaced", "high_cqm_vui", "baseline_poc2")
HEADER_SLICE_LIMIT = 40


def units(data):
    """The units of an Annex B stream, each from its header byte to the next start code."""
    out = []
    i = data.find(b"\x00\x00\x01")
    while i >= 0:
        start = i + 3
        j = data.find(b"\x00\x00\x01", start)
        end = len(data) if j < 0 else j
        unit = data[start:end]
        if j >= 0 and unit.endswith(b"\x00"):
            unit = unit[:-1]  # the leading zero of a four-byte start code
        out.append(unit)
        i = j
    return out


class Bits:
    def __init__(self):
        self.bits = []

    def u(self, value, n):
        self.bits += [(value >> (n - 1 - k)) & 1 for k in range(n)]

    def ue(self, value):
        n = (value + 1).bit_length()
        self.u(0, n - 1)
        self.u(value + 1, n)

    def se(self, value):
        self.ue(2 * value - 1 if value > 0 else -2 * value)

    def unit(self, header, slice_data=None):
        """The unit with emulation prevention; with slice_data, the header padded with ones as
        CABAC slice data starts and the data behind it, else the trailing bits."""
        if slice_data is None:
            bits = self.bits + [1]
            bits += [0] * (-len(bits) % 8)
        else:
            bits = self.bits + [1] * (-len(self.bits) % 8)
        rbsp = bytes(int("".join(map(str, bits[k:k + 8])), 2) for k in range(0, len(bits), 8)) + (slice_data or b"")
        out = bytearray([header])
        zeros = 0
        for b in rbsp:
            if zeros >= 2 and b <= 3:
                out.append(3)
                zeros = 0
            out.append(b)
            zeros = zeros + 1 if b == 0 else 0
        return bytes(out)


def slice_header(slice_type, idr=False, ref_idc=3, field=None, frame_num=1, poc=4, refs=(0, 0),
                 mod=((), ()), mmco=(), long_term=False, deblock=0):
    """A slice header for the target's sets: 8-bit frame_num and POC lsb, POC type 0 with the
    bottom delta, redundant_pic_cnt, explicit P weights and B weights of idc 1, CABAC. field is
    None for a frame, else 0 (top) or 1 (bottom); read against the interlaced set only."""
    b = Bits()
    b.ue(0)
    b.ue(slice_type)
    b.ue(0)
    b.u(frame_num, 8)
    if field is not None:
        b.u(1, 1)
        b.u(field, 1)
    if idr:
        b.ue(1)
    b.u(poc, 8)
    if field is None:
        b.se(-1)
    b.ue(0)  # redundant_pic_cnt
    kind = slice_type % 5
    if kind == 1:
        b.u(1, 1)  # direct_spatial_mv_pred_flag
    if kind in (0, 1):
        b.u(1, 1)
        b.ue(refs[0])
        if kind == 1:
            b.ue(refs[1])
        for lst in range(2 if kind == 1 else 1):
            b.u(1 if mod[lst] else 0, 1)
            if mod[lst]:
                for idc, arg in mod[lst]:
                    b.ue(idc)
                    b.ue(arg)
                b.ue(3)
        # The sets weigh P slices explicitly and B ones with idc 1: every P and B slice has the table.
        b.ue(5)
        b.ue(4)
        for lst in range(2 if kind == 1 else 1):
            for r in range(refs[lst] + 1):
                b.u(1, 1)
                b.se(40 - r)
                b.se(r - 3)
                b.u(r & 1, 1)
                if r & 1:
                    for c in range(2):
                        b.se(12 + c)
                        b.se(-c)
    if ref_idc:
        if idr:
            b.u(0, 1)
            b.u(1 if long_term else 0, 1)
        else:
            b.u(1 if mmco else 0, 1)
            if mmco:
                for op in mmco:
                    for v in op:
                        b.ue(v)
                b.ue(0)
    if kind != 2:
        b.ue(slice_type % 3)  # cabac_init_idc
    b.se(-3)
    b.ue(deblock)
    if deblock != 1:
        b.se(2)
        b.se(-1)
    return b.unit((ref_idc << 5) | (5 if idr else 1), bytes([0x9B, 0x51, 0x7C, 0x02, 0xE4, 0x80]))


# SEI for the interlaced set's 32-bit HRD delays and pic_struct: a buffering_period, a
# pic_timing (delays 0x12345678 and 0x0ABCDEF1, pic_struct 3 with clock timestamps), a message
# whose type and size take 0xFF extension bytes, and the trailing bits.
CRAFTED_SEI = bytes([0x06, 0x00, 0x02, 0x91, 0x40,
                     0x01, 0x0A, 0x12, 0x34, 0x56, 0x78, 0x0A, 0xBC, 0xDE, 0xF1, 0x3F, 0xC4,
                     0xFF, 0x0A, 0xFF, 0x02, *(1 + i % 255 for i in range(257)),
                     0x80])

CRAFTED_SLICES = [
    ("crafted_idr_i", slice_header(7, idr=True, frame_num=0, poc=0, long_term=True)),
    ("crafted_p_mod_weights", slice_header(5, refs=(2, 0), mod=(((0, 1), (1, 0), (2, 3)), ()),
                                           mmco=((1, 2), (2, 1), (3, 0, 1), (4, 2), (6, 0)))),
    ("crafted_b_lists_weights", slice_header(6, ref_idc=0, refs=(1, 1), mod=(((1, 2),), ((0, 0), (2, 1))),
                                             deblock=2)),
    ("crafted_p_field_bottom", slice_header(0, field=1, refs=(3, 0), mod=(((0, 4),), ()), mmco=((5,),), deblock=1)),
    ("crafted_b_field_top", slice_header(1, ref_idc=2, field=0, refs=(0, 2), mmco=((3, 1, 0),))),
]


def stream(tmp, name, size, frames, options, vf):
    path = os.path.join(tmp, name + ".264")
    cmd = ("ffmpeg -v error -f lavfi -i testsrc2=size=%s:rate=25 %s -frames:v %d -pix_fmt yuv420p "
           "-f yuv4mpegpipe - | x264 --quiet --no-progress --threads 1 --demuxer y4m %s -o %s -"
           % (size, "-vf " + vf if vf else "", frames, options, path))
    subprocess.run(cmd, shell=True, check=True)
    with open(path, "rb") as f:
        return units(f.read())


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    for folder in (HEADERS, CABAC, CAVLC):
        os.makedirs(folder, exist_ok=True)
    slices = {}
    with tempfile.TemporaryDirectory() as tmp:
        for name, size, frames, options, vf in STREAMS:
            seen = set()
            slices[name] = []
            for u in stream(tmp, name, size, frames, options, vf):
                kind = u[0] & 0x1F
                if kind in (1, 5):
                    slices[name].append(u)
                # One unit of each kind a stream has: its first slice, and its first SEI that
                # opens with pic_timing (one stream keeps x264's user data instead).
                label = {7: "sps", 8: "pps", 6: "sei", 5: "idr", 1: "slice"}.get(kind)
                if label is None or label in seen:
                    continue
                if label == "sei" and u[1] != 1 and name != "baseline_poc2":
                    continue
                if label in ("idr", "slice"):
                    if name not in HEADER_SLICE_STREAMS:
                        continue
                    u = u[:HEADER_SLICE_LIMIT]
                seen.add(label)
                write(HEADERS, "%s_%s" % (name, label), u)
    for name, data in CRAFTED_SLICES:
        write(HEADERS, name, data)
    write(HEADERS, "crafted_sei_messages", CRAFTED_SEI)
    for folder, picks in ((CABAC, CABAC_SLICES), (CAVLC, CAVLC_SLICES)):
        for name, rank in picks:
            ranked = sorted(slices[name], key=len, reverse=True)
            write(folder, "%s_%d" % (name, rank), ranked[rank][:SLICE_LIMIT])
    return 0


if __name__ == "__main__":
    sys.exit(main())
