// Test-only: files made by the peer tools (x264, ffmpeg, ffprobe) once per build tree and then
// read by every test program that asks for the same one. An entry is named by a hash of what
// made it: each program's arguments, the version line the program reports, the contents of the
// files it reads. Programs are started from argument vectors; no shell ever parses a word.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qvts {

// A word of a generator's arguments that stands for the file it must write.
inline constexpr const char* kFixtureOutput = "{out}";

// A generator: one program, or a pipeline whose stage i writes to the standard input of stage
// i + 1. The first program of each stage is found on PATH. A word "{in<k>}" (or a word that
// holds it, as in "file={in0}") stands for inputs[k]; the key holds that file's contents, never
// its path. With no "{out}" anywhere, the entry is what the last stage writes to its standard
// output, and with mergeStderr what every stage writes to its standard error as well.
struct FixtureCommand {
    std::vector<std::vector<std::string>> stages;
    std::vector<std::filesystem::path> inputs;
    std::string extension = "bin"; // the entry's, which a program may read its output format from
    bool mergeStderr = false;
};

struct CachedFile {
    std::filesystem::path file; // the entry; other processes read it too, never write to it
    std::vector<uint8_t> bytes; // its contents
    std::string error;          // empty on success; else the command and what its stages said
    bool ok() const { return error.empty(); }
};

// The command's entry, made when the cache holds no sound one (missing, or its size, checksum
// or key not those recorded beside it). Generation runs under a lock of the key, so processes
// that ask at once wait for one generator; it writes under a temporary name that is renamed
// into place whole, and a failing generator leaves nothing behind.
CachedFile CachedFixture(const FixtureCommand& command);

// The folder of the entries: $QV_FIXTURE_CACHE_DIR, which the build's test registrations set
// to the build tree's fixture-cache folder; without it a private folder made for this process
// and removed when it ends. Empty when neither can be made.
std::filesystem::path FixtureCacheDir();

// The program's path through PATH (or name itself when it holds a slash and is executable);
// empty when there is none.
std::filesystem::path FindProgram(const std::string& name);

// The first line the program prints for its version (`ffmpeg -version`, `cjpeg -version`,
// `x264 --version`, on either output), asked once per process and program path, and recorded
// in the cache folder for the other processes while the program's file stays the same one
// (the same file, size and times; a file changed in the last two seconds is always asked);
// empty, with the reason in error, when it gives none.
std::string ToolVersion(const std::filesystem::path& program, std::string* error = nullptr);

// A test's own option string cut at blanks into words ("--bframes 2 --ref 4"); test option
// strings never quote.
std::vector<std::string> SplitWords(const std::string& words);

// The words as a reader would type them, for messages.
std::string DescribeCommand(const std::vector<std::vector<std::string>>& stages);

} // namespace qvts
