// Sample helpers of the inter-prediction reference rows.
#pragma once

#include <algorithm>
#include <cstdint>

#include "qv_h264_functions/qv_h264_records.h"

namespace qv_h264_inter_reference {

// The largest sample value of a row: 255 for 8-bit planes, else from the record's depth.
template <class data_t, class record_t>
inline int32_t max_sample(const record_t* p)
{
    if constexpr (sizeof(data_t) == 1)
        return 255;
    else
        return (1 << p->bitDepth) - 1;
}

inline int32_t clip(int32_t v, int32_t maxValue) { return std::min(std::max(v, 0), maxValue); }

} // namespace qv_h264_inter_reference
