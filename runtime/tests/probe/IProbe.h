// The interface of the plain probe library that the loader tests open.
#pragma once

#include <cstdint>

#include "qv/IQVUnknown.h"

struct IProbe : qv::IQVUnknown {
    static constexpr qv::IID __uuid = {0x6A1C0F3E, 0x52D4, 0x4C1B, {0x9E, 0x47, 0x0B, 0x8D, 0x21, 0x6F, 0xA3, 0x55}};
    // The file the library was loaded from, as the loader records it.
    virtual const char* Where() = 0;

protected:
    ~IProbe() = default;
};

// Exports of the probe library.
extern "C" {
// A new probe holding one reference for the caller.
typedef qv::IQVUnknown* (*CreateProbeFn)();
// Probes alive in the library.
typedef int (*ProbeLiveFn)();
}
