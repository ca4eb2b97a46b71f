// What the intra prediction references share: the sample type of a record,
// and the only two values that depend on the bit depth.
#pragma once

#include "qv_h264_functions/qv_h264_records.h"

#include <cstdint>
#include <type_traits>

namespace qv_h264_intra_detail {

template <class Rec>
using sample_t = std::remove_cv_t<std::remove_pointer_t<decltype(Rec::pPlane)>>;
template <class Rec>
using chroma_sample_t = std::remove_cv_t<std::remove_pointer_t<std::remove_extent_t<decltype(Rec::pPlanes)>>>;

// 8-bit kernels never read bitDepth.
template <class data_t>
inline int32_t no_neighbour_dc(uint32_t bitDepth)
{
    if constexpr (sizeof(data_t) == 1)
        return 128;
    else
        return int32_t{1} << (bitDepth - 1);
}

template <class data_t>
inline int32_t max_sample(uint32_t bitDepth)
{
    if constexpr (sizeof(data_t) == 1)
        return 255;
    else
        return (int32_t{1} << bitDepth) - 1;
}

template <class data_t>
inline data_t clip_sample(int32_t v, uint32_t bitDepth)
{
    const int32_t top = max_sample<data_t>(bitDepth);
    return static_cast<data_t>(v < 0 ? 0 : (v > top ? top : v));
}

// The luma kernels take "left" only when both halves are there.
inline bool has_left(uint32_t n)
{
    return (n & H264_LEFT) == H264_LEFT;
}

} // namespace qv_h264_intra_detail
