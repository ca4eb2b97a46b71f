// The memory copy component: the library's memory kernels for clients of the module.
#pragma once

#include "qv/QVComObject.h"
#include "qvcvi/ICopyMemory.h"
#include "qvcvi/QVConvertImage.h"

namespace qvcvi {

class CCopyMemory : public qv::QVComObjectRoot<CCopyMemory, &CLINFO_CopyMemory>, public ICopyMemory {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override;

    HRESULT CopyMemoryFast(uint8_t* dst, uint8_t* src, uint32_t size) override;
    HRESULT SetMemoryByte(uint8_t* dst, uint32_t count, uint8_t value) override;
    HRESULT SetMemoryWord(uint16_t* dst, uint32_t count, uint16_t value) override;
    HRESULT SetMemoryDword(uint32_t* dst, uint32_t count, uint32_t value) override;
    HRESULT ZeroMemoryFast(uint8_t* dst, uint32_t size) override;
};

}  // namespace qvcvi
