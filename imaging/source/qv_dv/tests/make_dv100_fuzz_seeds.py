#!/usr/bin/env python3
"""Writes the seeds of qv_dv100_decoder_fuzz: the first sequence of one ffmpeg
frame per DVCPRO100 layout, behind the target's pick, cut and edit bytes.

Run: make_dv100_fuzz_seeds.py <seed dir>   (needs ffmpeg)
"""
import os
import subprocess
import sys
import tempfile

# name, size, rate, interlaced, pick byte, cut byte, edit byte
SEEDS = [
    ("1080i60_uyvy_straight", "1280x1080", "30000/1001", True, 0x08, 0, 0x00),
    ("1080i50_yuy2_wide_3threads", "1440x1080", "25", True, 0xD3, 0, 0x00),
    ("720p60_bgra_wide_fsp_clear", "960x720", "60000/1001", False, 0x64, 0, 0x40),
    ("720p50_none_cut", "960x720", "50", False, 0x02, 12, 0x00),
    ("1080i60_uyvy_as_50hz", "1280x1080", "30000/1001", False, 0x08, 0, 0x08),
    ("1080i60_yvyu_swap", "1280x1080", "30000/1001", True, 0x70, 0, 0x80),
]


def main(out):
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, size, rate, interlaced, pick, cut, edit in SEEDS:
            path = os.path.join(tmp, name + ".dv")
            filters = ["-vf", "tinterlace=interleave_top"] if interlaced else []
            flags = ["-flags", "+ildct"] if interlaced else []
            subprocess.run(["ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                            "mandelbrot=size=%s:rate=%s" % (size, rate), "-frames:v", "1"] + filters +
                           ["-pix_fmt", "yuv422p", "-c:v", "dvvideo"] + flags + ["-f", "dv", "-y", path],
                           check=True)
            data = open(path, "rb").read()[:12000]
            with open(os.path.join(out, name), "wb") as f:
                f.write(bytes([pick, cut, edit]) + data)


if __name__ == "__main__":
    main(sys.argv[1])
