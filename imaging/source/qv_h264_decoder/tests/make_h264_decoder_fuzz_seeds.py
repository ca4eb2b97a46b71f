#!/usr/bin/env python3
"""Rebuilds the H.264 decoder fuzz seeds: small x264 CAVLC and CABAC I-only, I/P and I/P/B
streams of ffmpeg's testsrc2 (some under a filter; cabac_init_idc 1 and 2 through ffmpeg's
libx264), High I/P ones under both coders and MBAFF ones, each behind the target's pick byte
(bit 0 three workers, bits 1-2 the destination size), its packets cut by 2-byte big-endian
length prefixes. Field pictures (CAVLC I, P and B fields, both orders) come from x264 streams
of half-height pictures relabelled as field pairs by the test-side tool h264_field_seed_tool of
a build tree:
  make_h264_decoder_fuzz_seeds.py [--field-tool build/asan/bin/h264_field_seed_tool]
Without the tool the field seeds are left as they are."""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "qv_h264_decoder_fuzz_seeds")
INTRA = "--no-cabac --no-8x8dct --keyint 1 --profile main"
INTER = "--no-cabac --no-8x8dct --bframes 0 --profile main --no-deblock"

SEEDS = [
    # name, pick byte, size, frames, x264 options; every stream is filtered but one
    ("plain_64x48", 0x00, "64x48", 2, ""),
    ("unfiltered_64x48", 0x00, "64x48", 2, "--no-deblock"),
    ("slices_threads", 0x01, "96x64", 2, "--slices 3"),
    ("slice_max_mbs_resize", 0x03, "64x48", 2, "--slice-max-mbs 5"),
    ("pcm_qp1", 0x04, "32x32", 1, "--qp 1 --no-psy"),
    ("aq_chroma_offset_threads", 0x07, "48x32", 2, "--aq-mode 2 --aq-strength 2.0 --chroma-qp-offset 6"),
    ("cropped_qp51", 0x02, "40x24", 2, "--qp 51"),
    ("deblock_strong", 0x01, "48x32", 2, "--deblock 6:6"),
    ("deblock_weak", 0x00, "48x32", 2, "--deblock -6:-6"),
]

# P slices: reference lists, weights, sub-8x8 partitions, long vectors, slices.
INTER_SEEDS = [
    # name, pick byte, size, frames, x264 options, filter
    ("p_refs_64x48", 0x00, "64x48", 5, "--ref 4 --keyint 4", ""),
    ("p_weights_threads", 0x01, "64x48", 4, "--ref 3 --weightp 2 --partitions all", "fade=in:0:4"),
    ("p_sub8x8", 0x00, "48x48", 3, "--partitions all --subme 9 --ref 2", ""),
    ("p_long_vectors", 0x03, "80x64", 4, "--me esa --merange 64 --partitions all", "scroll=h=0.05:v=0.04"),
    ("p_slices_threads", 0x05, "64x64", 3, "--slice-max-mbs 5 --ref 2 --qp 14 --no-psy", "noise=alls=60:allf=t"),
]

# B slices: spatial and temporal direct, implicit weights, sub-8x8 partitions, slices.
BIDIR = "--no-cabac --no-8x8dct --profile main --bframes 3 --b-pyramid normal"
B_SEEDS = [
    ("b_spatial", 0x00, "64x48", 6, "--direct spatial --ref 3 --no-deblock", ""),
    ("b_temporal_weightb_threads", 0x01, "64x48", 6, "--direct temporal --weightb --ref 2 --partitions all",
     "fade=in:0:6"),
    ("b_auto_slices_threads", 0x05, "64x64", 5, "--direct auto --slice-max-mbs 5 --no-weightb --subme 9",
     "scroll=h=0.05:v=0.04"),
]


# CABAC: I and P slices, I_PCM, several slices; cabac_init_idc 1 and 2 need ffmpeg's libx264.
CABAC = "--no-8x8dct --bframes 0 --profile main"
CABAC_SEEDS = [
    # name, pick byte, size, frames, x264 options, filter
    ("cabac_i_64x48", 0x00, "64x48", 2, "--keyint 1", ""),
    ("cabac_p_refs", 0x01, "64x48", 5, "--ref 3 --partitions all --keyint 4", ""),
    ("cabac_pcm", 0x02, "48x32", 3, "--qp 14 --no-psy --keyint 8 --partitions all", "noise=alls=100:allf=t+u"),
    ("cabac_slices_threads", 0x05, "64x64", 3, "--slice-max-mbs 5 --ref 2 --weightp 2", "fade=in:0:3"),
]
# CABAC B slices: spatial and temporal direct, implicit weights, slices.
CABAC_BIDIR = "--no-8x8dct --profile main --bframes 3 --b-pyramid normal"
CABAC_B_SEEDS = [
    ("cabac_b_spatial", 0x00, "64x48", 6, "--direct spatial --ref 3", ""),
    ("cabac_b_temporal_threads", 0x01, "64x48", 6, "--direct temporal --weightb --slices 2", "fade=in:0:6"),
]
CABAC_IDC_SEEDS = [
    # name, pick byte, size, frames, libx264 parameters
    ("cabac_idc1", 0x00, "64x48", 4, "cabac-idc=1:8x8dct=0:bframes=0:ref=2:partitions=all"),
    ("cabac_idc2_threads", 0x01, "64x48", 4, "cabac-idc=2:8x8dct=0:bframes=0:slices=2"),
]


# High: the 8x8 transform under both coders, matrices, 4:2:2, 10 bits, an AVC-Intra-like mix.
HIGH_SEEDS = [
    # name, pick byte, size, frames, x264 options (complete), filter
    ("high_8x8_cavlc", 0x01, "64x48", 3, "--no-cabac --bframes 0 --keyint 2 --partitions all", ""),
    ("high_8x8_cabac_intra", 0x00, "64x48", 2, "--keyint 1 --qp 20", ""),
    ("high_8x8_cabac_p", 0x01, "64x48", 3, "--bframes 0 --keyint 3 --partitions all --output-csp i422", ""),
    ("high_cqm_jvt", 0x00, "48x32", 3, "--no-cabac --bframes 0 --cqm jvt", ""),
    ("high_422", 0x01, "48x32", 3, "--no-cabac --bframes 0 --output-csp i422", ""),
    ("high_10bit", 0x00, "48x32", 3, "--no-cabac --bframes 0 --output-depth 10 --qp 4", ""),
    ("high_avc_intra_like", 0x02, "64x48", 2,
     "--no-cabac --keyint 1 --output-csp i422 --output-depth 10 --cqm jvt --qp 14 --no-psy", "noise=alls=40:allf=t"),
    # The robustness issue's kinds: CABAC weighted P, High B with both direct modes and 8x8,
    # 4:2:2 10-bit P and B, open GOP and intra refresh.
    ("cabac_weightp_threads", 0x01, "64x48", 4, "--bframes 0 --weightp 2 --ref 3", "fade=in:0:4"),
    ("high_b_8x8_temporal", 0x00, "64x48", 5, "--bframes 2 --direct temporal --8x8dct --cqm jvt", ""),
    ("high_b_8x8_spatial_threads", 0x01, "64x48", 5, "--bframes 2 --direct spatial --weightb --8x8dct", ""),
    ("high_422_10bit_b", 0x00, "48x32", 4, "--bframes 1 --output-csp i422 --output-depth 10", ""),
    ("open_gop_intra_refresh", 0x02, "64x48", 6, "--bframes 2 --open-gop --keyint 3 --intra-refresh", ""),
]

# MBAFF frames: frame and field pairs of woven noisy fields under both coders, I, P and B
# slices, 4:2:2 at 10 bits; the loop filter on but in the first.
WEAVE = "noise=alls=60:allf=t,tinterlace=interleave_top"
MBAFF = "--weightp 0 "
MBAFF_SEEDS = [
    # name, pick byte, size, frames (woven), x264 options (complete), filter
    ("mbaff_cavlc_ip", 0x01, "48x64", 3, MBAFF + "--no-deblock --no-cabac --tff --bframes 0 --keyint 2 --ref 2", WEAVE),
    ("mbaff_cabac_ip_bff", 0x00, "48x64", 3, MBAFF + "--bff --bframes 0 --keyint 2 --partitions all", WEAVE),
    ("mbaff_cavlc_b_threads", 0x05, "48x64", 4,
     MBAFF + "--no-cabac --tff --bframes 2 --direct temporal --ref 2 --slice-max-mbs 5", WEAVE),
    ("mbaff_cabac_b", 0x01, "48x64", 4, MBAFF + "--tff --bframes 2 --direct spatial --weightb --ref 2", WEAVE),
    ("mbaff_cabac_422_10bit", 0x02, "32x64", 3,
     MBAFF + "--tff --bframes 1 --direct auto --output-csp i422 --output-depth 10", WEAVE),
]

# For the structure-aware mutator: CAVLC P and B slices with what it rewrites (several active
# references, explicit weights, list modification, marking operations) and a level 1.0 stream.
MUTATOR_SEEDS = [
    # name, pick byte, size, frames, x264 options (complete), filter
    ("mutator_cavlc_b_refs_marking", 0x00, "64x48", 6,
     "--no-cabac --profile main --bframes 3 --b-pyramid normal --ref 4 --weightp 2 --direct temporal", "fade=in:0:6"),
    ("mutator_baseline_level1_threads", 0x01, "64x48", 4, "--profile baseline --level 1.0 --ref 3 --keyint 4 --no-scenecut",
     "scroll=h=0.05:v=0.04"),
]


# Field pictures: x264 codes each field as a picture of half height; the tool makes the pairs.
FIELD = "--no-cabac --no-8x8dct --weightp 0 --ref 1 --keyint infinite --no-scenecut --profile main"
FIELD_SEEDS = [
    # name, pick byte, frame size, frames, x264 options, bottom field first
    ("field_p_tff", 0x00, "64x64", 3, "--bframes 0", False),
    ("field_p_bff_threads", 0x01, "64x64", 3, "--bframes 0 --slices 2", True),
    ("field_b_temporal_threads", 0x01, "64x64", 4, "--bframes 1 --b-adapt 0 --direct temporal", False),
    ("field_b_spatial_bff", 0x02, "64x64", 4, "--bframes 1 --b-adapt 0 --direct spatial --weightb", True),
    ("field_high_b", 0x00, "64x64", 4, "--bframes 1 --b-adapt 0 --direct auto --profile high --8x8dct", False),
]


def packet_sizes(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "packet=size", "-of", "csv=p=0", path],
                         check=True, capture_output=True, text=True).stdout
    return [int(line) for line in out.split() if line.strip()]


def field_seeds(tool, tmp):
    for name, pick, size, frames, options, bff in FIELD_SEEDS:
        path = os.path.join(tmp, name + ".264")
        cmd = ("ffmpeg -v error -f lavfi -i testsrc2=size=%s:rate=25 -vf setfield=%s,separatefields -frames:v %d "
               "-pix_fmt yuv420p -f yuv4mpegpipe - | x264 --quiet --no-progress --threads 1 --demuxer y4m %s %s -o %s -"
               % (size, "bff" if bff else "tff", 2 * frames, FIELD, options, path))
        subprocess.run(cmd, shell=True, check=True)
        args = [tool, path, os.path.join(OUT, name), str(pick)] + (["bff"] if bff else [])
        subprocess.run(args, check=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--field-tool", help="h264_field_seed_tool of a build tree")
    parser.add_argument("names", nargs="*", help="only these seeds are made again")
    args = parser.parse_args()
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        if args.field_tool:
            field_seeds(args.field_tool, tmp)
        seeds = ([s + (INTRA, "") for s in SEEDS] + [s[:5] + (INTER, s[5]) for s in INTER_SEEDS] +
                 [s[:5] + (CABAC, s[5]) for s in CABAC_SEEDS] + [s + (None, "") for s in CABAC_IDC_SEEDS] +
                 [s[:5] + (BIDIR, s[5]) for s in B_SEEDS] + [s[:5] + (CABAC_BIDIR, s[5]) for s in CABAC_B_SEEDS])
        seeds += [s[:5] + ("", s[5]) for s in HIGH_SEEDS + MBAFF_SEEDS + MUTATOR_SEEDS]
        # Seed names given on the command line: only those are made again.
        if args.names:
            seeds = [s for s in seeds if s[0] in args.names]
        for name, pick, size, frames, options, base, vf in seeds:
            path = os.path.join(tmp, name + ".264")
            if base is None:
                cmd = ("ffmpeg -v error -f lavfi -i testsrc2=size=%s:rate=25 -frames:v %d -pix_fmt yuv420p "
                       "-c:v libx264 -threads 1 -x264-params %s -f h264 -y %s" % (size, frames, options, path))
            else:
                cmd = ("ffmpeg -v error -f lavfi -i testsrc2=size=%s:rate=25 %s -frames:v %d -pix_fmt yuv420p "
                       "-f yuv4mpegpipe - | x264 --quiet --no-progress --threads 1 --demuxer y4m %s %s -o %s -"
                       % (size, "-vf " + vf if vf else "", frames, base, options, path))
            subprocess.run(cmd, shell=True, check=True)
            with open(path, "rb") as f:
                data = f.read()
            sizes = packet_sizes(path)
            if sum(sizes) != len(data):
                sizes = [len(data)]
            seed = bytearray([pick])
            offset = 0
            for n in sizes:
                seed += n.to_bytes(2, "big") + data[offset:offset + n]
                offset += n
            with open(os.path.join(OUT, name), "wb") as f:
                f.write(seed)
    return 0


if __name__ == "__main__":
    sys.exit(main())
