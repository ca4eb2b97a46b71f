// Row addressing shared by the reference rows.
#pragma once

#include "qv_basic/qv_image_types.h"

#include <cstddef>
#include <cstdint>

namespace qv_resize_plane_detail {

template <class T>
inline T* plane_row(const IMAGE* pImage, uint32_t planeIndex, uint32_t row)
{
    return reinterpret_cast<T*>(static_cast<unsigned char*>(pImage->pvPlane[planeIndex]) +
                                static_cast<ptrdiff_t>(row) * pImage->planeStride[planeIndex]);
}

} // namespace qv_resize_plane_detail
