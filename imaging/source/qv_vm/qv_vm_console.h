// Console output for the library's test programs: ANSI colours, error
// lines, and a parser of wide-character command lines.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace QuovantSoftware::con {

// An SGR colour code; written to a stream as its escape sequence.
struct COLOR {
    uint16_t color;
};
std::ostream& operator<<(std::ostream& stream, COLOR color);
std::wostream& operator<<(std::wostream& stream, COLOR color);

namespace font {
COLOR green();
COLOR red();
COLOR reset();
COLOR yellow();
COLOR white();
} // namespace font

// Red "ERROR", ": ", the message, line end.
void PrintError(std::wostream& stream, std::wstring_view message);

template <typename Char>
class ArgParser;

// Command lines of "--name", "--name=value" and file names. It keeps views
// into the argument vector, which must outlive it. Messages go to the wide
// standard output.
template <>
class ArgParser<wchar_t> {
public:
    struct ARGUMENT {
        std::wstring name; // empty: one required file name
        std::wstring description;
        bool required;
    };

    // A name defined twice is reported and kept once; "debug" is added
    // unless defined.
    explicit ArgParser(std::span<const ARGUMENT> formalArgs);

    // 0; -1 after any error (each reported, parsing goes on); -12 when
    // "--help" was given: the help lines are printed and nothing is parsed.
    int Parse(uint32_t argc, wchar_t** argv);

    bool Find(std::wstring_view name) const;
    // The value given for a name, empty when none.
    std::wstring Value(std::wstring_view name) const;
    // When name was given, alias gets its value and counts as given.
    ArgParser& SetAlias(std::wstring_view name, std::wstring_view alias);

    size_t NumFileNames() const { return m_fileNames.size(); }
    std::wstring_view GetFileName(size_t index) const;
    // The first file name ending in extension (case counts), or empty.
    std::wstring_view GetFileNameByExtension(std::wstring_view extension) const;

    [[noreturn]] static void OnError(const wchar_t* text);

private:
    void Error(bool& failed, const std::wstring& message) const;

    std::map<std::wstring, ARGUMENT, std::less<>> m_formalArgs;
    std::map<std::wstring, std::wstring, std::less<>> m_actualArgs;
    std::vector<std::wstring_view> m_fileNames;
};

} // namespace QuovantSoftware::con
