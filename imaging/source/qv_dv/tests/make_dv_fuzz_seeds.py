#!/usr/bin/env python3
"""Writes the seeds of qv_dv_decoder_fuzz: the first sequence of one ffmpeg
frame per layout, behind the target's pick and cut bytes.

Run: make_dv_fuzz_seeds.py <seed dir>   (needs ffmpeg)
"""
import os
import subprocess
import sys
import tempfile

# name, height, rate, pixel format, extra encoder flags, pick byte, edit
SEEDS = [
    ("dv525_uyvy", 480, "30000/1001", "yuv411p", [], 0x10, "apt0"),
    ("dv625_ildct_bgra_threads", 576, "25", "yuv420p", ["-flags", "+ildct"], 0x44, None),
    ("dvcpro525_none_swap", 480, "30000/1001", "yuv411p", [], 0x81, None),
    ("dvcpro50_625_y16_16threads", 576, "25", "yuv422p", ["-flags", "+ildct"], 0x5E, None),
]


def main(out):
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, height, rate, pixfmt, extra, pick, edit in SEEDS:
            path = os.path.join(tmp, name + ".dv")
            filters = ["-vf", "tinterlace=interleave_top"] if extra else []
            subprocess.run(["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                            "mandelbrot=size=720x%d:rate=%s" % (height, rate), "-frames:v", "1"] + filters +
                           ["-pix_fmt", pixfmt, "-c:v", "dvvideo"] + extra + ["-f", "dv", "-y", path], check=True)
            data = bytearray(open(path, "rb").read()[:12000])
            if edit == "apt0":
                data[4] &= 0xF8
            with open(os.path.join(out, name), "wb") as f:
                f.write(bytes([pick, 0]) + bytes(data))


if __name__ == "__main__":
    main(sys.argv[1])
