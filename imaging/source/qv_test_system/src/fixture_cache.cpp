// Test-only fixture cache shared by the test programs of one build tree.
#include "qv_test_system/fixture_cache.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>

extern char** environ;

namespace qvts {

namespace {

// Raised whenever the layout of an entry or of its key changes, so that no old entry is read
// as a new one.
constexpr const char* kCacheFormat = "qv fixture cache 1";

uint64_t Fnv1a(const void* data, size_t size, uint64_t hash = 1469598103934665603ull)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ p[i]) * 1099511628211ull;
    return hash;
}

std::string Hex(uint64_t v)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// A descriptor that closes itself.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& o) noexcept : m_fd(o.m_fd) { o.m_fd = -1; }
    Fd& operator=(Fd&& o) noexcept
    {
        if (this != &o) {
            reset();
            m_fd = o.m_fd;
            o.m_fd = -1;
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

// In one read: inputs may be libraries of tens of megabytes, which a character at a time takes
// seconds to read under the sanitizers.
bool ReadFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes)
{
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    if (size < 0)
        return false;
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    return size == 0 || in.read(reinterpret_cast<char*>(bytes.data()), size).gcount() == size;
}

// An input's part of the key: its size and hash. A large file that has not changed for a while
// (one library is the input of every table a test reads out of it) is read once a process while
// its size and time stay; the small files tests write and rewrite are read every time, since a
// rewrite within a clock tick would keep its time.
bool InputDigest(const std::filesystem::path& file, std::string& digest)
{
    struct Seen {
        std::uintmax_t size;
        std::filesystem::file_time_type time;
        std::string digest;
    };
    static std::mutex guard;
    static std::map<std::string, Seen> seen;
    std::error_code sizeError, timeError;
    const std::uintmax_t size = std::filesystem::file_size(file, sizeError);
    const std::filesystem::file_time_type time = std::filesystem::last_write_time(file, timeError);
    const bool stamped = !sizeError && !timeError && size >= (std::uintmax_t{1} << 20) &&
                         std::filesystem::file_time_type::clock::now() - time > std::chrono::seconds(2);
    if (stamped) {
        const std::lock_guard<std::mutex> lock(guard);
        const auto it = seen.find(file.string());
        if (it != seen.end() && it->second.size == size && it->second.time == time) {
            digest = it->second.digest;
            return true;
        }
    }
    std::vector<uint8_t> bytes;
    if (!ReadFile(file, bytes))
        return false;
    digest = std::to_string(bytes.size()) + " " + Hex(Fnv1a(bytes.data(), bytes.size()));
    if (stamped && bytes.size() == size) {
        const std::lock_guard<std::mutex> lock(guard);
        seen[file.string()] = {size, time, digest};
    }
    return true;
}

std::string ReadText(const std::filesystem::path& file)
{
    std::vector<uint8_t> bytes;
    ReadFile(file, bytes);
    return std::string(bytes.begin(), bytes.end());
}

// The private folder of a process run without the build's cache folder.
class PrivateDir {
public:
    PrivateDir()
    {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec)
            return;
        std::string templ = (base / "qv-fixtures.XXXXXX").string();
        if (mkdtemp(templ.data()) != nullptr) {
            m_path = templ;
            m_owner = getpid();
        }
    }
    ~PrivateDir()
    {
        // A forked child that returns through exit() must not take its parent's folder along.
        std::error_code ec;
        if (!m_path.empty() && getpid() == m_owner)
            std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
    pid_t m_owner = 0;
};

struct Stage {
    std::filesystem::path program;
    std::vector<std::string> argv;
};

// Starts the stages as one pipeline (stdin from in, the last stage's stdout to out, every
// stage's stderr to err) and waits for all of them. Empty when every stage exited with 0;
// else what went wrong.
std::string RunPipeline(const std::vector<Stage>& stages, int in, int out, int err)
{
    std::vector<pid_t> pids;
    std::string failure;
    Fd next(-1); // the read end the following stage takes as its stdin
    for (size_t i = 0; i < stages.size() && failure.empty(); ++i) {
        Fd readEnd;
        Fd writeEnd;
        if (i + 1 < stages.size()) {
            int fds[2];
            if (pipe2(fds, O_CLOEXEC) != 0) {
                failure = std::string("pipe: ") + std::strerror(errno);
                break;
            }
            readEnd = Fd(fds[0]);
            writeEnd = Fd(fds[1]);
        }
        const int stageIn = i == 0 ? in : next.get();
        const int stageOut = i + 1 < stages.size() ? writeEnd.get() : out;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, stageIn, 0);
        posix_spawn_file_actions_adddup2(&actions, stageOut, 1);
        posix_spawn_file_actions_adddup2(&actions, err, 2);
        std::vector<char*> argv;
        for (const std::string& a : stages[i].argv)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, stages[i].program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            failure = "cannot start " + stages[i].program.string() + ": " + std::strerror(rc);
        else
            pids.push_back(pid);
        next = std::move(readEnd);
    }
    next.reset();
    for (size_t i = 0; i < pids.size(); ++i) {
        int status = 0;
        while (waitpid(pids[i], &status, 0) < 0 && errno == EINTR) {
        }
        if (!failure.empty())
            continue;
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
            failure = stages[i].argv[0] + " exited with " + std::to_string(WEXITSTATUS(status));
        else if (WIFSIGNALED(status))
            failure = stages[i].argv[0] + " was killed by signal " + std::to_string(WTERMSIG(status));
    }
    return failure;
}

Fd OpenNull(int flags) { return Fd(::open("/dev/null", flags | O_CLOEXEC)); }

// A fresh file in dir named after stem, the random part before the extension; its path in path.
Fd MakeTemp(const std::filesystem::path& dir, const std::string& stem, const std::string& extension,
            std::filesystem::path& path)
{
    const std::string suffix = extension.empty() ? "" : "." + extension;
    std::string templ = (dir / (".tmp-" + stem + "-XXXXXX" + suffix)).string();
    const int fd = mkostemps(templ.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd >= 0)
        path = templ;
    return Fd(fd);
}

std::string Replace(std::string word, const std::string& from, const std::string& to)
{
    for (size_t at = word.find(from); at != std::string::npos; at = word.find(from, at + to.size()))
        word.replace(at, from.size(), to);
    return word;
}

bool Executable(const std::filesystem::path& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

// What an entry's manifest records beside the key.
std::string Manifest(const std::vector<uint8_t>& bytes, const std::string& key)
{
    return "size " + std::to_string(bytes.size()) + "\nfnv1a64 " + Hex(Fnv1a(bytes.data(), bytes.size())) + "\n" + key;
}

// A generator that meets a full disk may end well all the same: x264 exits 0 with its output
// cut short or empty, and kept, that entry would fail every test that reads it for as long as
// the cache lives. With next to no room left once it has run, the entry is not kept.
std::string RoomLeft(const std::filesystem::path& dir)
{
    constexpr uint64_t kLeast = uint64_t{1} << 20;
    struct statvfs fs {};
    if (::statvfs(dir.c_str(), &fs) != 0)
        return {};
    const uint64_t free = uint64_t(fs.f_bfree) * fs.f_frsize;
    if (free >= kLeast)
        return {};
    return "the disk of " + dir.string() + " is full (" + std::to_string(free) +
           " bytes free): the generator's output may have been cut short";
}

bool WriteAll(int fd, const void* data, size_t size)
{
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

std::filesystem::path FindProgram(const std::string& name)
{
    if (name.empty())
        return {};
    if (name.find('/') != std::string::npos)
        return Executable(name) ? std::filesystem::path(name) : std::filesystem::path();
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / name;
        if (Executable(candidate))
            return candidate;
    }
    return {};
}

namespace {

// What names one file of a program as it is now: a tool replaced (a package upgrade writes a new
// file) or rewritten has another. Empty for a file changed in the last two seconds, whose times
// a rewrite within a clock tick would keep: such a program is asked every time.
std::string ProgramStamp(const std::filesystem::path& program)
{
    struct stat st;
    if (::stat(program.c_str(), &st) != 0)
        return {};
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const auto older = [&](const struct timespec& t) {
        return (now.tv_sec - t.tv_sec) * 1000000000ll + (now.tv_nsec - t.tv_nsec) > 2000000000ll;
    };
    if (!older(st.st_mtim) || !older(st.st_ctim))
        return {};
    char text[160];
    std::snprintf(text, sizeof text, "%llu %llu %lld %lld.%09ld %lld.%09ld",
                  static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                  static_cast<long long>(st.st_size), static_cast<long long>(st.st_mtim.tv_sec),
                  st.st_mtim.tv_nsec, static_cast<long long>(st.st_ctim.tv_sec), st.st_ctim.tv_nsec);
    return program.string() + "\n" + text + "\n";
}

// Every case of a test program runs in a process of its own, and each asked the peers for their
// versions: ffmpeg takes about 0.15 processor seconds to start and answer, x264 0.06, in a few
// thousand cases of each sanitizer suite, most of whose fixtures are already made. The line
// goes into the cache folder beside the entries, under the program's stamp, and the other
// processes read it there.
std::filesystem::path VersionRecord(const std::string& stamp)
{
    const std::filesystem::path dir = FixtureCacheDir();
    if (dir.empty() || stamp.empty())
        return {};
    return dir / "versions" / Hex(Fnv1a(stamp.data(), stamp.size()));
}

void RecordVersion(const std::filesystem::path& record, const std::string& stamp, const std::string& line)
{
    std::error_code ec;
    std::filesystem::create_directories(record.parent_path(), ec);
    std::filesystem::path temp;
    Fd fd = MakeTemp(record.parent_path(), record.filename().string(), "", temp);
    if (fd.get() < 0)
        return;
    const std::string text = stamp + line + "\n";
    const bool written = WriteAll(fd.get(), text.data(), text.size());
    fd.reset();
    if (!written || std::rename(temp.c_str(), record.c_str()) != 0)
        std::filesystem::remove(temp, ec);
}

} // namespace

std::string ToolVersion(const std::filesystem::path& program, std::string* error)
{
    static std::mutex mutex;
    static std::map<std::string, std::string> versions;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (auto it = versions.find(program.string()); it != versions.end())
            return it->second;
    }
    const std::string stamp = ProgramStamp(program);
    const std::filesystem::path record = VersionRecord(stamp);
    if (!record.empty()) {
        // The stamp first, so that two programs whose stamps share a hash never read each other's.
        const std::string text = ReadText(record);
        if (text.size() > stamp.size() + 1 && text.starts_with(stamp) && text.back() == '\n' &&
            text.find('\n', stamp.size()) == text.size() - 1) {
            const std::string line = text.substr(stamp.size(), text.size() - stamp.size() - 1);
            std::lock_guard<std::mutex> lock(mutex);
            versions[program.string()] = line;
            return line;
        }
    }
    const std::string name = program.filename().string();
    // ffmpeg's and libjpeg's tools take one dash, x264 and most others two; cjpeg answers on
    // its standard error, so both are read.
    const bool oneDash = name == "ffmpeg" || name == "ffprobe" || name == "cjpeg" || name == "djpeg";
    const std::string ask = oneDash ? "-version" : "--version";
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        if (error)
            *error = std::string("pipe: ") + std::strerror(errno);
        return {};
    }
    Fd readEnd(fds[0]);
    Fd writeEnd(fds[1]);
    Fd in = OpenNull(O_RDONLY);
    std::string failure;
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in.get(), 0);
        posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), 1);
        posix_spawn_file_actions_adddup2(&actions, writeEnd.get(), 2);
        std::string arg0 = program.string();
        char* argv[] = {arg0.data(), const_cast<char*>(ask.c_str()), nullptr};
        pid_t pid = -1;
        const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        writeEnd.reset();
        std::string output;
        if (rc == 0) {
            char buf[4096];
            ssize_t n;
            while ((n = ::read(readEnd.get(), buf, sizeof buf)) != 0) {
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    break;
                output.append(buf, size_t(n));
            }
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                failure = program.string() + " " + ask + " failed";
        } else {
            failure = "cannot start " + program.string() + ": " + std::strerror(rc);
        }
        const std::string line = output.substr(0, output.find('\n'));
        if (failure.empty() && line.empty())
            failure = program.string() + " " + ask + " printed nothing";
        if (failure.empty()) {
            if (!record.empty())
                RecordVersion(record, stamp, line);
            std::lock_guard<std::mutex> lock(mutex);
            versions[program.string()] = line;
            return line;
        }
    }
    if (error)
        *error = failure;
    return {};
}

std::vector<std::string> SplitWords(const std::string& words)
{
    std::vector<std::string> out;
    std::istringstream in(words);
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

std::string DescribeCommand(const std::vector<std::vector<std::string>>& stages)
{
    std::string text;
    for (const auto& stage : stages) {
        if (!text.empty())
            text += " | ";
        for (size_t i = 0; i < stage.size(); ++i) {
            const std::string& w = stage[i];
            const bool plain = !w.empty() && w.find_first_of(" \t\n'\"\\$`|&;<>()*?[]#~") == std::string::npos;
            text += (i ? " " : "") + (plain ? w : "'" + Replace(w, "'", "'\\''") + "'");
        }
    }
    return text;
}

std::filesystem::path FixtureCacheDir()
{
    if (const char* dir = std::getenv("QV_FIXTURE_CACHE_DIR"); dir && *dir) {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        return std::filesystem::is_directory(dir, ec) ? std::filesystem::path(dir) : std::filesystem::path();
    }
    static PrivateDir privateDir;
    return privateDir.path();
}

CachedFile CachedFixture(const FixtureCommand& command)
{
    CachedFile result;
    const std::string description = DescribeCommand(command.stages);
    auto fail = [&](const std::string& why) {
        result.file.clear();
        result.bytes.clear();
        result.error = description + ": " + why;
        return result;
    };
    if (command.stages.empty())
        return fail("no program to run");

    // The key: everything that decides the bytes the generator writes, and nothing that does
    // not (the program's place, the input's name, the temporary file's name).
    std::string key = std::string(kCacheFormat) + "\nextension " + command.extension + "\nmerged " +
                      (command.mergeStderr ? "yes" : "no") + "\n";
    bool writesFile = false;
    std::vector<Stage> stages;
    for (const auto& words : command.stages) {
        if (words.empty())
            return fail("a stage without a program");
        Stage stage;
        stage.program = FindProgram(words[0]);
        if (stage.program.empty())
            return fail(words[0] + " is not installed (not found on PATH)");
        std::string why;
        const std::string version = ToolVersion(stage.program, &why);
        if (version.empty())
            return fail(why);
        key += "stage " + version + "\n";
        for (const std::string& w : words) {
            key += std::to_string(w.size()) + ":" + w + "\n";
            writesFile = writesFile || w.find(kFixtureOutput) != std::string::npos;
        }
        stage.argv = words;
        stages.push_back(std::move(stage));
    }
    for (size_t k = 0; k < command.inputs.size(); ++k) {
        std::string digest;
        if (!InputDigest(command.inputs[k], digest))
            return fail("cannot read " + command.inputs[k].string());
        key += "input " + std::to_string(k) + " " + digest + "\n";
        for (Stage& stage : stages)
            for (std::string& w : stage.argv)
                w = Replace(w, "{in" + std::to_string(k) + "}", command.inputs[k].string());
    }

    const std::filesystem::path dir = FixtureCacheDir();
    if (dir.empty())
        return fail("no folder for the fixture cache");
    const std::string name = Hex(Fnv1a(key.data(), key.size()));
    const std::string suffix = command.extension.empty() ? "" : "." + command.extension;
    const std::filesystem::path entry = dir / (name + suffix);
    const std::filesystem::path manifest = dir / (name + ".key");
    std::error_code ec;
    std::filesystem::create_directories(dir / "locks", ec);

    // Held until the entry is known sound, so that one process makes it and the others wait.
    Fd lock(::open((dir / "locks" / name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (lock.get() < 0)
        return fail("cannot open the lock of " + entry.string() + ": " + std::strerror(errno));
    while (flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR)
            return fail("cannot lock " + entry.string() + ": " + std::strerror(errno));
    }

    result.file = entry;
    if (ReadFile(entry, result.bytes) && ReadText(manifest) == Manifest(result.bytes, key))
        return result;
    // Missing, cut short, altered or of another key: made again.
    std::filesystem::remove(entry, ec);
    std::filesystem::remove(manifest, ec);
    // Only the holder of the lock writes the key's temporary files, so any found now are what a
    // generator killed on the way (a test's timeout) left.
    const std::string leftover = ".tmp-" + name + "-";
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().filename().string().starts_with(leftover))
            std::filesystem::remove(e.path(), ec);

    std::filesystem::path temp;
    std::filesystem::path errors;
    Fd outFd = MakeTemp(dir, name, command.extension, temp);
    Fd errFd = MakeTemp(dir, name, "err", errors);
    if (outFd.get() < 0 || errFd.get() < 0) {
        std::filesystem::remove(temp, ec);
        std::filesystem::remove(errors, ec);
        return fail("cannot make a temporary file in " + dir.string() + ": " + std::strerror(errno));
    }
    if (writesFile)
        for (Stage& stage : stages)
            for (std::string& w : stage.argv)
                w = Replace(w, kFixtureOutput, temp.string());
    Fd in = OpenNull(O_RDONLY);
    Fd devNull = OpenNull(O_WRONLY);
    const int out = writesFile ? devNull.get() : outFd.get();
    const int err = !writesFile && command.mergeStderr ? outFd.get() : errFd.get();
    std::string failure = RunPipeline(stages, in.get(), out, err);
    outFd.reset();
    errFd.reset();
    const std::string said = ReadText(errors);
    std::filesystem::remove(errors, ec);
    if (failure.empty())
        failure = RoomLeft(dir);
    if (failure.empty() && !ReadFile(temp, result.bytes))
        failure = "no output in " + temp.string();
    if (!failure.empty()) {
        const std::string output = command.mergeStderr && !writesFile ? ReadText(temp) : said;
        std::filesystem::remove(temp, ec);
        return fail(failure + (output.empty() ? "" : ": " + output.substr(0, 4000)));
    }

    // The entry first, its manifest last: an entry without a manifest of its own is never read.
    std::filesystem::path manifestTemp;
    Fd manifestFd = MakeTemp(dir, name, "key", manifestTemp);
    const std::string text = Manifest(result.bytes, key);
    const bool written = manifestFd.get() >= 0 && WriteAll(manifestFd.get(), text.data(), text.size());
    manifestFd.reset();
    if (!written || std::rename(temp.c_str(), entry.c_str()) != 0 ||
        std::rename(manifestTemp.c_str(), manifest.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        std::filesystem::remove(temp, ec);
        std::filesystem::remove(manifestTemp, ec);
        std::filesystem::remove(entry, ec);
        return fail("cannot keep " + entry.string() + ": " + why);
    }
    return result;
}

} // namespace qvts
