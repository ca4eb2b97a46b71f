// Test-only codec fixtures made by the peer encoders at test time.
#include "qv_test_system/codec_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/wait.h>

namespace qvts {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/qvfixture.XXXXXX";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()) != nullptr)
        m_path = buf.data();
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ec);
}

CommandResult RunCommand(const std::string& commandLine) {
    CommandResult result;
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), pipe)) > 0)
        result.output.append(buf, n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

bool HaveProgram(const std::string& name) {
    return RunCommand("command -v " + ShellQuote(name) + " >/dev/null 2>&1").exitCode == 0;
}

std::string ShellQuote(const std::string& word) {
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

std::string SourceCommand(const FixtureSource& s) {
    std::ostringstream cmd;
    cmd << "ffmpeg -nostdin -hide_banner -loglevel error -f lavfi -i testsrc2=size=" << s.width << "x" << s.height
        << ":rate=" << s.rate << " -frames:v " << s.frames << " -pix_fmt " << s.pixelFormat;
    return cmd.str();
}

CodecFixture Finish(CodecFixture f, const std::string& commandLine) {
    const CommandResult r = RunCommand(commandLine + " 2>&1");
    if (r.exitCode != 0) {
        f.error = commandLine + ": " + r.output;
        return f;
    }
    std::ifstream in(f.file, std::ios::binary);
    f.stream.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    f.packetSizes = FfmpegPacketSizes(f.file);
    size_t total = 0;
    for (size_t s : f.packetSizes)
        total += s;
    if (f.stream.empty() || total != f.stream.size())
        f.error = "packet sizes of " + f.file.string() + " do not add up to the stream size";
    return f;
}

}  // namespace

CodecFixture MakeX264Fixture(const TempDir& dir, const std::string& name, const FixtureSource& source,
                             const std::string& x264Options) {
    CodecFixture f;
    f.file = dir.path() / (name + ".264");
    const std::string cmd = SourceCommand(source) + " -f yuv4mpegpipe - | x264 --quiet --threads 1 --demuxer y4m " +
                            x264Options + " -o " + ShellQuote(f.file.string()) + " -";
    return Finish(std::move(f), cmd);
}

CodecFixture MakeFfmpegX264Fixture(const TempDir& dir, const std::string& name, const FixtureSource& source,
                                   const std::string& x264Params) {
    CodecFixture f;
    f.file = dir.path() / (name + ".264");
    const std::string cmd = SourceCommand(source) + " -c:v libx264 -threads 1 -x264-params " + ShellQuote(x264Params) +
                            " -f h264 -y " + ShellQuote(f.file.string());
    return Finish(std::move(f), cmd);
}

std::vector<size_t> FfmpegPacketSizes(const std::filesystem::path& file) {
    const CommandResult r = RunCommand("ffmpeg -nostdin -hide_banner -loglevel error -i " + ShellQuote(file.string()) +
                                       " -c copy -f framecrc - 2>/dev/null");
    std::vector<size_t> sizes;
    if (r.exitCode != 0)
        return sizes;
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // stream, dts, pts, duration, size, checksum[, flags]
        std::istringstream fields(line);
        std::string field;
        for (int i = 0; i < 5 && std::getline(fields, field, ','); ++i) {
            if (i == 4)
                sizes.push_back(std::stoul(field));
        }
    }
    return sizes;
}

}  // namespace qvts
