// The ladders of the packed 4:2:2, packed to NV12 and buffer families;
// callers call impl::p.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_image_resize/qv_scale_packed/qv_scale_packed_rows.h"

// Lists, for each packed scaling operation, the kernels that can carry it out, each tagged with
// the CPU level it needs. Every list opens with the plain C reference and goes on to higher
// instruction sets. Two signatures occur: image kernels take constant descriptors, while buffer
// kernels take writable ones and a factor. This macro builds a list with the reference alone,
// forming its name and its function type by token pasting, so the kernel must end in _reference
// and kind must be the prefix of a namespace that holds function_t.
#define QV_PACKED_FAMILY_0(family, kind)                                                                       \
    namespace family##_namespace {                                                                             \
    using function_t = kind##_namespace::function_t;                                                           \
    inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {                                \
        QV_KERNEL_VARIANT(family##_reference, eCpu_plain),                                                     \
    };                                                                                                         \
    using impl = QuovantSoftware::kernel_family<variants>;                                                     \
    }

// The families with uyvy or yuy2 in their names come in pairs, one for each byte layout, so the
// caller has to choose by format before the call.
QV_KERNEL_FAMILY(qv_scale_uyvy_image_down_horz_8to6_8u, qv_scale_packed_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_uyvy_image_down_horz_8to6_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_uyvy_image_down_horz_8to6_8u_sse3s_asm,  eCpu_sse3s));
QV_KERNEL_FAMILY(qv_scale_yuy2_image_down_horz_8to6_8u, qv_scale_packed_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_yuy2_image_down_horz_8to6_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_yuy2_image_down_horz_8to6_8u_sse3s_asm,  eCpu_sse3s));
QV_KERNEL_FAMILY(qv_scale_uyvy_image_down_horz_6to4_8u, qv_scale_packed_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_uyvy_image_down_horz_6to4_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_uyvy_image_down_horz_6to4_8u_sse3s_asm,  eCpu_sse3s));
QV_KERNEL_FAMILY(qv_scale_yuy2_image_down_horz_6to4_8u, qv_scale_packed_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_yuy2_image_down_horz_6to4_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_yuy2_image_down_horz_6to4_8u_sse3s_asm,  eCpu_sse3s));
QV_KERNEL_FAMILY(qv_scale_uyvy_image_up_horz_6to8_8u, qv_scale_packed_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_uyvy_image_up_horz_6to8_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_uyvy_image_up_horz_6to8_8u_sse3s_asm,  eCpu_sse3s));
QV_KERNEL_FAMILY(qv_scale_yuy2_image_up_horz_6to8_8u, qv_scale_packed_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_yuy2_image_up_horz_6to8_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_yuy2_image_up_horz_6to8_8u_sse3s_asm,  eCpu_sse3s));
QV_KERNEL_FAMILY(qv_scale_uyvy_image_up_horz_4to6_8u, qv_scale_packed_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_uyvy_image_up_horz_4to6_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_uyvy_image_up_horz_4to6_8u_sse3s_asm,  eCpu_sse3s));
QV_KERNEL_FAMILY(qv_scale_yuy2_image_up_horz_4to6_8u, qv_scale_packed_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_yuy2_image_up_horz_4to6_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_yuy2_image_up_horz_4to6_8u_sse3s_asm,  eCpu_sse3s));
// The uyvy and yuy2 forms of this enlarger are the only lists here with an sse2 entry between the
// reference and sse3s.
QV_KERNEL_FAMILY(qv_scale_uyvy_image_up_horz_8u, qv_scale_packed_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_uyvy_image_up_horz_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_uyvy_image_up_horz_8u_sse2_asm,   eCpu_sse2),
    QV_KERNEL_VARIANT(qv_scale_uyvy_image_up_horz_8u_sse3s_asm,  eCpu_sse3s));
QV_KERNEL_FAMILY(qv_scale_yuy2_image_up_horz_8u, qv_scale_packed_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_yuy2_image_up_horz_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_yuy2_image_up_horz_8u_sse2_asm,   eCpu_sse2),
    QV_KERNEL_VARIANT(qv_scale_yuy2_image_up_horz_8u_sse3s_asm,  eCpu_sse3s));
// One family for both layouts: the reference takes the layout from the destination's format at run
// time. It handles any reduction, and returns without writing when either width is below 2.
QV_KERNEL_FAMILY(qv_scale_yxyz_image_down_horz_8u, qv_scale_packed_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_yxyz_image_down_horz_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_yxyz_image_down_horz_8u_sse3s_asm,  eCpu_sse3s));
// Doubles both axes. The reference takes its loop bounds from the destination only, so the source
// must supply half its width and height.
QV_KERNEL_FAMILY(qv_scale_yxyz_image_up_1to2_8u, qv_scale_packed_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_yxyz_image_up_1to2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_yxyz_image_up_1to2_8u_sse3s_asm,  eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_scale_yxyz_image_up_1to2_8u_avx2_asm,   eCpu_avx2));
// The two axes differ: 8/3 across and 2 down, as from 720x540 to 1920x1080. The reference does not
// check the sizes against these ratios.
QV_KERNEL_FAMILY(qv_scale_yxyz_image_up_horz_3to8_vert_1to2_8u, qv_scale_packed_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_yxyz_image_up_horz_3to8_vert_1to2_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_yxyz_image_up_horz_3to8_vert_1to2_8u_sse3s_asm,  eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_scale_yxyz_image_up_horz_3to8_vert_1to2_8u_avx2_asm,   eCpu_avx2));
// Triples both axes, as from 640x360 to 1920x1080.
QV_KERNEL_FAMILY(qv_scale_yxyz_image_up_1to3_8u, qv_scale_packed_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_yxyz_image_up_1to3_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_yxyz_image_up_1to3_8u_sse3s_asm,  eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_scale_yxyz_image_up_1to3_8u_avx2_asm,   eCpu_avx2));

// Its reference simply calls that of the general reducer above, so on the plain level both
// families give the same bytes. The split lets ratios up to 3:1 have avx2 and avx512bwvl kernels;
// no other list here reaches avx512.
QV_KERNEL_FAMILY(qv_scale_yxyz_image_down_horz_1till3to1_8u, qv_scale_packed_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_yxyz_image_down_horz_1till3to1_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_yxyz_image_down_horz_1till3to1_8u_sse3s_asm,  eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_scale_yxyz_image_down_horz_1till3to1_8u_avx2_asm,   eCpu_avx2),
    QV_KERNEL_VARIANT(qv_scale_yxyz_image_down_horz_1till3to1_8u_avx512bwvl_asm, eCpu_avx512bwvl));

// Meant for exactly half the width: the reference averages with integers and never looks at the
// source width, so another ratio would crop the row or read past it instead of scaling.
QV_KERNEL_FAMILY(qv_scale_xyzy_to_nv12_down_horz_2to1_8u, qv_scale_packed_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_xyzy_to_nv12_down_horz_2to1_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_xyzy_to_nv12_down_horz_2to1_8u_sse3s_asm,  eCpu_sse3s));

// Takes the ratio from the two widths and weighs samples in float. The destination must not be
// wider than the source, since the carry between outputs relies on each output reading at least
// one sample.
QV_KERNEL_FAMILY(qv_scale_xyzy_to_nv12_down_horz_8u, qv_scale_packed_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_xyzy_to_nv12_down_horz_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_xyzy_to_nv12_down_horz_8u_sse3s_asm,  eCpu_sse3s));

// Has only the reference, which accepts any whole factor. The first argument names the family and
// the second pastes into qv_scale_buffer_namespace; the macro closes its own namespace, so no
// semicolon follows.
QV_PACKED_FAMILY_0(qv_scale_xyzy_to_buffer_down_horz_whole_factor_8u16u, qv_scale_buffer)
QV_KERNEL_FAMILY(qv_scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u, qv_scale_buffer_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u_sse3s_asm,  eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_scale_xyzy_to_buffer_down_horz_whole_factor_2to1_8u16u_avx2_asm,   eCpu_avx2));
// The range in the name is not enforced by the reference, which uses whatever scaling holds. The
// caller has to match the factor to the family.
QV_KERNEL_FAMILY(qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u, qv_scale_buffer_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u_sse3s_asm,  eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_scale_xyzy_to_buffer_down_horz_whole_factor_3or4to1_8u16u_avx2_asm,   eCpu_avx2));
// At factor 8 one row adds up to 8 * 255 = 2040 to a total, so 32 rows fit into 16 bits; the usual
// 8 by 8 block needs only 16320.
QV_KERNEL_FAMILY(qv_scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u, qv_scale_buffer_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u_sse3s_asm,  eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_scale_xyzy_to_buffer_down_horz_whole_factor_5till8to1_8u16u_avx2_asm,   eCpu_avx2));
// Shares the signature of the horizontal steps, but here the 16-bit buffer is the source. The
// descriptors must again be working copies, because a buffer kernel moves their plane pointers on.
QV_KERNEL_FAMILY(qv_convert_buffer_to_nv12_descale_16u8u, qv_scale_buffer_namespace::function_t,
    QV_KERNEL_VARIANT(qv_convert_buffer_to_nv12_descale_16u8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_buffer_to_nv12_descale_16u8u_sse3s_asm,  eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_buffer_to_nv12_descale_16u8u_avx2_asm,   eCpu_avx2));
QV_KERNEL_FAMILY(qv_convert_buffer_to_nv12_descale_log2_16u8u, qv_scale_buffer_namespace::function_t,
    QV_KERNEL_VARIANT(qv_convert_buffer_to_nv12_descale_log2_16u8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_convert_buffer_to_nv12_descale_log2_16u8u_sse3s_asm,  eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_convert_buffer_to_nv12_descale_log2_16u8u_avx2_asm,   eCpu_avx2));

#undef QV_PACKED_FAMILY_0
