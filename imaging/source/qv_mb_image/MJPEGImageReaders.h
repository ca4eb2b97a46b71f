// The 4:2:2 JPEG MCU readers: MJPEG::CImageReader walks one field of an
// interlaced frame, MJPEG::CFieldReader a picture line by line (a progressive
// frame, or a field handed over as an image of its own).
#pragma once

#include "qv_mb_image/CImageReader.h"

namespace QuovantSoftware::MJPEG {

class CImageReader : public QuovantSoftware::CImageReader<8, 0> {
public:
    eQvStatus SetSource(const IMAGE& source, uint32_t fieldNum, uint32_t flags) override;
    // A short last MCU row comes with its last line repeated down to the
    // eighth, so every block is the picture's own whatever the buffer held.
    void LoadMb(int16_t* psMCU) override;
};

class CFieldReader : public QuovantSoftware::CImageReader<8, 1> {
public:
    // Ignores fieldNum and flags: the walk always covers every line from line 0.
    eQvStatus SetSource(const IMAGE& source, uint32_t fieldNum, uint32_t flags) override;
    // As MJPEG::CImageReader::LoadMb.
    void LoadMb(int16_t* psMCU) override;
};

} // namespace QuovantSoftware::MJPEG
