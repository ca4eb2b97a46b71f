// The fixture cache, driven by generators the test writes itself: each run of one appends a
// line to a tally file, so the tally, not the cache, says how often it really ran.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "qv_test_system/codec_fixture.h"
#include "qv_test_system/fixture_cache.h"

namespace {

namespace fs = std::filesystem;

// Usage: qvfakegen <tally> <mode> <text> [<out>]. --version prints the version this copy was
// written with. write: after a pause long enough for rivals to ask too, writes "made from
// <text>" to <out>; print: the same to stdout; copy: copies the file <text> to <out>; fail:
// leaves half a file and a complaint, then exits with 3; careless: writes as write does, but
// ends well even when the write fails, as x264 does on a full disk, then removes <spare>, as
// another process may free a little room meanwhile (qvfakegen <tally> careless <text> <out>
// <spare>).
const char* const kGenerator = R"(#!/bin/sh
if [ "$1" = --version ]; then echo "qvfakegen VERSION"; exit 0; fi
echo run >> "$1"
case "$2" in
  write) sleep 0.3; printf 'made from %s\n' "$3" > "$4" ;;
  print) printf 'made from %s\n' "$3" ;;
  copy) cat "$3" > "$4" ;;
  fail) printf 'half' > "$4"; echo "broken on purpose" >&2; exit 3 ;;
  careless) printf 'made from %s\n' "$3" > "$4" 2>/dev/null || true; rm -f "$5" ;;
esac
)";

std::string Read(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FixtureCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(m_dir.path().empty());
        m_cache = m_dir.path() / "cache";
        m_tally = m_dir.path() / "tally";
        m_savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        const char* cache = std::getenv("QV_FIXTURE_CACHE_DIR");
        m_savedCache = cache ? cache : "";
        m_hadCache = cache != nullptr;
        setenv("QV_FIXTURE_CACHE_DIR", m_cache.c_str(), 1);
        UseVersion("1.0");
    }
    void TearDown() override
    {
        setenv("PATH", m_savedPath.c_str(), 1);
        if (m_hadCache)
            setenv("QV_FIXTURE_CACHE_DIR", m_savedCache.c_str(), 1);
        else
            unsetenv("QV_FIXTURE_CACHE_DIR");
    }

    // Puts a qvfakegen reporting version first on PATH; each version has a folder of its own.
    void UseVersion(const std::string& version)
    {
        const fs::path bin = m_dir.path() / ("bin-" + version);
        fs::create_directories(bin);
        std::string script = kGenerator;
        script.replace(script.find("VERSION"), 7, version);
        std::ofstream(bin / "qvfakegen") << script;
        fs::permissions(bin / "qvfakegen", fs::perms::owner_all);
        setenv("PATH", (bin.string() + ":" + m_savedPath).c_str(), 1);
    }

    qvts::FixtureCommand Command(const std::string& mode, const std::string& text) const
    {
        qvts::FixtureCommand c;
        c.stages = {{"qvfakegen", m_tally.string(), mode, text, qvts::kFixtureOutput}};
        c.extension = "txt";
        return c;
    }

    size_t Runs() const
    {
        std::ifstream in(m_tally);
        size_t n = 0;
        for (std::string line; std::getline(in, line);)
            ++n;
        return n;
    }

    // The files of the cache folder, its locks left out.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(m_cache, ec))
            if (e.path().filename() != "locks")
                names.push_back(e.path().filename().string());
        return names;
    }

    qvts::TempDir m_dir;
    fs::path m_cache;
    fs::path m_tally;
    std::string m_savedPath;
    std::string m_savedCache;
    bool m_hadCache = false;
};

TEST_F(FixtureCacheTest, ProcessesAskingAtOnceShareOneGeneration)
{
    const qvts::FixtureCommand command = Command("write", "shared");
    std::vector<pid_t> children;
    for (int i = 0; i < 6; ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const qvts::CachedFile f = qvts::CachedFixture(command);
            const std::string text(f.bytes.begin(), f.bytes.end());
            _exit(f.ok() && text == "made from shared\n" && Read(f.file) == text ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a child read another file";
    }
    EXPECT_EQ(Runs(), 1u);
    const qvts::CachedFile again = qvts::CachedFixture(command);
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_EQ(std::string(again.bytes.begin(), again.bytes.end()), "made from shared\n");
    EXPECT_EQ(Runs(), 1u);
    EXPECT_TRUE(again.file.string().starts_with(m_cache.string())) << again.file;
}

TEST_F(FixtureCacheTest, OtherArgumentsOrToolVersionMakeOtherEntries)
{
    const qvts::CachedFile a = qvts::CachedFixture(Command("write", "a"));
    const qvts::CachedFile b = qvts::CachedFixture(Command("write", "b"));
    ASSERT_TRUE(a.ok() && b.ok()) << a.error << b.error;
    EXPECT_EQ(Runs(), 2u);
    EXPECT_NE(a.file, b.file);
    EXPECT_EQ(Read(a.file), "made from a\n");
    EXPECT_EQ(Read(b.file), "made from b\n");

    // The same words run by another version of the tool.
    UseVersion("2.0");
    const qvts::CachedFile a2 = qvts::CachedFixture(Command("write", "a"));
    ASSERT_TRUE(a2.ok()) << a2.error;
    EXPECT_EQ(Runs(), 3u);
    EXPECT_NE(a2.file, a.file);
    EXPECT_EQ(Read(a.file), "made from a\n"); // the older tool's entry stays for its tree

    UseVersion("1.0");
    EXPECT_EQ(qvts::CachedFixture(Command("write", "a")).file, a.file);
    EXPECT_EQ(Runs(), 3u);
}

TEST_F(FixtureCacheTest, AnInputIsKeyedByItsContentsNotItsName)
{
    const fs::path input = m_dir.path() / "input.txt";
    std::ofstream(input) << "first";
    qvts::FixtureCommand c;
    c.stages = {{"qvfakegen", m_tally.string(), "copy", "{in0}", qvts::kFixtureOutput}};
    c.inputs = {input};
    const qvts::CachedFile first = qvts::CachedFixture(c);
    ASSERT_TRUE(first.ok()) << first.error;
    EXPECT_EQ(std::string(first.bytes.begin(), first.bytes.end()), "first");

    std::ofstream(input) << "second";
    const qvts::CachedFile second = qvts::CachedFixture(c);
    ASSERT_TRUE(second.ok()) << second.error;
    EXPECT_EQ(std::string(second.bytes.begin(), second.bytes.end()), "second");
    EXPECT_EQ(Runs(), 2u);

    // The same contents under another name are the same entry.
    const fs::path elsewhere = m_dir.path() / "elsewhere.txt";
    std::ofstream(elsewhere) << "second";
    c.inputs = {elsewhere};
    EXPECT_EQ(qvts::CachedFixture(c).file, second.file);
    EXPECT_EQ(Runs(), 2u);
}

TEST_F(FixtureCacheTest, ADamagedEntryIsMadeAgain)
{
    const qvts::FixtureCommand command = Command("write", "damage me");
    const qvts::CachedFile made = qvts::CachedFixture(command);
    ASSERT_TRUE(made.ok()) << made.error;
    const std::string good = Read(made.file);

    struct Damage {
        const char* what;
        void (*apply)(const fs::path& entry);
    };
    const Damage damages[] = {
        {"cut short", [](const fs::path& e) { fs::resize_file(e, fs::file_size(e) / 2); }},
        {"emptied", [](const fs::path& e) { fs::resize_file(e, 0); }},
        // Same size: only the checksum can tell.
        {"one byte changed", [](const fs::path& e) { std::fstream(e, std::ios::in | std::ios::out) << 'M'; }},
        {"removed", [](const fs::path& e) { fs::remove(e); }},
        {"manifest removed", [](const fs::path& e) { fs::remove(fs::path(e).replace_extension(".key")); }},
    };
    size_t runs = Runs();
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        d.apply(made.file);
        const qvts::CachedFile again = qvts::CachedFixture(command);
        ASSERT_TRUE(again.ok()) << again.error;
        EXPECT_EQ(Runs(), ++runs);
        EXPECT_EQ(std::string(again.bytes.begin(), again.bytes.end()), good);
        EXPECT_EQ(Read(again.file), good);
    }
}

TEST_F(FixtureCacheTest, WhatAKilledGeneratorLeftIsClearedWhenTheKeyIsMadeAgain)
{
    const qvts::FixtureCommand command = Command("write", "killed");
    const qvts::CachedFile made = qvts::CachedFixture(command);
    ASSERT_TRUE(made.ok()) << made.error;
    const std::string stem = made.file.stem().string();
    // A generator's temporary file and an unrelated one, as a kill would leave them.
    const fs::path mine = m_cache / (".tmp-" + stem + "-Xy12Ab.txt");
    const fs::path other = m_cache / ".tmp-0123456789abcdef-Xy12Ab.txt";
    std::ofstream(mine) << "half";
    std::ofstream(other) << "half";
    fs::remove(made.file);
    const qvts::CachedFile again = qvts::CachedFixture(command);
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_EQ(Read(again.file), "made from killed\n");
    EXPECT_FALSE(fs::exists(mine));
    EXPECT_TRUE(fs::exists(other)) << "another key's generator may still be writing it";
}

TEST_F(FixtureCacheTest, AFailingGeneratorIsAnErrorAndLeavesNothing)
{
    const qvts::CachedFile f = qvts::CachedFixture(Command("fail", "x"));
    EXPECT_FALSE(f.ok());
    EXPECT_NE(f.error.find("exited with 3"), std::string::npos) << f.error;
    EXPECT_NE(f.error.find("broken on purpose"), std::string::npos) << f.error;
    EXPECT_NE(f.error.find("qvfakegen"), std::string::npos) << f.error;
    EXPECT_TRUE(f.bytes.empty());
    EXPECT_EQ(Entries(), std::vector<std::string>{});

    // Asked again, it runs again: a failure is never remembered as an entry.
    EXPECT_FALSE(qvts::CachedFixture(Command("fail", "x")).ok());
    EXPECT_EQ(Runs(), 2u);
}

// A disk that fills while a generator runs: x264 then ends well with its output empty or cut
// short. Kept, that entry would fail every later run that reads it; it is an error instead, and
// once there is room again the entry is made whole.
TEST_F(FixtureCacheTest, WhatAGeneratorWroteOnAFullDiskIsNotKept)
{
    std::error_code ec;
    if (geteuid() != 0 || fs::read_symlink("/proc/self/ns/mnt", ec) == fs::read_symlink("/proc/1/ns/mnt", ec))
        GTEST_SKIP() << "mounts a small tmpfs: needs root in a private mount namespace (qvsandbox)";
    fs::create_directories(m_cache);
    ASSERT_EQ(mount("tmpfs", m_cache.c_str(), "tmpfs", 0, "size=4m"), 0) << std::strerror(errno);
    const fs::path spare = m_cache / "spare";
    std::ofstream(spare, std::ios::binary) << std::string(16 << 10, 's');
    {
        std::ofstream filler(m_cache / "filler", std::ios::binary);
        const std::string block(4 << 10, 'x');
        while (filler.write(block.data(), std::streamsize(block.size())))
            ;
    }
    qvts::FixtureCommand c = Command("careless", "x");
    c.stages[0].push_back(spare.string());

    // The room the spare file leaves would take the entry's record: only the disk's state after
    // the generator tells that its output is short.
    const qvts::CachedFile full = qvts::CachedFixture(c);
    EXPECT_FALSE(full.ok());
    EXPECT_NE(full.error.find("is full"), std::string::npos) << full.error;
    EXPECT_EQ(Entries(), std::vector<std::string>{"filler"});

    fs::remove(m_cache / "filler");
    const qvts::CachedFile made = qvts::CachedFixture(c);
    EXPECT_TRUE(made.ok()) << made.error;
    EXPECT_EQ(std::string(made.bytes.begin(), made.bytes.end()), "made from x\n");
    EXPECT_EQ(Runs(), 2u);
    umount2(m_cache.c_str(), MNT_DETACH);
}

TEST_F(FixtureCacheTest, AFailingStageOfAPipelineFailsIt)
{
    qvts::FixtureCommand c;
    c.stages = {{"qvfakegen", m_tally.string(), "print", "feed"},
                {"qvfakegen", m_tally.string(), "fail", "x", qvts::kFixtureOutput}};
    const qvts::CachedFile f = qvts::CachedFixture(c);
    EXPECT_FALSE(f.ok());
    EXPECT_EQ(Entries(), std::vector<std::string>{});
}

TEST_F(FixtureCacheTest, WordsReachTheProgramUnparsed)
{
    const std::string nasty = "a b' \"c\" $(touch pwned) `touch pwned` ; * \\n";
    const fs::path here = fs::current_path();
    fs::current_path(m_dir.path());
    const qvts::CachedFile f = qvts::CachedFixture(Command("write", nasty));
    fs::current_path(here);
    ASSERT_TRUE(f.ok()) << f.error;
    EXPECT_EQ(std::string(f.bytes.begin(), f.bytes.end()), "made from " + nasty + "\n");
    EXPECT_FALSE(fs::exists(m_dir.path() / "pwned"));
}

TEST_F(FixtureCacheTest, StandardOutputIsTheEntryWhenNoFileIsNamed)
{
    qvts::FixtureCommand c;
    c.stages = {{"qvfakegen", m_tally.string(), "print", "out"}};
    const qvts::CachedFile f = qvts::CachedFixture(c);
    ASSERT_TRUE(f.ok()) << f.error;
    EXPECT_EQ(std::string(f.bytes.begin(), f.bytes.end()), "made from out\n");
    EXPECT_EQ(Read(f.file), "made from out\n");
}

// A program that only answers for its version, counting each time it is asked in its tally.
void WriteAsker(const fs::path& program, const fs::path& tally, const std::string& version)
{
    const fs::path temp = program.string() + ".new";
    std::ofstream(temp) << "#!/bin/sh\necho asked >> '" << tally.string() << "'\necho 'qvasker " << version << "'\n";
    fs::permissions(temp, fs::perms::owner_all);
    fs::rename(temp, program); // a new file, as a package upgrade leaves it
}

// The version line a fresh process gets, one that has asked for nothing yet.
std::string AskedInAChild(const fs::path& program, const fs::path& answer)
{
    const pid_t pid = fork();
    if (pid == 0) {
        std::string why;
        const std::string line = qvts::ToolVersion(program, &why);
        std::ofstream(answer) << (line.empty() ? "error: " + why : line);
        _exit(0);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return "no child";
    return Read(answer);
}

TEST_F(FixtureCacheTest, AToolIsAskedForItsVersionOnceUntilItChanges)
{
    const fs::path program = m_dir.path() / "qvasker";
    const fs::path answer = m_dir.path() / "answer";
    WriteAsker(program, m_tally, "1.0");
    // Just written, so a rewrite within the same clock tick could keep its times: every process
    // asks.
    EXPECT_EQ(AskedInAChild(program, answer), "qvasker 1.0");
    EXPECT_EQ(AskedInAChild(program, answer), "qvasker 1.0");
    EXPECT_EQ(Runs(), 2u);

    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_EQ(AskedInAChild(program, answer), "qvasker 1.0");
    EXPECT_EQ(Runs(), 3u);
    EXPECT_EQ(AskedInAChild(program, answer), "qvasker 1.0");
    EXPECT_EQ(AskedInAChild(program, answer), "qvasker 1.0");
    EXPECT_EQ(Runs(), 3u) << "the other processes read the first one's answer";

    // Replaced by another version under the same name: asked again, never answered for.
    WriteAsker(program, m_tally, "2.0");
    EXPECT_EQ(AskedInAChild(program, answer), "qvasker 2.0");
    EXPECT_EQ(Runs(), 4u);
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_EQ(AskedInAChild(program, answer), "qvasker 2.0");
    EXPECT_EQ(AskedInAChild(program, answer), "qvasker 2.0");
    EXPECT_EQ(Runs(), 5u);
}

TEST_F(FixtureCacheTest, AMissingToolIsNamed)
{
    qvts::FixtureCommand c;
    c.stages = {{"qv-no-such-tool", "x", qvts::kFixtureOutput}};
    const qvts::CachedFile f = qvts::CachedFixture(c);
    EXPECT_FALSE(f.ok());
    EXPECT_NE(f.error.find("qv-no-such-tool is not installed"), std::string::npos) << f.error;
    EXPECT_EQ(Entries(), std::vector<std::string>{});
}

TEST_F(FixtureCacheTest, WithoutTheBuildsFolderAProcessKeepsAPrivateOne)
{
    unsetenv("QV_FIXTURE_CACHE_DIR");
    const fs::path dir = qvts::FixtureCacheDir();
    ASSERT_FALSE(dir.empty());
    EXPECT_NE(dir, m_cache);
    struct stat st {};
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "another user could plant entries";
    const qvts::CachedFile f = qvts::CachedFixture(Command("write", "private"));
    ASSERT_TRUE(f.ok()) << f.error;
    EXPECT_TRUE(f.file.string().starts_with(dir.string())) << f.file;
    EXPECT_FALSE(fs::exists(m_cache));
}

} // namespace
