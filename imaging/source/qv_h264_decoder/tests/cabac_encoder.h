// Test-side CABAC encoder, written from ITU-T H.264 clause 9.3.4: decision, bypass and
// terminating bins, the flush, and the I_PCM hand-over, into a BitWriter.
#pragma once

#include <cstdint>

#include "h264_bit_writer.h"

namespace h264test {

class CabacEncoder {
public:
    explicit CabacEncoder(BitWriter& w) : m_w(w) { Init(); }
    // 9.3.4.1; also after I_PCM samples.
    void Init() {
        m_low = 0;
        m_range = 510;
        m_firstBitFlag = true;
        m_bitsOutstanding = 0;
    }
    // ctx is the context byte pStateIdx * 2 + valMPS, updated in place.
    void EncodeDecision(uint8_t& ctx, unsigned bin);
    void EncodeBypass(unsigned bin);
    void EncodeTerminate(unsigned bin);  // bin 1 flushes

private:
    void RenormE();
    void PutBit(unsigned b);
    void Flush();

    BitWriter& m_w;
    uint32_t m_low = 0;
    uint32_t m_range = 510;
    bool m_firstBitFlag = true;
    uint32_t m_bitsOutstanding = 0;
};

}  // namespace h264test
