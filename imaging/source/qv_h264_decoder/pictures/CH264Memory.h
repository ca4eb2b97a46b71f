// A pooled buffer holding the stored slice data of a frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "qv_basic/qv_basic_types.h"

class CH264Memory {
public:
    CH264Memory() = default;
    virtual ~CH264Memory() { Close(); }
    CH264Memory(const CH264Memory&) = delete;
    CH264Memory& operator=(const CH264Memory&) = delete;

    // Keeps the buffer when it holds bytes already; otherwise a new 64-byte aligned buffer.
    // QV_ERROR_ALLOCATION leaves no buffer.
    eQvStatus Init(size_t bytes);
    void Close();

    uint8_t* m_pbBuf = nullptr;
    size_t m_bufSize = 0;
    size_t m_dataSize = 0;

private:
    struct Free {
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t, Free> m_owned;
};
