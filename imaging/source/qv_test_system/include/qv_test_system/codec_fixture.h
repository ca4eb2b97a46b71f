// Test-only: small codec streams made at test time by the peer encoders (x264, ffmpeg's
// libx264) from ffmpeg's testsrc2 pattern, into a private temporary folder. Nothing generated is
// ever written into the source tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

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

// Runs a shell command line built by the test itself (never from outside input).
CommandResult RunCommand(const std::string& commandLine);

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

// ffmpeg's testsrc2 as y4m piped into `x264 --threads 1 --demuxer y4m <x264Options>`; the
// stream is cut at ffmpeg's packet sizes (`-c copy -f framecrc`).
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

// The command line that makes the request's file at out.
std::string FfmpegFixtureCommand(const FfmpegFixtureRequest& request, const std::filesystem::path& out);

// The folder where MakeFfmpegFixture keeps its files: $QV_FIXTURE_CACHE_DIR, else the build
// tree's test_fixtures folder.
std::filesystem::path FixtureCacheDir();

// The request's file, made once per distinct command line and then read from the cache folder
// (named by a hash of the command line, written under a temporary name and renamed, so that
// tests running at once never see half a file). A missing ffmpeg gives an error that says so.
CodecFixture MakeFfmpegFixture(const FfmpegFixtureRequest& request);

// Packet sizes ffmpeg finds in a stream file, in order; empty on failure.
std::vector<size_t> FfmpegPacketSizes(const std::filesystem::path& file);

// ffmpeg's encode of one raw picture given as bytes (its ffmpeg pixel format,
// width x height, rate) with outputOptions after the input, e.g.
// "-pix_fmt yuv422p -c:v dvvideo -f dv". The stream in `stream`; a failure
// in `error` (ffmpeg's output included).
CodecFixture FfmpegEncodeRawPicture(const std::vector<uint8_t>& picture, const std::string& pixelFormat, int width,
                                    int height, const std::string& rate, const std::string& outputOptions);

}  // namespace qvts
