// The AVX-512BW rows of deinterlacing, each its family's walk
// on the ops header it includes. One unit holds an instruction set's rows:
// its name gives them their compiler options.

// GCC 12 takes the undefined first operand its own 512-bit intrinsics
// start from for an uninitialised read.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "qv_video_processing/asm/qv_deinterlace_row_yadif_y400_ops.h"

// YADIF on a plane of samples, modes 0 and 2, AVX-512BW rows: 32 samples a block,
// the comparisons in mask registers, the alignment head and the remainder as
// masked partial blocks.
QV_YADIF_ROW(qv_deinterlace_row_yadif_mode0_y400_8u_avx512bw_asm)
{
    qv_yadif_y400::walk_32<true>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}

QV_YADIF_ROW(qv_deinterlace_row_yadif_mode2_y400_8u_avx512bw_asm)
{
    qv_yadif_y400::walk_32<false>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}
