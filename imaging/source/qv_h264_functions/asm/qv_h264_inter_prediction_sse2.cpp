// The SSE2 rows of the H.264 inter prediction: luma and chroma interpolation, averaging and
// weighting. One unit holds an instruction set's rows: its name gives them their compiler
// options.

#include "qv_h264_functions/asm/qv_h264_inter_luma.h"
#include "qv_h264_functions/asm/qv_h264_inter_chroma.h"
#include "qv_h264_functions/asm/qv_h264_inter_weight.h"

// Luma rows of 8-bit samples, SSE2: samples widened to 16-bit lanes, the six taps as
// ((S3 << 2) - S2) * 5 + S1.
#define QV_ROWS(width)                                                                                                 \
    QV_LUMA_ASM_8U(a, 1, 0, width, sse2, Sse2)                                                                         \
    QV_LUMA_ASM_8U(b, 2, 0, width, sse2, Sse2)                                                                         \
    QV_LUMA_ASM_8U(c, 3, 0, width, sse2, Sse2)                                                                         \
    QV_LUMA_ASM_8U(d, 0, 1, width, sse2, Sse2)                                                                         \
    QV_LUMA_ASM_8U(e, 1, 1, width, sse2, Sse2)                                                                         \
    QV_LUMA_ASM_8U(f, 2, 1, width, sse2, Sse2)                                                                         \
    QV_LUMA_ASM_8U(g, 3, 1, width, sse2, Sse2)                                                                         \
    QV_LUMA_ASM_8U(h, 0, 2, width, sse2, Sse2)                                                                         \
    QV_LUMA_ASM_8U(j, 2, 2, width, sse2, Sse2)                                                                         \
    QV_LUMA_ASM_8U(n, 0, 3, width, sse2, Sse2)                                                                         \
    QV_LUMA_ASM_8U(p, 1, 3, width, sse2, Sse2)                                                                         \
    QV_LUMA_ASM_8U(q, 2, 3, width, sse2, Sse2)                                                                         \
    QV_LUMA_ASM_8U(r, 3, 3, width, sse2, Sse2)

// Each use defines one 8-bit function per fractional position in the list, thirteen for a width.
// The two digits are the horizontal and vertical quarter-sample fractions, so (2, 1) is half a
// sample across and a quarter down. Positions (1, 2) and (3, 2) get no row here. The full-sample
// position (0, 0) stays outside the macro because only width 16 has its own row; inside the list
// it would also be generated for widths 4 and 8, which the chroma copies below cover. The name
// must be undefined after this group, since the 16-bit group defines it again with a different,
// shorter list.
QV_ROWS(4)
QV_ROWS(8)
QV_ROWS(16)
QV_LUMA_ASM_8U(0, 0, 0, 16, sse2, Sse2)
#undef QV_ROWS

// Luma rows of 16-bit samples, SSE2: eight samples per register.
#define QV_ROWS(width)                                                                                                 \
    QV_LUMA_ASM_16U(a, 1, 0, width, sse2, Sse2)                                                                        \
    QV_LUMA_ASM_16U(b, 2, 0, width, sse2, Sse2)                                                                        \
    QV_LUMA_ASM_16U(c, 3, 0, width, sse2, Sse2)                                                                        \
    QV_LUMA_ASM_16U(d, 0, 1, width, sse2, Sse2)                                                                        \
    QV_LUMA_ASM_16U(e, 1, 1, width, sse2, Sse2)                                                                        \
    QV_LUMA_ASM_16U(g, 3, 1, width, sse2, Sse2)                                                                        \
    QV_LUMA_ASM_16U(h, 0, 2, width, sse2, Sse2)                                                                        \
    QV_LUMA_ASM_16U(n, 0, 3, width, sse2, Sse2)                                                                        \
    QV_LUMA_ASM_16U(p, 1, 3, width, sse2, Sse2)                                                                        \
    QV_LUMA_ASM_16U(r, 3, 3, width, sse2, Sse2)

QV_ROWS(4)
QV_ROWS(8)
QV_ROWS(16)
QV_LUMA_ASM_16U(0, 0, 0, 8, sse2, Sse2)
QV_LUMA_ASM_16U(0, 0, 0, 16, sse2, Sse2)
#undef QV_ROWS

// Chroma rows, SSE2: 8-bit samples in 16-bit lanes, 16-bit samples as 32-bit pair sums. The
// copy rows of widths 4 and 8 (8-bit) and 4 (16-bit) also serve the full-sample luma families.
using namespace qv_h264_inter_chroma;

// Defines the 8-bit and the 16-bit function of one kind and width. The first argument only forms
// the function name, while K selects the template, so the two have to be kept in step by hand: a
// mismatched pair still compiles and puts the wrong filter behind the name. For example, (horz,
// kHorz, 4) gives qv_predict_inter_chroma_horz_w4_h264_8u_sse2_asm, which calls chroma8<4, kHorz,
// false>. The last argument of chroma8 is false here and true in the SSSE3 unit. chroma16 takes
// the instruction set class first, then the width and the kind, unlike chroma8, which takes no
// such class.
#define QV_CHROMA_ASM(kind, K, width)                                                                                  \
    void qv_predict_inter_chroma_##kind##_w##width##_h264_8u_sse2_asm(const QV_PREDICT_INTER_8U* p)                    \
    {                                                                                                                  \
        chroma8<width, K, false>(p);                                                                                   \
    }                                                                                                                  \
    void qv_predict_inter_chroma_##kind##_w##width##_h264_16u_sse2_asm(const QV_PREDICT_INTER_16U* p)                  \
    {                                                                                                                  \
        chroma16<qv_h264_inter_ops::Sse2, width, K>(p);                                                                \
    }
// One width expands to eight functions, four kinds at two sample depths. The inner macro is looked
// up when this one is used, not when it is defined, so QV_CHROMA_ASM has to stay defined until the
// last use below; that is why both are undefined together at the end. The kind constants are
// unqualified and are found through the using directive above. The SSSE3 unit has a macro of the
// same name without the copy kind, so the copy functions come from this list.
#define QV_CHROMA_WIDTH(width)                                                                                         \
    QV_CHROMA_ASM(copy, kCopy, width) QV_CHROMA_ASM(horz, kHorz, width) QV_CHROMA_ASM(vert, kVert, width)             \
    QV_CHROMA_ASM(frac, kFrac, width)

// These are the chroma widths that go with luma blocks 4, 8 and 16 samples wide when chroma has
// half the horizontal resolution. Dropping width 4 or 8, or the copy kind, would also take away
// full-sample luma rows: the 8-bit luma group above defines that position for width 16 alone, and
// the 16-bit group for widths 8 and 16.
QV_CHROMA_WIDTH(2)
QV_CHROMA_WIDTH(4)
QV_CHROMA_WIDTH(8)
#undef QV_CHROMA_ASM
#undef QV_CHROMA_WIDTH

// Averaging and weighting rows, SSE2.
QV_AVERAGE_ASM(2, 2, sse2, Sse2) QV_AVERAGE_ASM(4, 2, sse2, Sse2) QV_AVERAGE_ASM(2, 4, sse2, Sse2)
QV_AVERAGE_ASM(4, 4, sse2, Sse2) QV_AVERAGE_ASM(8, 4, sse2, Sse2) QV_AVERAGE_ASM(2, 8, sse2, Sse2)
QV_AVERAGE_ASM(4, 8, sse2, Sse2) QV_AVERAGE_ASM(8, 8, sse2, Sse2) QV_AVERAGE_ASM(16, 8, sse2, Sse2)
QV_AVERAGE_ASM(4, 16, sse2, Sse2) QV_AVERAGE_ASM(8, 16, sse2, Sse2) QV_AVERAGE_ASM(16, 16, sse2, Sse2)

QV_AVERAGE16_ASM(2, 2, sse2, Sse2) QV_AVERAGE16_ASM(4, 2, sse2, Sse2) QV_AVERAGE16_ASM(2, 4, sse2, Sse2)
QV_AVERAGE16_ASM(4, 4, sse2, Sse2) QV_AVERAGE16_ASM(8, 4, sse2, Sse2) QV_AVERAGE16_ASM(2, 8, sse2, Sse2)
QV_AVERAGE16_ASM(4, 8, sse2, Sse2) QV_AVERAGE16_ASM(8, 8, sse2, Sse2) QV_AVERAGE16_ASM(16, 8, sse2, Sse2)
QV_AVERAGE16_ASM(4, 16, sse2, Sse2) QV_AVERAGE16_ASM(8, 16, sse2, Sse2) QV_AVERAGE16_ASM(16, 16, sse2, Sse2)

QV_UNIDIR_ASM(2, 2, sse2, false) QV_UNIDIR_ASM(4, 2, sse2, false) QV_UNIDIR_ASM(2, 4, sse2, false)
QV_UNIDIR_ASM(4, 4, sse2, false) QV_UNIDIR_ASM(8, 4, sse2, false) QV_UNIDIR_ASM(2, 8, sse2, false)
QV_UNIDIR_ASM(4, 8, sse2, false) QV_UNIDIR_ASM(8, 8, sse2, false) QV_UNIDIR_ASM(16, 8, sse2, false)
QV_UNIDIR_ASM(4, 16, sse2, false)

QV_UNIDIR16_ASM(2, 2, sse2) QV_UNIDIR16_ASM(4, 2, sse2) QV_UNIDIR16_ASM(2, 4, sse2) QV_UNIDIR16_ASM(4, 4, sse2)
QV_UNIDIR16_ASM(8, 4, sse2) QV_UNIDIR16_ASM(2, 8, sse2) QV_UNIDIR16_ASM(4, 8, sse2) QV_UNIDIR16_ASM(8, 8, sse2)
QV_UNIDIR16_ASM(16, 8, sse2) QV_UNIDIR16_ASM(4, 16, sse2)

QV_BIDIR_ASM(2, 2, sse2, false) QV_BIDIR_ASM(4, 2, sse2, false) QV_BIDIR_ASM(2, 4, sse2, false)
QV_BIDIR_ASM(4, 4, sse2, false) QV_BIDIR_ASM(8, 4, sse2, false) QV_BIDIR_ASM(2, 8, sse2, false)
QV_BIDIR_ASM(4, 8, sse2, false) QV_BIDIR_ASM(8, 8, sse2, false) QV_BIDIR_ASM(16, 8, sse2, false)
QV_BIDIR_ASM(4, 16, sse2, false) QV_BIDIR_ASM(8, 16, sse2, false)

QV_BIDIR16_ASM(2, 2, sse2) QV_BIDIR16_ASM(4, 2, sse2) QV_BIDIR16_ASM(2, 4, sse2) QV_BIDIR16_ASM(4, 4, sse2)
QV_BIDIR16_ASM(8, 4, sse2) QV_BIDIR16_ASM(2, 8, sse2) QV_BIDIR16_ASM(4, 8, sse2) QV_BIDIR16_ASM(8, 8, sse2)
QV_BIDIR16_ASM(16, 8, sse2) QV_BIDIR16_ASM(4, 16, sse2)
