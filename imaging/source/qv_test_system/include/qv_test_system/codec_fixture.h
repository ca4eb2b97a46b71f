// Test-only: small codec streams made by the peer encoders (x264, ffmpeg's libx264) from
// ffmpeg's lavfi patterns, once per build tree in the fixture cache (fixture_cache.h) and then
// read by every test program that asks for them. Nothing generated is ever written into the
// source tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "qv_test_system/fixture_cache.h"

namespace qvts {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

struct CommandResult {
    int exitCode = -1;
    std::string output;  // standard output, and standard error when the command redirects it
};

// Runs a shell command line built by the test itself (never from outside input), every path in
// it through ShellQuote. Peer runs whose output depends only on their arguments and inputs go
// through CachedFixture instead.
CommandResult RunCommand(const std::string& commandLine);

// A peer's report on one file, which depends only on the file's contents and the words
// (ffprobe's fields, ffmpeg's debug log): the words, "{in0}" standing for the file, run once
// per build tree through CachedFixture. The output is the standard output, and the standard
// error too withStderr. exitCode 0 and the output, or 1 and what failed.
CommandResult CachedPeerRun(const std::vector<std::string>& words, const std::filesystem::path& file,
                            bool withStderr);

// True when the program is found on PATH.
bool HaveProgram(const std::string& name);

// Quotes a path or word for the shell.
std::string ShellQuote(const std::string& word);

struct CodecFixture {
    std::filesystem::path file;        // the elementary stream inside the TempDir
    std::vector<uint8_t> stream;       // its bytes
    std::vector<size_t> packetSizes;   // ffmpeg's split of the stream into packets, in order
    std::string error;                 // empty on success; the failing command and its output else
    bool ok() const { return error.empty(); }
};

struct FixtureSource {
    int width = 176;
    int height = 144;
    int frames = 10;
    std::string rate = "25";
    std::string pixelFormat = "yuv420p";  // format of the frames handed to the encoder
};

// The cached stream of command copied into dir as name.264 (callers may edit or rewrite it
// there), cut at ffmpeg's packet sizes; an error unless the packets add up to the stream.
CodecFixture CachedStreamFixture(const TempDir& dir, const std::string& name, const FixtureCommand& command);

// ffmpeg's testsrc2 of source (under the -vf filter unless it is empty) as y4m piped into
// `x264 --threads 1 --demuxer y4m <x264Options>`, the options cut at blanks.
FixtureCommand X264FixtureCommand(const FixtureSource& source, const std::string& filter,
                                  const std::string& x264Options);

// X264FixtureCommand's stream without a filter, through CachedStreamFixture.
CodecFixture MakeX264Fixture(const TempDir& dir, const std::string& name, const FixtureSource& source,
                             const std::string& x264Options);

// The same source through ffmpeg's libx264 with `-x264-params <params>`, for settings the x264
// command line does not offer (cabac-idc).
CodecFixture MakeFfmpegX264Fixture(const TempDir& dir, const std::string& name, const FixtureSource& source,
                                   const std::string& x264Params);

// One ffmpeg command line: a lavfi source (testsrc2, mandelbrot, cellauto), optional filters,
// the pixel format handed to the encoder, the encoder and muxer options, the file's extension.
struct FfmpegFixtureRequest {
    std::string source = "testsrc2";
    int width = 176;
    int height = 144;
    std::string rate = "25";
    int frames = 1;
    std::string filters;         // a -vf chain applied after the source, or empty
    std::string pixelFormat = "yuv420p";
    std::string encoderOptions;  // e.g. "-c:v dvvideo -f dv"
    std::string extension = "bin";
    bool packets = false;        // also find ffmpeg's packet sizes
};

// The ffmpeg arguments that make the request's file at kFixtureOutput; the encoder options are
// cut at blanks.
std::vector<std::string> FfmpegFixtureArgs(const FfmpegFixtureRequest& request);

// The request's file, straight from the fixture cache (file names the entry, which is only ever
// read). A missing ffmpeg gives an error that says so.
CodecFixture MakeFfmpegFixture(const FfmpegFixtureRequest& request);

// cjpeg <cjpegOptions> (cut at blanks) over ffmpeg's one-frame PPM of a lavfi source of
// width x height; the JPEG file in stream.
CodecFixture MakeCjpegFixture(const std::string& source, int width, int height, const std::string& cjpegOptions);

// libavcodec's motion-JPEG encode of one testsrc2 frame in pixelFormat, with the standard
// Huffman tables at -q:v 3.
CodecFixture MakeFfmpegMjpegFixture(int width, int height, const std::string& pixelFormat);

// Packet sizes ffmpeg finds in a stream file, in order (cached by the file's contents); empty on
// failure.
std::vector<size_t> FfmpegPacketSizes(const std::filesystem::path& file);

// ffmpeg's encode of one raw picture given as bytes (its ffmpeg pixel format,
// width x height, rate) with outputOptions after the input, e.g.
// "-pix_fmt yuv422p -c:v dvvideo -f dv", cached by the picture's bytes. The stream in
// `stream`; a failure in `error` (ffmpeg's output included).
CodecFixture FfmpegEncodeRawPicture(const std::vector<uint8_t>& picture, const std::string& pixelFormat, int width,
                                    int height, const std::string& rate, const std::string& outputOptions);

}  // namespace qvts
