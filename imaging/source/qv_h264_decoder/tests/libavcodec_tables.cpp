// Test-only reader of libavcodec's constant tables: ar, objdump and objcopy on the static archive.
#include "libavcodec_tables.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "qv_test_system/codec_fixture.h"

namespace h264test {

// Finds the archive through pkg-config, extracts the member, looks the symbol up in objdump's
// table and cuts its bytes out of a raw dump of its section. In a relocatable object a symbol's
// value is its offset within the section, so it indexes the dump directly.
std::optional<std::vector<uint8_t>> ReadLibavcodecSymbol(const std::string& member, const std::string& symbol,
                                                         std::string* why) {
    // Every failure goes through here; a caller that does not want the reason may pass a null why.
    auto fail = [why](const std::string& reason) -> std::optional<std::vector<uint8_t>> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    const qvts::CommandResult libdir = qvts::RunCommand("pkg-config --variable=libdir libavcodec 2>/dev/null");
    // Keeps the first line. Without a newline find returns npos and substr takes the whole output.
    std::string dir = libdir.output.substr(0, libdir.output.find('\n'));
    if (libdir.exitCode != 0 || dir.empty())
        return fail("pkg-config finds no libavcodec");
    const std::string archive = dir + "/libavcodec.a";
    // The member, its symbol table and its section are cached by the archive's contents.
    qvts::FixtureCommand extract;
    extract.stages = {{"ar", "p", "{in0}", member}};
    extract.inputs = {archive};
    extract.extension = "o";
    const qvts::CachedFile object = qvts::CachedFixture(extract);
    if (!object.ok() || object.bytes.empty())
        return fail("no member " + member + " in " + archive);
    // "<value> <flags> <section> <size> <name>"
    const qvts::CommandResult table = qvts::CachedPeerRun({"objdump", "-t", "{in0}"}, object.file, false);
    std::istringstream lines(table.output);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        // A function's static table carries the compiler's suffix: name.N.
        auto named = [&symbol](const std::string& name) {
            // For the symbol "tab", the names "tab" and "tab.12" match, while "table", "tab." and
            // "tab.a" do not.
            if (name == symbol)
                return true;
            return name.size() > symbol.size() + 1 && name.compare(0, symbol.size(), symbol) == 0 &&
                   name[symbol.size()] == '.' &&
                   name.find_first_not_of("0123456789", symbol.size() + 1) == std::string::npos;
        };
        // The length test comes first: w.back() on a blank line and the indexing from the end
        // below both rely on it.
        if (w.size() < 4 || !named(w.back()))
            continue;
        // Numbers in the table are hexadecimal. Size and section are counted from the end because
        // the flags column contains blanks and splits into a varying number of words.
        const uint64_t value = std::stoull(w[0], nullptr, 16);
        const uint64_t size = std::stoull(w[w.size() - 2], nullptr, 16);
        const std::string section = w[w.size() - 3];
        qvts::FixtureCommand copy;
        copy.stages = {{"objcopy", "-O", "binary", "--only-section=" + section, "{in0}", qvts::kFixtureOutput}};
        copy.inputs = {object.file};
        const qvts::CachedFile sectionBytes = qvts::CachedFixture(copy);
        if (!sectionBytes.ok())
            return fail("objcopy failed on section " + section + ": " + sectionBytes.error);
        const std::vector<uint8_t>& bytes = sectionBytes.bytes;
        // Checked before the iterators are formed. A value of 0x40 with size 0x10 needs a dump of
        // at least 80 bytes and returns bytes 64 to 79.
        if (value + size > bytes.size())
            return fail(symbol + " lies outside its section");
        return std::vector<uint8_t>(bytes.begin() + std::ptrdiff_t(value), bytes.begin() + std::ptrdiff_t(value + size));
    }
    return fail("no symbol " + symbol + " in " + member);
}

}  // namespace h264test
