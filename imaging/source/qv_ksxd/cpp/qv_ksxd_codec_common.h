// What the KSXD, KSXT and KSXU codec classes share beside the frame format.
#pragma once

#include "qv_basic/qv_basic_types.h"

namespace QuovantSoftware {

inline bool qvKsxdSameSize(const qvSize& a, const qvSize& b) { return a.width == b.width && a.height == b.height; }

} // namespace QuovantSoftware
