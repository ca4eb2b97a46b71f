// The ladders of the 16-bit planar to Y21X families; callers call impl::p.
//
// A family here with row 0 alone is run by qv_kernel_check only for its
// canaries and determinism; its values are judged by qv_to_y21x_test (worked
// values, the chroma row of every output row, a model over the sample
// accessors).
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"
#include "qv_color_conversion/qv_to_y21x/qv_to_y21x_rows.h"

QV_KERNEL_FAMILY(qv_convert_p01x_to_y21x_16u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_p01x_to_y21x_16u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_convert_p21x_to_y21x_16u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_p21x_to_y21x_16u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_convert_s420_to_y21x_16u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_s420_to_y21x_16u_reference, eCpu_plain));

QV_KERNEL_FAMILY(qv_convert_s422_to_y21x_16u, qv_image_pair_kind::function_t,
    QV_KERNEL_VARIANT(qv_convert_s422_to_y21x_16u_reference, eCpu_plain));
