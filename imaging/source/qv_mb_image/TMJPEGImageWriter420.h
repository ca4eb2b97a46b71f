// Stores 4:2:0 JPEG MCUs (four luma blocks, Cb, Cr) into a picture: the
// field walk (progressive 0, one field of an interlaced frame) or the
// line-by-line walk (progressive 1).
#pragma once

#include "qv_mb_image/CImageWriter.h"

namespace QuovantSoftware {

template <uint32_t progressive>
class TMJPEGImageWriter420 : public CImageWriter<16, progressive> {
public:
    // As TMJPEGImageWriter::SetDestination; Y16, Y16A and AYUV have no 4:2:0 kernel.
    eQvStatus SetDestination(const IMAGE& destination, uint32_t fieldNum, uint32_t flags) override;
};

extern template class TMJPEGImageWriter420<0>;
extern template class TMJPEGImageWriter420<1>;

} // namespace QuovantSoftware
