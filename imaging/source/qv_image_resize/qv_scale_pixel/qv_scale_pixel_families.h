// The ladders of the BGR, BGRA and NV12 chroma families; callers call impl::p.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_image_resize/qv_scale_pixel/qv_scale_pixel_rows.h"

// Gathers the plain, SSE and AVX2 rows of each kernel into one family, each row listed with the
// processor feature it needs. The rows of a family share function_t, so one can replace another
// without a change at the call. The tests take impl::table[0] for the reference and measure the
// other rows against it, so the eCpu_plain row has to stay first in each list.
QV_KERNEL_FAMILY(qv_resize_bgra_image_width_out_8u, qv_scale_pixel_namespace::function_t,
    QV_KERNEL_VARIANT(qv_resize_bgra_image_width_out_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_resize_bgra_image_width_out_8u_sse2_asm,   eCpu_sse2),
    QV_KERNEL_VARIANT(qv_resize_bgra_image_width_out_8u_sse3s_asm,  eCpu_sse3s));

QV_KERNEL_FAMILY(qv_scale_bgra_image_down_horz_8u, qv_scale_pixel_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_bgra_image_down_horz_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_bgra_image_down_horz_8u_sse3s_asm,  eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_scale_bgra_image_down_horz_8u_avx2_asm,   eCpu_avx2));

// Takes reductions up to exactly 3:1, that is S <= 3 * D: 1920 to 640 still fits, while 1920 to
// 639 (3 * 639 = 1917) needs the any-ratio family above.
QV_KERNEL_FAMILY(qv_scale_bgra_image_down_horz_1till3to1_8u, qv_scale_pixel_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_bgra_image_down_horz_1till3to1_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_bgra_image_down_horz_1till3to1_8u_sse3s_asm,  eCpu_sse3s),
    QV_KERNEL_VARIANT(qv_scale_bgra_image_down_horz_1till3to1_8u_avx2_asm,   eCpu_avx2));

QV_KERNEL_FAMILY(qv_resize_bgr_image_width_out_8u, qv_scale_pixel_namespace::function_t,
    QV_KERNEL_VARIANT(qv_resize_bgr_image_width_out_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_resize_bgr_image_width_out_8u_sse2_asm,   eCpu_sse2),
    QV_KERNEL_VARIANT(qv_resize_bgr_image_width_out_8u_sse3s_asm,  eCpu_sse3s));

QV_KERNEL_FAMILY(qv_scale_bgr_image_down_horz_8u, qv_scale_pixel_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_bgr_image_down_horz_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_bgr_image_down_horz_8u_sse3s_asm,  eCpu_sse3s));

// The sse3s row hands the call to the reference itself when the chroma plane's source width is
// below 2 or its target width is above 65536.
QV_KERNEL_FAMILY(qv_scale_uv_plane_up_horz_8u, qv_scale_pixel_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_uv_plane_up_horz_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_uv_plane_up_horz_8u_sse3s_asm,  eCpu_sse3s));

QV_KERNEL_FAMILY(qv_scale_uv_plane_down_horz_8u, qv_scale_pixel_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_uv_plane_down_horz_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_uv_plane_down_horz_8u_sse3s_asm,  eCpu_sse3s));

QV_KERNEL_FAMILY(qv_scale_uv_plane_down_horz_1till3to1_8u, qv_scale_pixel_namespace::function_t,
    QV_KERNEL_VARIANT(qv_scale_uv_plane_down_horz_1till3to1_8u_reference, eCpu_plain),
    QV_KERNEL_VARIANT(qv_scale_uv_plane_down_horz_1till3to1_8u_sse3s_asm,  eCpu_sse3s));
