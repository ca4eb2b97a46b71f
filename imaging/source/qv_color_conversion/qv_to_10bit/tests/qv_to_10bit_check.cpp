// Registry lines of the 10-bit and 16-bit packed 4:2:2 families.
#include "qv_color_conversion/qv_to_10bit/qv_to_10bit_families.h"
#include "qv_color_conversion/tests/qv_conversion_checkers.h"

using qv_conversion_tests::merged;
using qv_conversion_tests::packed_pair;

// In each pair the destination format comes first. All three source orders are listed because the
// rows pick their shuffle by the source's code.
QVTS_REGISTER_FAMILY(qv_convert_xyzy_to_qv10_8u16u_namespace::impl, merged({packed_pair(QV_FORMAT_QV10, QV_FORMAT_UYVY), packed_pair(QV_FORMAT_QV10, QV_FORMAT_YUY2), packed_pair(QV_FORMAT_QV10, QV_FORMAT_YVYU)}));
QVTS_REGISTER_FAMILY(qv_convert_xyzy_to_v210_8u16u_namespace::impl, merged({packed_pair(QV_FORMAT_V210, QV_FORMAT_UYVY), packed_pair(QV_FORMAT_V210, QV_FORMAT_YUY2), packed_pair(QV_FORMAT_V210, QV_FORMAT_YVYU)}));
// Y210 and Y216 are shared out over the source orders; the reference row never looks at the
// destination's code.
QVTS_REGISTER_FAMILY(qv_convert_xyzy_to_y21x_8u16u_namespace::impl, merged({packed_pair(QV_FORMAT_Y210, QV_FORMAT_UYVY), packed_pair(QV_FORMAT_Y216, QV_FORMAT_YUY2), packed_pair(QV_FORMAT_Y210, QV_FORMAT_YVYU)}));
// Both source codes take the same path, since the rows shift every word down by six whichever it
// is.
QVTS_REGISTER_FAMILY(qv_convert_y21x_to_qv10_16u_namespace::impl, merged({packed_pair(QV_FORMAT_QV10, QV_FORMAT_Y210), packed_pair(QV_FORMAT_QV10, QV_FORMAT_Y216)}));
QVTS_REGISTER_FAMILY(qv_convert_qv10_to_y21x_16u_namespace::impl, merged({packed_pair(QV_FORMAT_Y210, QV_FORMAT_QV10), packed_pair(QV_FORMAT_Y216, QV_FORMAT_QV10)}));
