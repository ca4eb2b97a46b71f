// Test-side binarisers of CABAC syntax elements (ITU-T H.264 clause 9.3.2: U, TU, UEG3 and the
// mb_type and sub_mb_type bin strings of Tables 9-36 to 9-38) over the test encoder, and a case
// that encodes such bins, decodes them with the product and compares the contexts afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cabac_encoder.h"
#include "h264_bit_writer.h"
#include "qv_h264_decoder/entropy/qv_h264_bit_stream_cabac.h"

namespace h264test {

// One bin: context coded with ctx, or bypass.
struct CabacBin {
    uint16_t ctx = 0;
    uint8_t bin = 0;
    bool bypass = false;
    static CabacBin Bypass(unsigned b) { return {0, uint8_t(b), true}; }
};

// Context bytes with pStateIdx below 62, where every bin moves its context, so the byte of a
// context that was used always differs from one that was not.
inline std::vector<uint8_t> RandomContexts(std::mt19937& rng) {
    std::vector<uint8_t> c(CABAC_CONTEXT_NUMBER);
    for (uint8_t& b : c)
        b = uint8_t(2 * (rng() % 62) + (rng() & 1));
    return c;
}

class CabacBins {
public:
    CabacBins(CabacEncoder& enc, std::vector<uint8_t>& ctx) : m_enc(enc), m_ctx(ctx) {}

    void Decision(uint32_t ctx, unsigned bin) { m_enc.EncodeDecision(m_ctx[ctx], bin); }
    void Bypass(unsigned bin) { m_enc.EncodeBypass(bin); }
    void Terminate(unsigned bin) { m_enc.EncodeTerminate(bin); }
    void Raw(const std::vector<CabacBin>& bins) {
        for (const CabacBin& b : bins)
            b.bypass ? Bypass(b.bin) : Decision(b.ctx, b.bin);
    }

    // ref_idx: unary (U), ctxIdxOffset 54; bin 0 takes ctxIdxInc, bin 1 increment 4, the rest 5.
    void RefIdx(uint32_t value, uint32_t inc) {
        for (uint32_t b = 0; b <= value; ++b)
            Decision(54 + (b == 0 ? inc : b == 1 ? 4 : 5), b < value ? 1 : 0);
    }

    // mvd: UEG3 with signedValFlag 1 and uCoff 9; prefix TU (cMax 9) with increments inc, 3, 4,
    // 5, 6, 6, ...; suffix Exp-Golomb of order 3 in bypass bins; the sign in bypass.
    void Mvd(int32_t value, uint32_t offset, uint32_t inc) {
        const uint32_t absValue = uint32_t(value < 0 ? -int64_t(value) : value);
        const uint32_t prefix = absValue < 9 ? absValue : 9;
        for (uint32_t b = 0; b < 9 && b <= prefix; ++b) {
            const uint32_t ctxInc = b == 0 ? inc : b < 4 ? b + 2 : 6;
            Decision(offset + ctxInc, b < prefix ? 1 : 0);
        }
        if (absValue >= 9) {
            uint32_t s = absValue - 9;
            unsigned k = 3;
            while (s >= (1u << k)) {
                Bypass(1);
                s -= 1u << k;
                ++k;
            }
            Bypass(0);
            while (k-- > 0)
                Bypass((s >> k) & 1);
        }
        if (absValue != 0)
            Bypass(value < 0 ? 1 : 0);
    }

private:
    CabacEncoder& m_enc;
    std::vector<uint8_t>& m_ctx;
};

// Bins encoded from initial contexts, closed by a terminating bin 1, placed in a buffer with
// exactly the decoder's padding behind it.
class CabacCase {
public:
    explicit CabacCase(std::vector<uint8_t> initial) : m_initial(std::move(initial)), m_contexts(m_initial) {}

    template <typename F>
    void Encode(F body) {
        BitWriter w;
        CabacEncoder enc(w);
        m_contexts = m_initial;
        CabacBins bins(enc, m_contexts);
        body(bins);
        enc.EncodeTerminate(1);
        w.AlignZero();
        const std::vector<uint8_t>& bytes = w.Bytes();
        m_size = bytes.size();
        m_buffer.reset(new uint8_t[m_size + SOURCE_SAFE_GUARD]);
        std::memcpy(m_buffer.get(), bytes.data(), m_size);
        std::memset(m_buffer.get() + m_size, 0xFF, SOURCE_SAFE_GUARD);
    }

    // Starts a decoder on the bins with the initial contexts.
    void Start(H264_BIT_STREAM_CABAC& bs) const {
        std::memset(&bs, 0, sizeof(bs));
        QuovantSoftware::InitializeBitStream(bs, m_buffer.get(), m_buffer.get() + m_size);
        std::memcpy(bs.context, m_initial.data(), CABAC_CONTEXT_NUMBER);
        QuovantSoftware::InitializeCABACDecoding(bs);
    }
    void Start() { Start(m_bs); }
    H264_BIT_STREAM_CABAC& bs() { return m_bs; }

    // The decoder stands right before the closing bin and holds the encoder's contexts.
    void ExpectFinished(H264_BIT_STREAM_CABAC& bs, const std::string& what) const {
        EXPECT_EQ(QuovantSoftware::DecodeCABACSymbolEnd(bs), 1u) << what << ": bins left over or missing";
        for (size_t i = 0; i < CABAC_CONTEXT_NUMBER; ++i)
            EXPECT_EQ(int(bs.context[i]), int(m_contexts[i])) << what << ": context " << i;
    }
    void ExpectFinished(const std::string& what) { ExpectFinished(m_bs, what); }

private:
    std::vector<uint8_t> m_initial;
    std::vector<uint8_t> m_contexts;
    std::unique_ptr<uint8_t[]> m_buffer;
    size_t m_size = 0;
    H264_BIT_STREAM_CABAC m_bs{};
};

}  // namespace h264test
