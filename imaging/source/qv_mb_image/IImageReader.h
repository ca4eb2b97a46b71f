// The interface of the macroblock image readers an encoder walks a picture with.
#pragma once

#include <cstdint>

#include "qv_basic/qv_basic_types.h"
#include "qv_basic/qv_image_types.h"

namespace QuovantSoftware {

class IImageReader {
public:
    virtual ~IImageReader() = default;
    // Prepares the walk over one coded picture of source (fieldNum and bit 0
    // of flags as the writers take them). QV_ERROR_INVALID_FORMAT for a
    // format without a load kernel, QV_ERROR_ALLOCATION for the scratch lines.
    virtual eQvStatus SetSource(const IMAGE& source, uint32_t fieldNum, uint32_t flags) = 0;
    virtual void BeginImage() = 0;
    virtual void BeginMbRow(uint32_t mbY) = 0;
    virtual void Advance(uint32_t count) = 0;
    // Loads the current MCU into psMCU (16-byte aligned) and steps one column.
    virtual void LoadMb(int16_t* psMCU) = 0;
    virtual void FinishMbRow() = 0;
    virtual void FinishImage() = 0;
};

} // namespace QuovantSoftware
