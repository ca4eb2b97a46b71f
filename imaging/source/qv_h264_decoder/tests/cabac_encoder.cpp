// Test-side CABAC encoder (ITU-T H.264 clause 9.3.4).
#include "cabac_encoder.h"

#include "qv_h264_decoder/entropy/qv_h264_bit_stream_cabac.h"

namespace h264test {

namespace {
// Table 9-45 in its own form: transIdxLPS by pStateIdx (the decoder keeps a byte-indexed form).
constexpr uint8_t kTransIdxLPS[64] = {
    0,  0,  1,  2,  2,  4,  4,  5,  6,  7,  8,  9,  9,  11, 11, 12, 13, 13, 15, 15, 16, 16,
    18, 18, 19, 19, 21, 21, 22, 22, 23, 24, 24, 25, 26, 26, 27, 27, 28, 29, 29, 30, 30, 30,
    31, 32, 32, 33, 33, 33, 34, 34, 35, 35, 35, 36, 36, 36, 37, 37, 37, 38, 38, 63,
};
}  // namespace

void CabacEncoder::EncodeDecision(uint8_t& ctx, unsigned bin) {
    unsigned pState = ctx >> 1;
    unsigned valMPS = ctx & 1;
    // Between calls m_range lies in 256 to 510, so its bits 6 and 7 pick one of four quarters: 300
    // gives 0, 450 gives 3.
    const uint32_t qRangeIdx = (m_range >> 6) & 3;
    // Table 9-44 is checked against libavcodec separately; the encoder reads it by pStateIdx.
    const uint32_t rangeLPS = QuovantSoftware::rangeTabLPS[2 * pState][qRangeIdx];
    m_range -= rangeLPS;
    if (bin != valMPS) {
        // The less probable symbol owns the top of the interval, so low steps over the other part.
        m_low += m_range;
        m_range = rangeLPS;
        if (pState == 0)
            valMPS = 1 - valMPS;
        pState = kTransIdxLPS[pState];
    } else if (pState < 62) {
        ++pState;
    }
    ctx = uint8_t(2 * pState + valMPS);
    RenormE();
}

void CabacEncoder::RenormE() {
    while (m_range < 256) {
        if (m_low < 256) {
            PutBit(0);
        } else if (m_low >= 512) {
            m_low -= 512;
            PutBit(1);
        } else {
            // Low in 256 to 511 leaves the bit undecided; it is counted here, and PutBit later
            // writes it as the inverse of the next settled bit.
            m_low -= 256;
            ++m_bitsOutstanding;
        }
        m_range <<= 1;
        m_low <<= 1;
    }
}

void CabacEncoder::PutBit(unsigned b) {
    // The first bit after Init is dropped, but outstanding bits are still written after it.
    if (m_firstBitFlag)
        m_firstBitFlag = false;
    else
        m_w.Bits(b, 1);
    for (; m_bitsOutstanding > 0; --m_bitsOutstanding)
        m_w.Bits(1 - b, 1);
}

void CabacEncoder::EncodeBypass(unsigned bin) {
    // Doubling low stands in for halving the range, so m_range stays unchanged and the thresholds
    // are 1024 and 512, twice those in RenormE.
    m_low <<= 1;
    if (bin)
        m_low += m_range;
    if (m_low >= 1024) {
        PutBit(1);
        m_low -= 1024;
    } else if (m_low < 512) {
        PutBit(0);
    } else {
        m_low -= 512;
        ++m_bitsOutstanding;
    }
}

void CabacEncoder::EncodeTerminate(unsigned bin) {
    m_range -= 2;
    if (bin) {
        m_low += m_range;
        Flush();
    } else {
        RenormE();
    }
}

void CabacEncoder::Flush() {
    // A range of 2 makes RenormE shift seven times, up to 256. Three more bits of low follow, the
    // last forced to 1, which serves as the stop bit at the end of a slice.
    m_range = 2;
    RenormE();
    PutBit((m_low >> 9) & 1);
    m_w.Bits(((m_low >> 7) & 3) | 1, 2);
}

}  // namespace h264test
