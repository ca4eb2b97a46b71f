// Fuzz target: any text through the configuration reader; what it reads
// comes back the same through the writer, and every value through the typed
// lookups as an independent reading of the number forms says.
#include "qv/CQVConfigFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

bool SameSections(const qv::CQVConfigFile& a, const qv::CQVConfigFile& b) {
    const auto& x = a.Sections();
    const auto& y = b.Sections();
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i].Name() != y[i].Name() || x[i].Comment() != y[i].Comment()) return false;
        if (x[i].Lines().size() != y[i].Lines().size()) return false;
        for (std::size_t j = 0; j < x[i].Lines().size(); ++j) {
            const auto& l = x[i].Lines()[j];
            const auto& m = y[i].Lines()[j];
            if (l.ValName() != m.ValName() || l.Value() != m.Value() || l.Comment() != m.Comment()) return false;
        }
    }
    return true;
}

// The integer form: an optional '+' or '-' (not both), then decimal digits
// only, within 64 bits.
bool ReadInt(const std::string& text, std::int64_t* value) {
    std::size_t at = 0;
    if (at < text.size() && text[at] == '+') ++at;
    if (at < text.size() && text[at] == '-' && at == 0) ++at;
    if (at == text.size()) return false;
    for (std::size_t i = at; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str() + (text[0] == '+' ? 1 : 0), &end, 10);
    if (errno == ERANGE) return false;
    *value = v;
    return true;
}

void CheckLookups(const qv::CQVConfigFile& config) {
    for (const auto& section : config.Sections()) {
        for (const auto& line : section.Lines()) {
            if (line.ValName().empty()) continue;
            // Only the last line of a key counts.
            if (section.FindValue(line.ValName()) != &line) continue;
            // A repeated header's lines all went to its first section.
            if (&*std::find_if(config.Sections().begin(), config.Sections().end(),
                               [&](const auto& s) { return s.Name() == section.Name(); }) != &section)
                continue;
            const std::string& value = line.Value();
            Require(config.GetStr(section.Name(), line.ValName(), "\x01") == value);
            std::int64_t expected = 0;
            const bool isInt = ReadInt(value, &expected);
            const std::int64_t got = config.GetInt(section.Name(), line.ValName(), -7);
            Require(isInt ? got == expected : got == -7);
            const double real = config.GetReal(section.Name(), line.ValName(), -7.5);
            if (isInt && std::llabs(expected) < (std::int64_t{1} << 53)) Require(real == static_cast<double>(expected));
            const bool flag = config.GetBool(section.Name(), line.ValName(), true);
            if (!value.empty() && std::string("0FfNn").find(value[0]) != std::string::npos) Require(!flag);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Saved files go to one memory file, named through /proc.
    static const std::string file = [] {
        const int fd = ::memfd_create("config_file_fuzz", MFD_CLOEXEC);
        Require(fd >= 0);
        return "/proc/self/fd/" + std::to_string(fd);
    }();

    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    qv::CQVConfigFile config;
    const bool loaded = config.Load(stream);
    Require(loaded == config.IsGood());
    if (!loaded) {
        Require(config.Sections().empty() && !config.ErrorLine().empty());
        return 0;
    }
    Require(!config.Sections().empty() && config.Sections().front().Name().empty());
    CheckLookups(config);

    // What the writer accepts it writes in a form read back to the same
    // sections and lines.
    if (!config.Save(file)) return 0;
    qv::CQVConfigFile again;
    Require(again.Load(file));
    Require(SameSections(config, again));
    return 0;
}
