// The SEI walk: skipped payloads by their sizes, long payload types, units that end inside a
// count, and pic_timing with and without HRD delays.
#include <gtest/gtest.h>

#include "h264_bit_writer.h"
#include "qv_h264_decoder/headers/qv_h264_sei.h"

using namespace QuovantSoftware;

namespace {

H264_SEQ_PARAM_SET Sps(bool hrd, bool picStruct) {
    H264_SEQ_PARAM_SET s{};
    s.vuiParam.nal_hrd_parameters_present_flag = hrd;
    s.vuiParam.hrdParam.cpb_removal_delay_length_minus1 = 12;  // 13 bits
    s.vuiParam.hrdParam.dpb_output_delay_length_minus1 = 6;    // 7 bits
    s.vuiParam.pic_struct_present_flag = picStruct;
    return s;
}

std::vector<uint8_t> PicTiming(bool hrd, bool picStruct, uint32_t cpb, uint32_t dpb, uint32_t ps) {
    h264test::BitWriter w;
    if (hrd) {
        w.Bits(cpb, 13);
        w.Bits(dpb, 7);
    }
    if (picStruct) {
        w.Bits(ps, 4);
        w.Bits(0, 3);  // clock_timestamp_flag for each clock of the structure: none
    }
    w.AlignZero();
    return w.Bytes();
}

struct Walked {
    bool found;
    H264_SEI_PIC_TIMING timing;
};

Walked Walk(const std::vector<uint8_t>& rbsp, const H264_SEQ_PARAM_SET& sps) {
    std::vector<uint8_t> unit = {0, 0, 1, 6};
    unit.insert(unit.end(), rbsp.begin(), rbsp.end());
    const h264test::PaddedUnit u = h264test::PadUnit(unit, 0x00);
    Walked w{};
    w.found = qvWalkH264SEIMessages(w.timing, u.data(), u.size, sps);
    return w;
}

std::vector<uint8_t> Message(std::vector<uint8_t> typeBytes, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> m = std::move(typeBytes);
    size_t n = payload.size();
    while (n >= 255) {
        m.push_back(0xFF);
        n -= 255;
    }
    m.push_back(uint8_t(n));
    m.insert(m.end(), payload.begin(), payload.end());
    return m;
}

TEST(H264Sei, WalkAndPicTiming) {
    const H264_SEQ_PARAM_SET sps = Sps(true, true);
    const auto timing = PicTiming(true, true, 4097, 100, 3);
    {
        // buffering_period (type 0) skipped by its size, then pic_timing.
        auto rbsp = Message({0}, std::vector<uint8_t>(7, 0xAB));
        const auto t = Message({1}, timing);
        rbsp.insert(rbsp.end(), t.begin(), t.end());
        rbsp.push_back(0x80);
        const Walked w = Walk(rbsp, sps);
        ASSERT_TRUE(w.found);
        EXPECT_EQ(w.timing.cpb_removal_delay, 4097u);
        EXPECT_EQ(w.timing.dpb_output_delay, 100u);
        EXPECT_EQ(w.timing.pic_struct, 3);
    }
    {
        // payloadType 256 (FF 01) is not pic_timing, whatever its payload; a 300-byte payload
        // needs a size of FF 2D.
        auto rbsp = Message({0xFF, 0x01}, timing);
        const auto big = Message({5}, std::vector<uint8_t>(300, 0x11));
        rbsp.insert(rbsp.end(), big.begin(), big.end());
        const auto t = Message({1}, PicTiming(true, true, 7, 8, 1));
        rbsp.insert(rbsp.end(), t.begin(), t.end());
        rbsp.push_back(0x80);
        const Walked w = Walk(rbsp, sps);
        ASSERT_TRUE(w.found);
        EXPECT_EQ(w.timing.cpb_removal_delay, 7u);
        EXPECT_EQ(w.timing.pic_struct, 1);
    }
    {
        // A unit that ends inside the type or size count decodes nothing more.
        EXPECT_FALSE(Walk({0xFF, 0xFF}, sps).found);
        EXPECT_FALSE(Walk({0x01, 0xFF}, sps).found);
        EXPECT_FALSE(Walk({}, sps).found);
    }
    {
        // Without HRD only pic_struct, from the payload's start; a payload cut short reads zeros.
        const Walked w = Walk(Message({1}, PicTiming(false, true, 0, 0, 9)), Sps(false, true));
        ASSERT_TRUE(w.found);
        EXPECT_EQ(w.timing.pic_struct, 9);
        EXPECT_EQ(w.timing.cpb_removal_delay, 0u);
        const Walked cut = Walk({1, 4, 0xFF}, sps);
        ASSERT_TRUE(cut.found);
        EXPECT_EQ(cut.timing.cpb_removal_delay, 0xFFu << 5);
        EXPECT_EQ(cut.timing.dpb_output_delay, 0u);
    }
}

}  // namespace
