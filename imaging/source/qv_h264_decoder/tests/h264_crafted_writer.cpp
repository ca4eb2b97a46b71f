// Test-only: see h264_crafted_writer.h.
#include "h264_crafted_writer.h"

#include <algorithm>

namespace h264test {

namespace {
// Coding order runs through one 8x8 quadrant after another: block 5 is raster 3, the top right
// corner.
constexpr uint8_t kBlkIdxToRaster[16] = {0, 1, 4, 5, 2, 3, 6, 7, 8, 9, 12, 13, 10, 11, 14, 15};
} // namespace

BitWriter CraftedSliceWriter::Header(const SliceFields& f)
{
    size_t headerBits = 0;
    m_header = WriteSliceHeader(f, m_sps, m_pps, &headerBits);
    BitWriter w;
    // The header may end inside a byte, so it is copied bit by bit, after the four leading bytes
    // that Finish puts back. Bit 10 is read from byte 5 with a shift of 5.
    for (size_t i = 0; i < headerBits; ++i)
        w.Bits((m_header[4 + i / 8] >> (7 - i % 8)) & 1, 1);
    return w;
}

// Needs an earlier Header call for the same slice, since the leading bytes come from m_header.
std::vector<uint8_t> CraftedSliceWriter::Finish(std::vector<uint8_t> out, BitWriter& w)
{
    w.TrailingBits();
    std::vector<uint8_t> unit(m_header.begin(), m_header.begin() + 4);
    unit.insert(unit.end(), w.Bytes().begin(), w.Bytes().end());
    const std::vector<uint8_t> joined = JoinUnits({unit});
    out.insert(out.end(), joined.begin(), joined.end());
    return out;
}

void CraftedSliceWriter::Pcm(BitWriter& w)
{
    w.AlignZero();
    for (int i = 0; i < 384; ++i)
        w.Bits(1 + m_rng() % 255, 8);
}

uint8_t CraftedSliceWriter::Block(BitWriter& w, unsigned maxNumCoeff, int nC)
{
    std::vector<int32_t> c(maxNumCoeff, 0);
    const unsigned count = m_rng() % (maxNumCoeff + 1);
    // Positions can repeat, so the array is counted afterwards: draws at 2, 0 and 2 leave two
    // levels, not three.
    for (unsigned i = 0; i < count; ++i)
        c[m_rng() % maxNumCoeff] = (m_rng() & 1) ? int32_t(1 + m_rng() % 3) : -int32_t(1 + m_rng() % 3);
    WriteCavlcBlock(w, m_t, c.data(), maxNumCoeff, nC);
    return uint8_t(std::count_if(c.begin(), c.end(), [](int32_t v) { return v != 0; }));
}

// Writes luma, then both chroma DC blocks, then chroma AC. A cbp of 33 sends luma blocks 0 to 3,
// both DC blocks and all eight AC blocks. Blocks not sent leave their totals in cur untouched.
// With the default nC methods, cur must be the m_totals entry of addr, as later blocks read their
// neighbours there.
void CraftedSliceWriter::Residual(BitWriter& w, uint32_t addr, Totals& cur, uint32_t cbp, unsigned lumaCoeffs)
{
    for (uint32_t blkIdx = 0; blkIdx < 16; ++blkIdx)
        if (cbp & (1u << (blkIdx / 4))) {
            const uint32_t raster = kBlkIdxToRaster[blkIdx];
            cur.luma[raster] = Block(w, lumaCoeffs, LumaNc(addr, raster));
        }
    if ((cbp >> 4) == 0)
        return;
    // The DC counts are dropped, because the nC of AC blocks derives from AC totals alone.
    for (int c = 0; c < 2; ++c)
        Block(w, 4, -1);
    if ((cbp >> 4) != 2)
        return;
    for (int c = 0; c < 2; ++c)
        for (uint32_t blk = 0; blk < 4; ++blk)
            cur.chroma[c][blk] = Block(w, 15, ChromaNc(addr, c, blk));
}

void CraftedPicturesTest::SetUp()
{
    if (!qvts::HaveProgram("ffmpeg"))
        GTEST_SKIP() << "ffmpeg is needed";
    std::string why;
    tables = LibavcodecCavlcTables(&why);
    if (tables == nullptr)
        GTEST_SKIP() << why;
}

std::string FirstDifference(const std::vector<Picture>& ours, const std::vector<Picture>& peer)
{
    if (ours.size() != peer.size())
        return std::to_string(ours.size()) + " pictures, ffmpeg " + std::to_string(peer.size());
    // Sizes are compared first, since std::mismatch reads as many bytes from peer as ours holds.
    for (size_t i = 0; i < ours.size(); ++i) {
        if (ours[i].size() != peer[i].size())
            return "picture " + std::to_string(i) + " size " + std::to_string(ours[i].size()) + ", ffmpeg " + std::to_string(peer[i].size());
        const auto m = std::mismatch(ours[i].begin(), ours[i].end(), peer[i].begin());
        if (m.first != ours[i].end())
            return "picture " + std::to_string(i) + " byte " + std::to_string(m.first - ours[i].begin()) + ": ours " +
                   std::to_string(*m.first) + ", ffmpeg " + std::to_string(*m.second);
    }
    return "";
}

} // namespace h264test
