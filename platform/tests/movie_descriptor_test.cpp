// Movie descriptors: defaults, every refused value, sample positions.
#include <gtest/gtest.h>

#include "MovieDescriptor.h"

namespace {

using filmxsim::ParseMovieDescriptor;

TEST(MovieDescriptor, DefaultsAndSwitches)
{
    auto d = ParseMovieDescriptor(nlohmann::json::parse(
        R"({"frames": 10, "fps": 29.97, "audio": [2, 1], "pict_struct": "top", "pending_every": 3,
            "video_error_at": 4, "swap_fields": true, "format": 2})"));
    EXPECT_EQ(d.frames, 10);
    EXPECT_DOUBLE_EQ(d.fps, 29.97);
    EXPECT_EQ(d.width, 1920);
    EXPECT_EQ(d.height, 1080);
    EXPECT_EQ(d.audio, (std::vector<int>{2, 1}));
    EXPECT_EQ(d.pictStruct, QVFilmX::PictureStructure_TopFieldFirst);
    EXPECT_EQ(d.pendingEvery, 3);
    EXPECT_EQ(d.videoErrorAt, 4);
    EXPECT_TRUE(d.swapFields);
    EXPECT_EQ(d.format, QVFilmX::FORMAT_BGRA);
    EXPECT_EQ(ParseMovieDescriptor(nlohmann::json::object()).audio, std::vector<int>{2});
}

TEST(MovieDescriptor, RefusesWhatNoReaderCouldDeliver)
{
    const char* bad[] = {
        R"([])",
        R"({"frames": -1})",
        R"({"frames": "10"})",
        R"({"fps": 0})",
        R"({"width": 1921})", // odd width has no UYVY layout
        R"({"width": 4096})", // larger than the engine's frame
        R"({"height": 8})",
        R"({"audio": [0]})",
        R"({"audio": 2})",
        R"({"pict_struct": "sideways"})",
        R"({"fail_open": 1})",
        R"({"format": 9})",
        R"({"format": 18446744073709551615})", // 2^64 - 1, not -1 as a signed read takes it
        R"({"video_error_at": 18446744073709551615})",
    };
    for (const char* text : bad)
        EXPECT_THROW(ParseMovieDescriptor(nlohmann::json::parse(text)), std::invalid_argument) << text;
}

TEST(MovieDescriptor, SamplesFollowTheFrameClock)
{
    // 250 frames at 25 fps is ten seconds at 48 kHz.
    EXPECT_EQ(filmxsim::FrameToSample(250, 25.0), 480000);
    // At 29.97 fps frames carry 1601 or 1602 samples.
    long long d = filmxsim::FrameToSample(1, 29.97) - filmxsim::FrameToSample(0, 29.97);
    EXPECT_TRUE(d == 1601 || d == 1602) << d;
    EXPECT_EQ(filmxsim::FrameToSample(30000, 29.97), 48048048);
}

} // namespace
