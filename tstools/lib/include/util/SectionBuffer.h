// The byte buffer a zone-alert section is written into or read from.
#pragma once

#include "util/VBuffRW.h"

namespace util {

// A VBuffRW with room for 1024 bytes reserved, so that the sections of the
// generator and of the checker never reallocate.
class SectionBuffer : public VBuffRW {
public:
    SectionBuffer() { reserve(1024); }
};

}  // namespace util
