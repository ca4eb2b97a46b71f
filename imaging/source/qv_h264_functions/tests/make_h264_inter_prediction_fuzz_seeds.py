#!/usr/bin/env python3
"""Rebuilds the seeds of qv_h264_inter_prediction_fuzz: records as the target reads them (an
operation byte, then the plane or block sizes, depth, samples, position and vector, or the
weighting parameters), several to a seed. Between them the seeds take every operation through
each luma quarter-sample and chroma eighth-sample position, blocks inside the plane, across its
edges and far outside it, planes down to one sample, strides wider than the plane, every depth,
every weighting block size and the extremes of the weights, offsets and denominators.
Run: make_h264_inter_prediction_fuzz_seeds.py"""
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "qv_h264_inter_prediction_fuzz_seeds")

LUMA8, LUMA16, CHROMA8, CHROMA16, WEIGHT8, WEIGHT16 = range(6)


def u16(v):
    v &= 0xFFFF
    return [v & 0xFF, v >> 8]


def samples(rng, n):
    """Bytes a plane's samples are made of: a ramp with noise, and runs at both extremes so that
    the filters clip."""
    out = []
    for i in range(n):
        if i % 17 < 3:
            out.append(255 if (i // 17) & 1 else 0)
        else:
            out.append((i * 7 + rng.randrange(64)) & 0xFF)
    return out


def predict(rng, op, width, height, block, pos, mv, depth=8, extra=0):
    """A prediction record: plane width x height (stride width + extra), block log2 sizes as the
    target codes them (luma 2..4 from 0..2, chroma 1..3 wide and 1..4 high from 0..), position
    and vector in quarter (luma) or eighth (chroma) samples."""
    r = [op, width - 1, height - 1]
    if op in (LUMA16, CHROMA16):
        r.append(depth - 8)
    r.append(extra)
    stride = width + extra
    r += samples(rng, stride * (height - 1) + width)
    r += [block[0], block[1], pos[0] % width, pos[1] % height]
    r += u16(mv[0]) + u16(mv[1])
    return r


def weight(rng, op, size, log_wd, w0, w1, o0, o1, kind, depth=8):
    """A weighting record: size index into the target's table, log2 denominator, weights and
    offsets as signed values (stored biased by 128), kind 0 average, 1 bi-directional, 2 uni."""
    sizes = [(1, 1), (2, 1), (1, 2), (2, 2), (3, 2), (1, 3), (2, 3), (3, 3), (4, 3), (2, 4), (3, 4), (4, 4)]
    w, h = sizes[size]
    r = [op, size]
    if op == WEIGHT16:
        r.append(depth - 8)
    for _ in range((1 << w) * (1 << h)):
        r += u16(rng.randrange(1 << depth)) + u16(rng.choice([0, (1 << depth) - 1, rng.randrange(1 << depth)]))
    r += [log_wd, w0 + 128, w1 + 128, o0 + 128, o1 + 128, kind]
    return r


def seeds():
    rng = random.Random(264)
    s = {}
    # Every luma quarter-sample position, block sizes 4 to 16, in and across a 14x12 plane.
    s["luma8_quarter_positions"] = sum(
        (predict(rng, LUMA8, 14, 12, (fx % 3, fy % 3), (2, 1), (fx + 4 * (fy - 1), fy + 4 * (fx % 2)))
         for fy in range(4) for fx in range(4)), [])
    # Luma blocks across each edge and far outside, on small planes and a wide stride.
    s["luma8_edges_outside"] = sum((
        predict(rng, LUMA8, 1, 1, (0, 0), (0, 0), (5, 7)),
        predict(rng, LUMA8, 3, 2, (2, 2), (1, 1), (-9, 6)),
        predict(rng, LUMA8, 12, 9, (2, 2), (11, 8), (3, 2)),
        predict(rng, LUMA8, 12, 9, (1, 2), (0, 0), (-4 * 20 - 1, -4 * 30 - 2), extra=7),
        predict(rng, LUMA8, 16, 16, (2, 1), (8, 4), (4 * 300 + 3, -4 * 500 + 1)),
        predict(rng, LUMA8, 9, 14, (0, 2), (5, 10), (0x7FFF, -0x8000)),
        predict(rng, LUMA8, 17, 5, (2, 0), (15, 4), (-2, 13)),
    ), [])
    # High bit depths, 9 to 14 bits.
    s["luma16_depths"] = sum((predict(rng, LUMA16, 14, 12, (d % 3, (d + 1) % 3), (d, 2 * d), (d * 5 - 11, 7 - d * 3),
                                      depth=8 + d, extra=d % 3) for d in range(7)), [])
    # Every chroma eighth-sample position in x with a spread of y, block sizes 2 to 16 high.
    s["chroma8_eighth_positions"] = sum(
        (predict(rng, CHROMA8, 10, 9, (fx % 3, fx % 4), (1, 2), (fx + 8 * ((fx % 3) - 1), (fx * 3) % 8 - 8))
         for fx in range(8)), [])
    s["chroma8_edges_outside"] = sum((
        predict(rng, CHROMA8, 1, 1, (0, 0), (0, 0), (3, 5)),
        predict(rng, CHROMA8, 5, 3, (2, 3), (4, 2), (-8 * 9 - 3, 8 * 7 + 1)),
        predict(rng, CHROMA8, 8, 8, (1, 1), (6, 6), (9, 9), extra=5),
        predict(rng, CHROMA8, 6, 11, (0, 3), (0, 0), (-0x8000, 0x7FFF)),
    ), [])
    s["chroma16_depths"] = sum((predict(rng, CHROMA16, 9, 7, (d % 3, d % 4), (d, d), (d * 3 - 9, 11 - d * 2),
                                        depth=8 + d, extra=d % 2) for d in range(7)), [])
    # Weighting: every block size and kind, the denominators' ends, weights and offsets at the
    # ends of their ranges.
    s["weight8_sizes_kinds"] = sum((weight(rng, WEIGHT8, size, size % 8, 64 - 11 * size, -20 + 7 * size,
                                           -128 + 21 * size, 127 - 19 * size, size % 3) for size in range(12)), [])
    s["weight8_extremes"] = sum((
        weight(rng, WEIGHT8, 3, 0, -128, 127, 127, -128, 1),
        weight(rng, WEIGHT8, 3, 7, 127, 0, -128, 127, 1),
        weight(rng, WEIGHT8, 4, 7, -128, -1, 127, 127, 2),
        weight(rng, WEIGHT8, 0, 0, 127, 1, -128, -128, 2),
        weight(rng, WEIGHT8, 11, 5, 0, 0, 0, 0, 0),
    ), [])
    s["weight16_depths"] = sum((weight(rng, WEIGHT16, (5 * d) % 12, d, 100 - 30 * d, 20 * d - 60, 127 - 40 * d,
                                       -128 + 33 * d, d % 3, depth=8 + d) for d in range(7)), [])
    return s


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in seeds().items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(bytes(data))
    return 0


if __name__ == "__main__":
    sys.exit(main())
