// Test-only codec fixtures made by the peer encoders, once per build tree (fixture_cache.h).
#include "qv_test_system/codec_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>

namespace qvts {

// mkdtemp rewrites the six X's in place, so the template goes into a writable buffer with its own
// terminating zero. A TMPDIR that is unset or empty falls back to /tmp. On failure m_path stays
// empty, which the destructor takes as nothing to remove.
TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/qvfixture.XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) != nullptr)
        m_path = buf.data();
}

// The error_code form keeps a failed removal from throwing out of the destructor.
TempDir::~TempDir()
{
    std::error_code ec;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ec);
}

// The line goes through the shell, so words with blanks or quotes need ShellQuote first. Only
// standard output is collected, unless the line itself redirects standard error into it.
CommandResult RunCommand(const std::string& commandLine)
{
    CommandResult result;
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), pipe)) > 0)
        result.output.append(buf, n);
    // Called once the output has been read to its end, so the child is not left writing to a
    // closed pipe. pclose waits for the shell and returns its wait status.
    const int status = pclose(pipe);
    // A shell ended by a signal has no exit code and is reported as -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// The words refer to the file as {in0}. The cache key holds the file's size and hash, so a
// rewritten file is run again while an unchanged one is answered from the cache. Failed runs are
// not kept; whatever their exit code, they come back as 1 with the error text in place of the
// output.
CommandResult CachedPeerRun(const std::vector<std::string>& words, const std::filesystem::path& file, bool withStderr)
{
    FixtureCommand command;
    command.stages = {words};
    command.inputs = {file};
    command.extension = "log";
    command.mergeStderr = withStderr;
    const CachedFile made = CachedFixture(command);
    CommandResult result;
    result.exitCode = made.ok() ? 0 : 1;
    result.output = made.ok() ? std::string(made.bytes.begin(), made.bytes.end()) : made.error;
    return result;
}

bool HaveProgram(const std::string& name) { return !FindProgram(name).empty(); }

// Inside single quotes the shell takes every character literally except the quote itself, so each
// quote closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'. An
// empty word becomes '' and still counts as an argument.
std::string ShellQuote(const std::string& word)
{
    std::string q = "'";
    for (char c : word) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

namespace {

// Stops after the pixel format without naming an output, so callers append their output options
// and then the destination. testsrc2 has no end of its own; -frames:v is what stops it.
std::vector<std::string> SourceArgs(const FixtureSource& s)
{
    return {"ffmpeg",
            "-nostdin",
            "-hide_banner",
            "-loglevel",
            "error",
            "-f",
            "lavfi",
            "-i",
            "testsrc2=size=" + std::to_string(s.width) + "x" + std::to_string(s.height) + ":rate=" + s.rate,
            "-frames:v",
            std::to_string(s.frames),
            "-pix_fmt",
            s.pixelFormat};
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& words)
{
    to.insert(to.end(), words.begin(), words.end());
}

} // namespace

// Writes a copy of the cached stream into dir, so a test can change that file without touching the
// shared cache entry. When the generator fails, the result names the file but nothing has been
// written there.
CodecFixture CachedStreamFixture(const TempDir& dir, const std::string& name, const FixtureCommand& command)
{
    CodecFixture f;
    f.file = dir.path() / (name + ".264");
    const CachedFile made = CachedFixture(command);
    if (!made.ok()) {
        f.error = made.error;
        return f;
    }
    f.stream = made.bytes;
    std::ofstream(f.file, std::ios::binary)
        .write(reinterpret_cast<const char*>(f.stream.data()), static_cast<std::streamsize>(f.stream.size()));
    f.packetSizes = FfmpegPacketSizes(made.file);
    size_t total = 0;
    for (size_t s : f.packetSizes)
        total += s;
    // The packets have to cover the whole stream. This also catches a failed FfmpegPacketSizes,
    // whose empty list gives a total of 0. The stream and the sizes stay in the result beside the
    // error.
    if (f.stream.empty() || total != f.stream.size())
        f.error = "packet sizes of " + made.file.string() + " do not add up to the stream size";
    return f;
}

// ffmpeg draws the pictures and pipes them as Y4M, whose header carries size and rate, into the
// x264 program. One encoder thread keeps the output from depending on the machine's core count.
// SplitWords knows no quoting, so a value inside x264Options cannot hold a blank.
FixtureCommand X264FixtureCommand(const FixtureSource& source, const std::string& filter,
                                  const std::string& x264Options)
{
    std::vector<std::string> feed = SourceArgs(source);
    if (!filter.empty())
        Append(feed, {"-vf", filter});
    Append(feed, {"-f", "yuv4mpegpipe", "-"});
    std::vector<std::string> x264 = {"x264", "--quiet", "--threads", "1", "--demuxer", "y4m"};
    Append(x264, SplitWords(x264Options));
    Append(x264, {"-o", kFixtureOutput, "-"});
    FixtureCommand command;
    command.stages = {feed, x264};
    command.extension = "264";
    return command;
}

CodecFixture MakeX264Fixture(const TempDir& dir, const std::string& name, const FixtureSource& source,
                             const std::string& x264Options)
{
    return CachedStreamFixture(dir, name, X264FixtureCommand(source, "", x264Options));
}

// Encodes with ffmpeg's libx264 instead of the x264 program. x264Params travels as a single
// argument and is not split at blanks, unlike the options of MakeX264Fixture.
CodecFixture MakeFfmpegX264Fixture(const TempDir& dir, const std::string& name, const FixtureSource& source,
                                   const std::string& x264Params)
{
    std::vector<std::string> args = SourceArgs(source);
    // -y is needed because CachedFixture has already created the temporary file whose name
    // replaces kFixtureOutput, and ffmpeg would otherwise refuse to overwrite it.
    Append(args, {"-c:v", "libx264", "-threads", "1", "-x264-params", x264Params, "-f", "h264", "-y", kFixtureOutput});
    FixtureCommand command;
    command.stages = {args};
    command.extension = "264";
    return CachedStreamFixture(dir, name, command);
}

std::vector<std::string> FfmpegFixtureArgs(const FfmpegFixtureRequest& r)
{
    std::vector<std::string> args = {"ffmpeg",
                                     "-nostdin",
                                     "-hide_banner",
                                     "-loglevel",
                                     "error",
                                     "-f",
                                     "lavfi",
                                     "-i",
                                     r.source + "=size=" + std::to_string(r.width) + "x" + std::to_string(r.height) +
                                         ":rate=" + r.rate,
                                     "-frames:v",
                                     std::to_string(r.frames)};
    if (!r.filters.empty())
        Append(args, {"-vf", r.filters});
    Append(args, {"-pix_fmt", r.pixelFormat});
    // Placed after the input and before the output name, where ffmpeg applies options to the
    // output.
    Append(args, SplitWords(r.encoderOptions));
    Append(args, {"-y", kFixtureOutput});
    return args;
}

// The returned file is the shared cache entry itself, not a copy, so tests must only read it.
// Packet sizes cost a second ffmpeg run and are filled in only on request.
CodecFixture MakeFfmpegFixture(const FfmpegFixtureRequest& request)
{
    CodecFixture f;
    FixtureCommand command;
    command.stages = {FfmpegFixtureArgs(request)};
    command.extension = request.extension;
    const CachedFile made = CachedFixture(command);
    if (!made.ok()) {
        f.error = made.error;
        return f;
    }
    f.file = made.file;
    f.stream = made.bytes;
    if (f.stream.empty())
        f.error = f.file.string() + " is empty";
    else if (request.packets)
        f.packetSizes = FfmpegPacketSizes(f.file);
    return f;
}

CodecFixture MakeCjpegFixture(const std::string& source, int width, int height, const std::string& cjpegOptions)
{
    std::vector<std::string> cjpeg = {"cjpeg"};
    Append(cjpeg, SplitWords(cjpegOptions));
    FixtureCommand command;
    // Neither stage names kFixtureOutput, so the cache stores what the last one, cjpeg, writes to
    // its standard output.
    command.stages = {{"ffmpeg", "-nostdin", "-v", "error", "-f", "lavfi", "-i",
                       source + "=size=" + std::to_string(width) + "x" + std::to_string(height), "-frames:v", "1",
                       "-c:v", "ppm", "-f", "image2pipe", "-"},
                      cjpeg};
    command.extension = "jpg";
    CodecFixture f;
    const CachedFile made = CachedFixture(command);
    if (!made.ok()) {
        f.error = made.error;
        return f;
    }
    f.file = made.file;
    f.stream = made.bytes;
    if (f.stream.empty())
        f.error = DescribeCommand(command.stages) + ": no output";
    return f;
}

CodecFixture MakeFfmpegMjpegFixture(int width, int height, const std::string& pixelFormat)
{
    FfmpegFixtureRequest r;
    r.width = width;
    r.height = height;
    r.pixelFormat = pixelFormat;
    // The muxer is named because ffmpeg would pick its image-file muxer for an output ending in
    // jpg.
    r.encoderOptions = "-c:v mjpeg -huffman default -q:v 3 -f mjpeg";
    r.extension = "jpg";
    return MakeFfmpegFixture(r);
}

// Has ffmpeg copy the packets unchanged into its framecrc listing, one text line per packet, and
// reads the sizes from it. A failed run gives an empty list and no message, so callers that need
// the sizes have to check for that.
std::vector<size_t> FfmpegPacketSizes(const std::filesystem::path& file)
{
    FixtureCommand command;
    command.stages = {{"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-i", "{in0}", "-c", "copy", "-f",
                       "framecrc", "-"}};
    command.inputs = {file};
    command.extension = "framecrc";
    const CachedFile r = CachedFixture(command);
    std::vector<size_t> sizes;
    if (!r.ok())
        return sizes;
    std::istringstream lines(std::string(r.bytes.begin(), r.bytes.end()));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // stream, dts, pts, duration, size, checksum[, flags]
        std::istringstream fields(line);
        std::string field;
        // Only the fifth field is kept: "0, 0, 0, 1, 1234, 0x5a3c0f12" adds 1234, stoul skipping
        // the blank after the comma. A line with fewer fields adds nothing.
        for (int i = 0; i < 5 && std::getline(fields, field, ','); ++i) {
            if (i == 4)
                sizes.push_back(std::stoul(field));
        }
    }
    return sizes;
}

CodecFixture FfmpegEncodeRawPicture(const std::vector<uint8_t>& picture, const std::string& pixelFormat, int width,
                                    int height, const std::string& rate, const std::string& outputOptions)
{
    CodecFixture f;
    TempDir dir;
    const auto in = dir.path() / "in.raw";
    {
        // The inner scope closes the stream, so the picture is fully on disk before CachedFixture
        // hashes it.
        std::ofstream out(in, std::ios::binary);
        out.write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
    }
    // Raw video has no header, so pixel format, size and rate stand before -i, where they describe
    // the input.
    std::vector<std::string> args = {"ffmpeg",
                                     "-nostdin",
                                     "-hide_banner",
                                     "-loglevel",
                                     "error",
                                     "-f",
                                     "rawvideo",
                                     "-pix_fmt",
                                     pixelFormat,
                                     "-s",
                                     std::to_string(width) + "x" + std::to_string(height),
                                     "-r",
                                     rate,
                                     "-i",
                                     "{in0}"};
    Append(args, SplitWords(outputOptions));
    Append(args, {"-y", kFixtureOutput});
    FixtureCommand command;
    command.stages = {args};
    // The key takes the picture's content and the literal {in0}, not the random path, so the same
    // picture finds its entry again. The temporary folder goes on return; the result refers only
    // to the cache entry.
    command.inputs = {in};
    const CachedFile made = CachedFixture(command);
    if (!made.ok()) {
        f.error = made.error;
        return f;
    }
    f.file = made.file;
    f.stream = made.bytes;
    if (f.stream.empty())
        f.error = DescribeCommand(command.stages) + ": no output";
    return f;
}

} // namespace qvts
