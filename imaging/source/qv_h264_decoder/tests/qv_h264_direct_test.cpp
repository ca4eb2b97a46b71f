// Direct prediction of B_Skip and B_Direct macroblocks in frame pictures against the test-side
// model of ITU-T H.264 clauses 8.4.1.2.1-8.4.1.2.3 (h264_direct_model.h), on random neighbours
// and colocated macroblocks, in field pictures and MBAFF pairs too, and its edge cases by hand.
#include <gtest/gtest.h>

#include <string>

#include "h264_direct_model.h"
#include "qv_h264_decoder/macroblock/CH264DecompressorMBAFF.h"

using namespace QuovantSoftware;
using h264test::direct::FirstMismatch;
using h264test::direct::Scene;
using h264test::direct::PredictDirectQuadrants;

// B_Skip / B_Direct_16x16 on random scenes: both modes, both inference settings, short- and
// long-term RefPicList1[0], frame and field-pair colocated pictures.
TEST(H264Direct, SkippedMacroblocksEqualTheStandardsDerivation) {
    for (uint32_t seed = 0; seed < 3000; ++seed) {
        Scene s(seed);
        const bool fieldColocated = seed % 5 == 4;
        s.Build(seed % 2 == 0, (seed / 2) % 2 == 0, fieldColocated);
        CH264Decompressor d;
        s.Bind(d);
        d.DecodeSkipBMacroBlock();
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_EQ(FirstMismatch(s, *d.m_pMbInfo), "");
    }
}

// B_8x8 whose four quadrants are direct: the same motion, quadrant by quadrant.
TEST(H264Direct, DirectQuadrantsEqualTheStandardsDerivation) {
    for (uint32_t seed = 0; seed < 1500; ++seed) {
        Scene s(100000 + seed);
        s.Build(seed % 2 == 0, (seed / 2) % 2 == 0, false);
        CH264Decompressor d;
        s.Bind(d);
        PredictDirectQuadrants(d);
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_EQ(FirstMismatch(s, *d.m_pMbInfo), "");
    }
}

// B_Skip and B_8x8 of four direct quadrants in field pictures, both direct modes: over a field
// of a field pair (one to one) and over a field of a frame (frame to field), either parity of
// the current field and of RefPicList1[0].
TEST(H264Direct, FieldMacroblocksEqualTheStandardsDerivation) {
    for (uint32_t seed = 0; seed < 4000; ++seed) {
        Scene s(200000 + seed);
        const bool frameColocated = seed % 2 == 0;
        s.BuildField((seed / 2) % 2 == 0, frameColocated);
        CH264DecompressorField d;
        s.Bind(d);
        if ((seed / 4) % 2 == 0)
            d.DecodeSkipBMacroBlock();
        else
            PredictDirectQuadrants(d);
        SCOPED_TRACE("seed " + std::to_string(seed) + (frameColocated ? ", frame to field" : ", one to one"));
        ASSERT_EQ(FirstMismatch(s, *d.m_pMbInfo), "");
    }
}

// Field pictures over a field of an MBAFF frame: its field pairs one to one (the macroblock of
// the current field's parity), its frame pairs frame to field.
TEST(H264Direct, FieldMacroblocksOverMbaffFramesEqualTheStandardsDerivation) {
    for (uint32_t seed = 0; seed < 3000; ++seed) {
        Scene s(400000 + seed);
        s.BuildField(seed % 2 == 0, true, true);
        CH264DecompressorField d;
        s.Bind(d);
        if ((seed / 2) % 2 == 0)
            d.DecodeSkipBMacroBlock();
        else
            PredictDirectQuadrants(d);
        SCOPED_TRACE("seed " + std::to_string(seed));
        ASSERT_EQ(FirstMismatch(s, *d.m_pMbInfo), "");
    }
}

// B_Skip and B_8x8 of four direct quadrants in MBAFF pairs, both direct modes: a frame or field
// macroblock, top or bottom, over a progressive frame, a field pair and an MBAFF frame of pairs
// of either kind, with neighbours of either kind.
TEST(H264Direct, MbaffPairMacroblocksEqualTheStandardsDerivation) {
    static const char* const kColocated[3] = {"frame", "field pair", "MBAFF frame"};
    for (uint32_t seed = 0; seed < 6000; ++seed) {
        Scene s(300000 + seed);
        const int colKind = int(seed % 3);
        s.BuildMbaff((seed / 3) % 2 == 0, colKind);
        CH264DecompressorMBAFF d;
        s.BindMbaff(d);
        if ((seed / 6) % 2 == 0)
            d.DecodeSkipBMacroBlock();
        else
            PredictDirectQuadrants(d);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + (s.mbField ? "field" : "frame") + " macroblock over " +
                     kColocated[colKind]);
        ASSERT_EQ(FirstMismatch(s, *d.m_pMbInfo), "");
    }
}

// The edge cases by hand: the bottom field on a tie; DistScaleFactor 256 and 128 with mvCol
// (3, -5); a field vector y 5 doubled to 10; a colocated reference outside list 0.
TEST(H264Direct, EdgeCases) {
    CH264Frame cur, col;
    cur.PicOrderCnt = 10;
    col.m_fields[0].PicOrderCnt = 8;
    col.m_fields[1].PicOrderCnt = 12;
    CH264Decompressor d;
    d.m_pPic = &cur;
    EXPECT_EQ(d.GetColocatedField(&col), &col.m_fields[1]);
    col.m_fields[1].PicOrderCnt = 13;
    EXPECT_EQ(d.GetColocatedField(&col), &col.m_fields[0]);

    CH264Frame p0, p1;
    p0.PicOrderCnt = 0;
    p1.PicOrderCnt = 20;
    CH264Picture* refs[2][32] = {};
    eH264ReferenceType types[2][32] = {};
    refs[0][0] = &p0;
    refs[1][0] = &p1;
    types[0][0] = SHORT_TERM_REFERENCE;
    int16_t dsf[32] = {256};
    d.m_pRefs = refs;
    d.m_pRefTypes = types;
    d.m_pDistScaleFactorsMV = dsf;
    const H264_TEMPORAL_REFERENCES info{0, &cur, &p0, &p1};
    H264_VECTOR mvCol;
    mvCol.x = 3;
    mvCol.y = -5;
    H264_VECTOR l0 = d.GetTemporalMotionVectorL0(info, mvCol);
    EXPECT_EQ(l0.x, 3);
    EXPECT_EQ(l0.y, -5);
    dsf[0] = 128;
    l0 = d.GetTemporalMotionVectorL0(info, mvCol);
    EXPECT_EQ(l0.x, 2);
    EXPECT_EQ(l0.y, -2);
    types[0][0] = LONG_TERM_REFERENCE;
    l0 = d.GetTemporalMotionVectorL0(info, mvCol);
    EXPECT_EQ(l0.scalar, mvCol.scalar);

    H264_MB_INFO colMb{};
    colMb.mb_type = P_16x16;
    colMb.isField = 1;
    colMb.predType[0] = PredForward;
    colMb.mv[0][0].x = 1;
    colMb.mv[0][0].y = 5;
    colMb.refNum[0][0] = 77;  // no list-0 picture
    for (const H264_MB_INFO*& p : d.m_pMbInfoCol)
        p = &colMb;
    d.m_temporalBlockCol[0] = 0;
    EXPECT_EQ(d.GetColocatedMotionVector(0, 0).y, 10);
    H264_SLICE_HEADER header{};
    header.num_ref_idx_lx_active_minus1[0] = 0;
    d.m_pSlcHeader = &header;
    H264_TEMPORAL_REFERENCES got{};
    d.GetTemporalReferences(got, 0, 0);
    EXPECT_EQ(got.refIdx, 0u);
    EXPECT_EQ(got.pPic0, &p0);
    EXPECT_EQ(got.pPic1, &p1);
}
