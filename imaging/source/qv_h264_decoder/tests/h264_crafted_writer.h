// Test-only: what the writers of crafted CAVLC pictures share: the slice header as the first
// bits of the slice data, the unit around them, I_PCM samples and random residual blocks of a
// macroblock's coded_block_pattern, with the coefficient totals that give each block its nC.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "h264_bit_writer.h"
#include "h264_cavlc_encoder.h"
#include "h264_header_writer.h"
#include "h264_intra_support.h"
#include "qv_test_system/codec_fixture.h"

namespace h264test {

class CraftedSliceWriter {
protected:
    using Totals = CoeffTotals::Macroblock;

    CraftedSliceWriter(const CavlcCodeTables& t, uint32_t mbWidth, uint32_t mbHeight, uint32_t seed)
        : m_t(t), m_totals(mbWidth, mbHeight), m_seed(seed), m_gen(seed)
    {
    }
    virtual ~CraftedSliceWriter() = default;

    // A writer holding the bits of f's header, to go on with the slice data.
    BitWriter Header(const SliceFields& f);
    // The slice's unit (the header's NAL header byte, the bits of w, the trailing bits) after out.
    std::vector<uint8_t> Finish(std::vector<uint8_t> out, BitWriter& w);
    // pcm_alignment_zero_bits and 384 random samples, none 0.
    void Pcm(BitWriter& w);
    // A random block of up to maxNumCoeff levels of -3..3; gives its count of nonzero levels.
    uint8_t Block(BitWriter& w, unsigned maxNumCoeff, int nC);
    // The luma and chroma residual of an inter macroblock at addr with pattern cbp, whose totals
    // it records in cur; lumaCoeffs 15 for the AC blocks of an Intra16x16 macroblock.
    void Residual(BitWriter& w, uint32_t addr, Totals& cur, uint32_t cbp, unsigned lumaCoeffs = 16);
    // The nC of a luma block (raster) and of a chroma AC block: the neighbours of a picture whose
    // macroblocks lie in raster order, unless a writer lays them out otherwise.
    virtual int LumaNc(uint32_t addr, uint32_t raster) { return m_totals.LumaNc(addr, raster); }
    virtual int ChromaNc(uint32_t addr, int c, uint32_t blk) { return m_totals.ChromaNc(addr, c, blk); }

    const CavlcCodeTables& m_t;
    SpsFields m_sps;
    PpsFields m_pps;
    CoeffTotals m_totals;
    uint32_t m_seed;
    std::mt19937 m_gen; // the macroblocks drawn
    std::mt19937 m_rng; // samples and levels
    std::vector<uint8_t> m_header;
};

// A test of crafted pictures against ffmpeg's decode: skipped without ffmpeg or libavcodec's code
// tables; a folder for the streams.
class CraftedPicturesTest : public ::testing::Test {
protected:
    void SetUp() override;
    const CavlcCodeTables* tables = nullptr;
    qvts::TempDir dir;
};

// The first sample where two decodes differ ("picture, byte: ours, ffmpeg"), or nothing.
std::string FirstDifference(const std::vector<Picture>& ours, const std::vector<Picture>& peer);

} // namespace h264test
