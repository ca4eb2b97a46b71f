// CABAC inter syntax through the test-side encoder: ref_idx and mvd, written with binarisers of
// their own from ITU-T H.264 clause 9.3.2 (U for ref_idx, UEG3 for mvd) and the context indices
// of Tables 9-34 and 9-39. Each case ends with a marker bin, and the decoder's context bytes must
// equal the encoder's afterwards, so a context index off by one shows as one context left
// untouched and another moved.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cabac_encoder.h"
#include "h264_bit_writer.h"
#include "h264_cabac_bins.h"
#include "h264_test_seed.h"
#include "qv_h264_decoder/entropy/qv_h264_decode_cabac.h"

using namespace QuovantSoftware;
using h264test::CabacBins;
using h264test::CabacCase;
using h264test::TestSeed;

// ref_idx 0 to 31 at every ctxIdxInc; the first bin's context is 54 + ctxIdxInc, the second 58,
// every later one 59.
TEST(H264CabacInterElements, ReferenceIndexRoundTrip) {
    std::mt19937 rng(TestSeed());
    for (uint32_t inc = 0; inc < 4; ++inc) {
        for (uint32_t value = 0; value < 32; ++value) {
            CabacCase c(h264test::RandomContexts(rng));
            c.Encode([&](CabacBins& b) { b.RefIdx(value, inc); });
            c.Start();
            EXPECT_EQ(qvDecodeReferenceIndex_CABAC(c.bs(), inc), value) << "inc " << inc;
            c.ExpectFinished("ref_idx " + std::to_string(value) + " inc " + std::to_string(inc));
        }
    }
}

// The cap: 31 1-bins decode as 31, a 32nd raises the bitstream error.
TEST(H264CabacInterElements, ReferenceIndexCap) {
    std::mt19937 rng(TestSeed());
    CabacCase c(h264test::RandomContexts(rng));
    c.Encode([&](CabacBins& b) { b.RefIdx(32, 1); });
    c.Start();
    EXPECT_THROW(qvDecodeReferenceIndex_CABAC(c.bs(), 1), int);
}

// mvd components over the whole range, both offsets and every ctxIdxInc, with the edge values
// of the prefix and the suffix; the horizontal offset leaves the vertical contexts untouched
// and the reverse (checked through the contexts compared at the end).
TEST(H264CabacInterElements, MotionVectorDifferenceRoundTrip) {
    std::mt19937 rng(TestSeed());
    std::vector<int32_t> values = {0,  1,  -1,  2,  3,   4,   8,   -8,  9,     -9,    10,    14,     16,
                                   17, 32, -32, 33, 100, 136, 137, 999, 16384, 32759, 32767, -32768, 32768};
    for (int i = 0; i < 300; ++i)
        values.push_back(int32_t(rng() % 65537) - 32768);
    for (int32_t v : values) {
        for (uint32_t offset : {uint32_t(MVD_LX_X_CXT), uint32_t(MVD_LX_Y_CXT)}) {
            const uint32_t inc = rng() % 3;
            CabacCase c(h264test::RandomContexts(rng));
            c.Encode([&](CabacBins& b) { b.Mvd(v, offset, inc); });
            c.Start();
            EXPECT_EQ(qvDecodeMotionVectorComponent_CABAC(c.bs(), offset, inc), v) << "offset " << offset;
            c.ExpectFinished("mvd " + std::to_string(v));
        }
    }
}

// The cap: |mvd| 32768 has 11 1-bins in the unary part of its suffix and decodes; 32769 has 12
// and raises the bitstream error.
TEST(H264CabacInterElements, MotionVectorDifferenceCap) {
    std::mt19937 rng(TestSeed());
    for (int32_t v : {32768, -32768}) {
        CabacCase c(h264test::RandomContexts(rng));
        c.Encode([&](CabacBins& b) { b.Mvd(v, MVD_LX_X_CXT, 0); });
        c.Start();
        EXPECT_EQ(qvDecodeMotionVectorComponent_CABAC(c.bs(), MVD_LX_X_CXT, 0), v);
    }
    for (int32_t v : {32769, -40000}) {
        CabacCase c(h264test::RandomContexts(rng));
        c.Encode([&](CabacBins& b) { b.Mvd(v, MVD_LX_Y_CXT, 2); });
        c.Start();
        EXPECT_THROW(qvDecodeMotionVectorComponent_CABAC(c.bs(), MVD_LX_Y_CXT, 2), int) << v;
    }
}

// The standard's own examples of the two binarisations, as bins.
TEST(H264CabacInterElements, SpotBinStrings) {
    std::mt19937 rng(TestSeed());
    struct Case {
        std::vector<h264test::CabacBin> bins;
        bool mvd;
        int32_t want;
    };
    using h264test::CabacBin;
    const uint16_t o = MVD_LX_X_CXT;
    const std::vector<Case> cases = {
        // ref_idx 1, 1, 1, 0 with ctxIdxInc 3: contexts 57, 58, 59, 59.
        {{{57, 1}, {58, 1}, {59, 1}, {59, 0}}, false, 3},
        // mvd 1, 0 then sign 1: -1; 1, 1, 1, 1, 1, 0 then sign 0: 5.
        {{{o, 1}, {o + 3, 0}, CabacBin::Bypass(1)}, true, -1},
        {{{o, 1}, {o + 3, 1}, {o + 4, 1}, {o + 5, 1}, {o + 6, 1}, {o + 6, 0}, CabacBin::Bypass(0)}, true, 5},
        // Nine 1-bins, bypass 0, then 1, 0, 1: 9 + 5 = 14.
        {{{o, 1}, {o + 3, 1}, {o + 4, 1}, {o + 5, 1}, {o + 6, 1}, {o + 6, 1}, {o + 6, 1}, {o + 6, 1}, {o + 6, 1},
          CabacBin::Bypass(0), CabacBin::Bypass(1), CabacBin::Bypass(0), CabacBin::Bypass(1), CabacBin::Bypass(0)},
         true, 14},
        // Nine 1-bins, bypass 1, 0, then 1, 1, 1, 1: 9 + 8 + 15 = 32.
        {{{o, 1}, {o + 3, 1}, {o + 4, 1}, {o + 5, 1}, {o + 6, 1}, {o + 6, 1}, {o + 6, 1}, {o + 6, 1}, {o + 6, 1},
          CabacBin::Bypass(1), CabacBin::Bypass(0), CabacBin::Bypass(1), CabacBin::Bypass(1), CabacBin::Bypass(1),
          CabacBin::Bypass(1), CabacBin::Bypass(1)},
         true, -32},
        // A zero difference reads one bin and no sign.
        {{{o + 1, 0}}, true, 0},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& k = cases[i];
        CabacCase c(h264test::RandomContexts(rng));
        c.Encode([&](CabacBins& b) { b.Raw(k.bins); });
        c.Start();
        const uint32_t inc = k.mvd ? (k.want == 0 ? 1 : 0) : 3;
        if (k.mvd)
            EXPECT_EQ(qvDecodeMotionVectorComponent_CABAC(c.bs(), o, inc), k.want) << "case " << i;
        else
            EXPECT_EQ(int32_t(qvDecodeReferenceIndex_CABAC(c.bs(), inc)), k.want) << "case " << i;
        c.ExpectFinished("case " + std::to_string(i));
    }
}
