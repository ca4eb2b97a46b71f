// The coefficient scratch of one coding thread: a guarded, 64-byte aligned
// run of 8x8 blocks of 16-bit values.
#pragma once

#include <cstdint>

#include "qv_vm/automatic_memory.h"

namespace QuovantSoftware::qvmj {

class CMCU {
public:
    // all blocks in the buffer, dct of them transformed. m_lpsMCUData is null
    // when the allocation failed.
    CMCU(uint32_t all, uint32_t dct) : m_dwAllUnits(all), m_dwDCTUnits(dct)
    {
        m_memory.SetAlignment(64);
        if (m_memory.Allocate(size_t(all) * 64) == QV_STATUS_OK) {
            m_lpwData = static_cast<uint16_t*>(m_memory);
            m_lpsMCUData = reinterpret_cast<int16_t*>(m_lpwData);
        }
    }
    virtual ~CMCU() = default;
    CMCU(const CMCU&) = delete;
    CMCU& operator=(const CMCU&) = delete;

    uint32_t m_dwAllUnits;
    uint32_t m_dwDCTUnits;
    int16_t* m_lpsMCUData = nullptr;
    uint16_t* m_lpwData = nullptr;

private:
    automatic_memory<uint16_t> m_memory;
};

} // namespace QuovantSoftware::qvmj
