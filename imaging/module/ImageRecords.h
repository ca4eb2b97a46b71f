// The image records the components hand the library's services: zeroed,
// then filled with the format and size; planes are the caller's to set.
#pragma once

#include <cstdint>

#include "qv_basic/qv_format_ids.h"
#include "qv_basic/qv_image_types.h"

namespace qvcvi {

inline IMAGE ImageRecord(eColorFormat format, eColorSpace space, uint32_t width, uint32_t height)
{
    IMAGE image = {};
    image.format.colorFormat = format;
    image.format.colorSpace = space;
    image.format.dimension = {width, height};
    return image;
}

// The colour space is the one the library gives the id, which is why it is
// read only after the lookup.
inline IMAGE ImageRecordOfId(uint32_t id, uint32_t width, uint32_t height)
{
    eColorSpace space = DEFAULT;
    const eColorFormat format = QuovantSoftware::qvGetFormat(space, id);
    return ImageRecord(format, space, width, height);
}

}  // namespace qvcvi
