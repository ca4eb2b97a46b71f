// Test-only: one ffmpeg DV frame of a lavfi source (testsrc2, mandelbrot,
// cellauto), made at test time and kept in the fixture cache; interlaced
// frames interleave two pictures and code them with +ildct (2-4-8 blocks,
// DVCPRO100 field-mode macroblocks). The DVCPRO100 layouts as ffmpeg makes
// them.
#pragma once

#include "qv_test_system/codec_fixture.h"

#include <string>

namespace qv_dv_test {

inline qvts::CodecFixture ffmpeg_dv_frame(const std::string& content, int width, int height, const char* rate,
                                          const char* pixfmt, bool interlaced = false)
{
    qvts::FfmpegFixtureRequest r;
    r.source = content;
    r.width = width;
    r.height = height;
    r.rate = rate;
    r.pixelFormat = pixfmt;
    r.encoderOptions = "-c:v dvvideo -f dv";
    if (interlaced) {
        r.filters = "tinterlace=interleave_top";
        r.encoderOptions = "-c:v dvvideo -flags +ildct -f dv";
    }
    r.extension = "dv";
    return qvts::MakeFfmpegFixture(r);
}

struct Dv100Layout {
    const char* name;
    int width, height;
    const char* rate;
};

// 1080/60, 1080/50, 720/60, 720/50.
inline constexpr Dv100Layout kDv100Layouts[4] = {
    {"1080i60", 1280, 1080, "30000/1001"},
    {"1080i50", 1440, 1080, "25"},
    {"720p60", 960, 720, "60000/1001"},
    {"720p50", 960, 720, "50"},
};

inline qvts::CodecFixture ffmpeg_dv100_frame(const Dv100Layout& l, const std::string& content,
                                             bool interlaced = false)
{
    return ffmpeg_dv_frame(content, l.width, l.height, l.rate, "yuv422p", interlaced);
}

} // namespace qv_dv_test
