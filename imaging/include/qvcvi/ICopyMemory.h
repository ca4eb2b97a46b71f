// Memory copies and fills of the image library, for clients of the module.
#pragma once

#include <cstdint>

#include "qv/IQVUnknown.h"

namespace qvcvi {

using namespace qv::guid_parse::literals;

// Ordinary stores up to a quarter of the processor's L2 cache, streaming
// stores beyond. Pointers are not checked; a count of 0 writes nothing; the
// blocks of a copy must not overlap. Each returns 0, or E_FAIL when the
// kernel failed.
struct ICopyMemory : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{A3EA29A5-5FA1-455A-81B0-BEC10EC6173D}"_guid;

    virtual HRESULT CopyMemoryFast(uint8_t* dst, uint8_t* src, uint32_t size) = 0;
    virtual HRESULT SetMemoryByte(uint8_t* dst, uint32_t count, uint8_t value) = 0;
    virtual HRESULT SetMemoryWord(uint16_t* dst, uint32_t count, uint16_t value) = 0;
    virtual HRESULT SetMemoryDword(uint32_t* dst, uint32_t count, uint32_t value) = 0;
    // size bytes of zero.
    virtual HRESULT ZeroMemoryFast(uint8_t* dst, uint32_t size) = 0;

protected:
    ~ICopyMemory() = default;
};

}  // namespace qvcvi
