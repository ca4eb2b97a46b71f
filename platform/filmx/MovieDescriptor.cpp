// Parsing and checking movie descriptors.
#include "MovieDescriptor.h"

#include <stdexcept>

namespace filmxsim {

namespace {

// Turns a JSON object into a checked MovieDescriptor and converts frame numbers to sample
// positions. Each key is optional and keeps its default when absent, while a wrong type or range
// ends the parse through an exception. The reader therefore uses the values without checking them
// again.
[[noreturn]] void Bad(const std::string& text) { throw std::invalid_argument("movie descriptor: " + text); }

// Both bounds are inclusive. The fallback is returned without a range check.
int Int(const nlohmann::json& spec, const char* key, int fallback, int lo, int hi)
{
    auto it = spec.find(key);
    if (it == spec.end())
        return fallback;
    if (!it->is_number_integer())
        Bad(std::string("\"") + key + "\" must be an integer");
    // Past 2^63 a signed read comes back negative; test the unsigned first.
    const bool huge = it->is_number_unsigned() && it->get<unsigned long long>() > static_cast<unsigned long long>(hi);
    long long v = it->get<long long>();
    if (huge || v < lo || v > hi)
        Bad(std::string("\"") + key + "\" must lie in " + std::to_string(lo) + ".." + std::to_string(hi));
    // The range test above makes this narrowing lossless.
    return static_cast<int>(v);
}

bool Bool(const nlohmann::json& spec, const char* key)
{
    auto it = spec.find(key);
    if (it == spec.end())
        return false;
    if (!it->is_boolean())
        Bad(std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
}

} // namespace

// Keys not looked up here are ignored, so a misspelt one silently leaves its default.
MovieDescriptor ParseMovieDescriptor(const nlohmann::json& spec)
{
    if (!spec.is_object())
        Bad("must be a JSON object");
    MovieDescriptor d;
    d.frames = Int(spec, "frames", d.frames, 0, 10'000'000);
    if (auto it = spec.find("fps"); it != spec.end()) {
        if (!it->is_number())
            Bad("\"fps\" must be a number");
        d.fps = it->get<double>();
        // Written as a negated range so that a NaN would be refused too.
        if (!(d.fps >= 1.0 && d.fps <= 300.0))
            Bad("\"fps\" must lie in 1..300");
    }
    d.width = Int(spec, "width", d.width, 16, 1920);
    d.height = Int(spec, "height", d.height, 16, 1080);
    // Two neighbouring pixels share one U and one V in a four-byte group, so an odd width would
    // leave half a group.
    if (d.width % 2 != 0)
        Bad("\"width\" must be even for UYVY");
    if (auto it = spec.find("audio"); it != spec.end()) {
        if (!it->is_array() || it->size() > 32)
            Bad("\"audio\" must list at most 32 channel counts");
        // The list replaces the default stereo stream; an empty list means a movie without sound.
        d.audio.clear();
        for (const auto& c : *it) {
            if (!c.is_number_integer() || c.get<long long>() < 1 || c.get<long long>() > 8)
                Bad("\"audio\" channel counts must lie in 1..8");
            d.audio.push_back(c.get<int>());
        }
    }
    if (auto it = spec.find("pict_struct"); it != spec.end()) {
        // A value that is not a string becomes empty text and ends in the same error as an unknown
        // word.
        std::string s = it->is_string() ? it->get<std::string>() : std::string();
        if (s == "progressive")
            d.pictStruct = QVFilmX::PictureStructure_Progressive;
        else if (s == "top")
            d.pictStruct = QVFilmX::PictureStructure_TopFieldFirst;
        else if (s == "bottom")
            d.pictStruct = QVFilmX::PictureStructure_BottomFieldFirst;
        else
            Bad("\"pict_struct\" must be progressive, top or bottom");
    }
    d.failOpen = Bool(spec, "fail_open");
    d.noVideo = Bool(spec, "no_video");
    d.growing = Bool(spec, "growing");
    // -1 to 3 spans FORMAT_NONE to FORMAT_V210.
    d.format = static_cast<QVFilmX::QVPixelFormat>(Int(spec, "format", QVFilmX::FORMAT_UYVY, -1, 3));
    d.swapFields = Bool(spec, "swap_fields");
    d.pendingEvery = Int(spec, "pending_every", 0, 0, 1000);
    // -1 means no failure, as positions count from 0 and never match it.
    d.videoErrorAt = Int(spec, "video_error_at", -1, -1, 10'000'000);
    d.audioErrorAt = Int(spec, "audio_error_at", -1, -1, 10'000'000);
    return d;
}

long long FrameToSample(long long frame, double fps)
{
    // Computed from the start of the movie each time, so rounding does not add up: at 25 fps frame
    // 2 is sample 3840, at 29.97 fps it is 3203.
    return static_cast<long long>(static_cast<double>(frame) * 48000.0 / fps + 0.499);
}

} // namespace filmxsim
