// Test-side writer of one CABAC residual block's significance map and levels (clauses
// 7.3.5.3.3, 9.3.2.3 and 9.3.3.1.3) over the test encoder; the coded_block_flag is the caller's.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "cabac_encoder.h"

namespace h264test {

// A residual block's bins as clauses 7.3.5.3.3, 9.3.2.3 and 9.3.3.1.3 write them, given its
// coefficients in scan order (n positions) and the context rules of its kind; the level
// contexts start at levelBase and chroma DC (chromaDC) caps them one lower.
struct BlockEncoder {
    CabacEncoder& enc;
    std::vector<uint8_t>& ctx;

    void Levels(const std::vector<int64_t>& coeffs, uint32_t levelBase, bool chromaDC) {
        uint32_t eq1 = 0;
        uint32_t gt1 = 0;
        for (size_t k = coeffs.size(); k-- > 0;) {
            if (coeffs[k] == 0)
                continue;
            const uint64_t absMinus1 = uint64_t(coeffs[k] < 0 ? -coeffs[k] : coeffs[k]) - 1;
            const uint32_t first = levelBase + (gt1 != 0 ? 0 : std::min<uint32_t>(4, 1 + eq1));
            const uint32_t rest = levelBase + 5 + std::min<uint32_t>(chromaDC ? 3 : 4, gt1);
            // Prefix: truncated unary with cMax 14.
            const uint64_t prefix = std::min<uint64_t>(absMinus1, 14);
            for (uint64_t b = 0; b < 14 && b <= prefix; ++b)
                enc.EncodeDecision(ctx[b == 0 ? first : rest], b < prefix ? 1 : 0);
            if (absMinus1 >= 14) {
                // Suffix: Exp-Golomb of order 0 in bypass bins.
                uint64_t s = absMinus1 - 14;
                unsigned k0 = 0;
                while (s >= (uint64_t(1) << k0)) {
                    enc.EncodeBypass(1);
                    s -= uint64_t(1) << k0;
                    ++k0;
                }
                enc.EncodeBypass(0);
                while (k0-- > 0)
                    enc.EncodeBypass(unsigned(s >> k0) & 1);
            }
            enc.EncodeBypass(coeffs[k] < 0 ? 1 : 0);
            if (absMinus1 == 0)
                ++eq1;
            else
                ++gt1;
        }
    }

    template <class Inc>
    void Block(const std::vector<int64_t>& coeffs, uint32_t sigBase, uint32_t lastBase, uint32_t levelBase,
               bool chromaDC, Inc inc) {
        size_t last = 0;
        for (size_t i = 0; i < coeffs.size(); ++i)
            if (coeffs[i] != 0)
                last = i;
        for (size_t i = 0; i + 1 < coeffs.size() && i <= last; ++i) {
            enc.EncodeDecision(ctx[sigBase + inc(uint32_t(i))], coeffs[i] != 0);
            if (coeffs[i] != 0)
                enc.EncodeDecision(ctx[lastBase + inc(uint32_t(i))], i == last);
        }
        Levels(coeffs, levelBase, chromaDC);
    }
};

}  // namespace h264test
