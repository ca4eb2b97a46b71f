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

std::string FfmpegFixtureCommand(const FfmpegFixtureRequest& r, const std::filesystem::path& out) {
    std::ostringstream cmd;
    cmd << "ffmpeg -nostdin -hide_banner -loglevel error -f lavfi -i " << r.source << "=size=" << r.width << "x"
        << r.height << ":rate=" << r.rate << " -frames:v " << r.frames;
    if (!r.filters.empty())
        cmd << " -vf " << ShellQuote(r.filters);
    cmd << " -pix_fmt " << r.pixelFormat << " " << r.encoderOptions << " -y " << ShellQuote(out.string());
    return cmd.str();
}

std::filesystem::path FixtureCacheDir() {
    if (const char* dir = std::getenv("QV_FIXTURE_CACHE_DIR"); dir && *dir)
        return dir;
#ifdef QV_FIXTURE_CACHE_DIR
    return QV_FIXTURE_CACHE_DIR;
#else
    return std::filesystem::temp_directory_path() / "qv_test_fixtures";
#endif
}

CodecFixture MakeFfmpegFixture(const FfmpegFixtureRequest& request) {
    CodecFixture f;
    // The key leaves the output path out: the same request always names the same file.
    const std::string key = FfmpegFixtureCommand(request, "OUT");
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : key)
        hash = (hash ^ c) * 1099511628211ull;
    char name[32];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    const std::filesystem::path dir = FixtureCacheDir();
    f.file = dir / (std::string(name) + "." + request.extension);
    std::error_code ec;
    if (!std::filesystem::exists(f.file, ec)) {
        if (!HaveProgram("ffmpeg")) {
            f.error = "ffmpeg is not installed";
            return f;
        }
        std::filesystem::create_directories(dir, ec);
        const std::filesystem::path temp =
            dir / (std::string(name) + ".tmp" + std::to_string(getpid()) + "." + request.extension);
        const std::string cmd = FfmpegFixtureCommand(request, temp);
        const CommandResult r = RunCommand(cmd + " 2>&1");
        if (r.exitCode != 0) {
            std::filesystem::remove(temp, ec);
            f.error = cmd + ": " + r.output;
            return f;
        }
        std::filesystem::rename(temp, f.file, ec);
        if (ec) {
            f.error = "cannot keep " + temp.string() + ": " + ec.message();
            return f;
        }
    }
    std::ifstream in(f.file, std::ios::binary);
    f.stream.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (f.stream.empty())
        f.error = f.file.string() + " is empty";
    else if (request.packets)
        f.packetSizes = FfmpegPacketSizes(f.file);
    return f;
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

CodecFixture FfmpegEncodeRawPicture(const std::vector<uint8_t>& picture, const std::string& pixelFormat, int width,
                                    int height, const std::string& rate, const std::string& outputOptions) {
    CodecFixture f;
    TempDir dir;
    const auto in = dir.path() / "in.raw";
    f.file = dir.path() / "out";
    {
        std::ofstream out(in, std::ios::binary);
        out.write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
    }
    const std::string cmd = "ffmpeg -nostdin -hide_banner -loglevel error -f rawvideo -pix_fmt " + pixelFormat +
                            " -s " + std::to_string(width) + "x" + std::to_string(height) + " -r " + rate + " -i " +
                            ShellQuote(in.string()) + " " + outputOptions + " -y " + ShellQuote(f.file.string()) +
                            " 2>&1";
    const CommandResult r = RunCommand(cmd);
    if (r.exitCode != 0) {
        f.error = cmd + ": " + r.output;
        return f;
    }
    std::ifstream stream(f.file, std::ios::binary);
    f.stream.assign(std::istreambuf_iterator<char>(stream), {});
    if (f.stream.empty())
        f.error = cmd + ": no output";
    return f;
}

}  // namespace qvts
