// Stores 4:2:2 JPEG MCUs (two luma blocks, Cb, Cr) into a picture: the field
// walk (progressive 0) or the line-by-line walk (progressive 1).
#pragma once

#include "qv_mb_image/CImageWriter.h"

namespace QuovantSoftware {

template <uint32_t progressive>
class TMJPEGImageWriter : public CImageWriter<8, progressive> {
public:
    // A progressive writer walks the whole picture: field number 1 is refused
    // (QV_ERROR_INVALID_PARAMETER), its rows would run below the picture.
    eQvStatus SetDestination(const IMAGE& destination, uint32_t fieldNum, uint32_t flags) override;
};

extern template class TMJPEGImageWriter<0>;
extern template class TMJPEGImageWriter<1>;

} // namespace QuovantSoftware
