// Console colours, error lines and the command-line parser.
#include "qv_vm/qv_vm_console.h"

#include <iomanip>
#include <iostream>

namespace QuovantSoftware::con {

// Writes ANSI colours and error lines to streams, and checks wide-character command lines against
// a table of expected arguments. The constructor fills the table, Parse sorts the command line
// into file names and named values and compares them with it, and the getters read what Parse
// stored, so they find nothing before it has run. Mistakes are printed as they are met and do not
// stop the parsing, so one run can report several.
std::ostream& operator<<(std::ostream& stream, COLOR color)
{
    // The code is a 16-bit integer, so it prints as a number and not as a character: red gives
    // ESC, then "[31m".
    return stream << "\033[" << color.color << 'm';
}

std::wostream& operator<<(std::wostream& stream, COLOR color)
{
    return stream << L"\033[" << color.color << L'm';
}

namespace font {
COLOR green() { return {32}; }
COLOR red() { return {31}; }
COLOR reset() { return {0}; }
COLOR yellow() { return {33}; }
COLOR white() { return {37}; }
} // namespace font

void PrintError(std::wostream& stream, std::wstring_view message)
{
    stream << font::red() << L"ERROR" << font::reset() << L": " << message << std::endl;
}

namespace {

// The default closing bracket serves messages that end with the quoted text: "invalid parameter <"
// and "--=x" give "invalid parameter <--=x>".
std::wstring Braced(const wchar_t* before, std::wstring_view text, const wchar_t* after = L">")
{
    return std::wstring(before) + std::wstring(text) + after;
}

} // namespace

ArgParser<wchar_t>::ArgParser(std::span<const ARGUMENT> formalArgs)
{
    for (const ARGUMENT& argument : formalArgs) {
        // emplace leaves an existing entry alone, so the first definition's description and
        // required flag win.
        if (!m_formalArgs.emplace(argument.name, argument).second)
            PrintError(std::wcout, Braced(L"formal argument <", argument.name, L"> is already defined"));
    }
    // Without this entry a given --debug would be reported as unknown by Parse.
    if (m_formalArgs.find(L"debug") == m_formalArgs.end())
        m_formalArgs.emplace(L"debug", ARGUMENT{L"debug", L"debug mode", false});
}

void ArgParser<wchar_t>::Error(bool& failed, const std::wstring& message) const
{
    PrintError(std::wcout, message);
    failed = true;
}

int ArgParser<wchar_t>::Parse(uint32_t argc, wchar_t** argv)
{
    // Help is looked for in a pass of its own, so it works wherever it stands and even beside
    // faulty arguments. Index 0, the program name, is skipped.
    for (uint32_t i = 1; i < argc; ++i) {
        if (std::wstring_view(argv[i]) == L"--help") {
            for (const auto& [name, argument] : m_formalArgs) {
                // The empty name sorts first in the map, so the file name line leads the list.
                // setw holds for one output only and is therefore set again on each line.
                if (name.empty())
                    std::wcout << L"  " << std::left << std::setw(12) << L"file name";
                else
                    std::wcout << L"--" << std::left << std::setw(12) << name;
                std::wcout << L" - " << argument.description << std::endl;
            }
            return -12;
        }
    }

    bool failed = false;
    for (uint32_t i = 1; i < argc; ++i) {
        const std::wstring_view argument(argv[i]);
        // This test makes reading argument[1] below valid. It also turns away one-character file
        // names and a lone "-".
        if (argument.size() < 2) {
            Error(failed, Braced(L"invalid argument length <", argument));
        } else if (argument[0] != L'-') {
            m_fileNames.push_back(argument);
        } else if (argument[1] != L'-') {
            Error(failed, Braced(L"flag <", argument, L"> is not supported"));
        } else {
            const std::wstring_view body = argument.substr(2);
            const size_t equals = body.find(L'=');
            if (equals == 0) {
                Error(failed, Braced(L"invalid parameter <", argument));
                continue;
            }
            // With no '=' the position is npos and substr takes the whole body, so "--debug" has
            // the name "debug" and an empty value. The first '=' splits: "--a=b=c" gives "a" and
            // "b=c".
            const std::wstring_view name = body.substr(0, equals);
            const std::wstring_view value =
                equals == std::wstring_view::npos ? std::wstring_view{} : body.substr(equals + 1);
            // A repeated name is an error, and the value given first stays.
            if (m_actualArgs.find(name) != m_actualArgs.end())
                Error(failed, Braced(L"actual parameter <", name, L"> is already defined"));
            else
                m_actualArgs.emplace(std::wstring(name), std::wstring(value));
        }
    }

    size_t requiredFileNames = 0;
    for (const auto& [name, argument] : m_formalArgs) {
        if (!argument.required)
            continue;
        if (name.empty())
            ++requiredFileNames;
        else if (!Find(name))
            Error(failed, Braced(L"required parameter <", name, L"> is missing"));
    }
    if (m_fileNames.size() < requiredFileNames)
        Error(failed, L"not enough file names. Provided " + std::to_wstring(m_fileNames.size()) + L" of " +
                          std::to_wstring(requiredFileNames) + L" file names.");

    // Unknown names are reported but stay stored, so the debug listing below shows them too.
    for (const auto& [name, value] : m_actualArgs)
        if (m_formalArgs.find(name) == m_formalArgs.end())
            Error(failed, Braced(L"unknown parameter <", name));

    if (Find(L"debug")) {
        std::wcout << L"provided parameters:" << std::endl;
        for (std::wstring_view fileName : m_fileNames)
            std::wcout << fileName << std::endl;
        for (const auto& [name, value] : m_actualArgs) {
            std::wcout << L"--" << name;
            if (!value.empty())
                std::wcout << L'=' << value;
            std::wcout << std::endl;
        }
    }
    return failed ? -1 : 0;
}

bool ArgParser<wchar_t>::Find(std::wstring_view name) const
{
    return m_actualArgs.find(name) != m_actualArgs.end();
}

// A name given without a value and a name not given both yield an empty string; Find tells them
// apart.
std::wstring ArgParser<wchar_t>::Value(std::wstring_view name) const
{
    const auto found = m_actualArgs.find(name);
    return found == m_actualArgs.end() ? std::wstring() : found->second;
}

// It looks among the given arguments, so it has an effect only after Parse. A value the alias
// already had is overwritten, and the alias is not checked against the formal arguments.
ArgParser<wchar_t>& ArgParser<wchar_t>::SetAlias(std::wstring_view name, std::wstring_view alias)
{
    const auto found = m_actualArgs.find(name);
    if (found != m_actualArgs.end()) {
        const std::wstring value = found->second;
        m_actualArgs.insert_or_assign(std::wstring(alias), value);
    }
    return *this;
}

std::wstring_view ArgParser<wchar_t>::GetFileName(size_t index) const
{
    return index < m_fileNames.size() ? m_fileNames[index] : std::wstring_view{};
}

std::wstring_view ArgParser<wchar_t>::GetFileNameByExtension(std::wstring_view extension) const
{
    // The length test comes first because the subtraction would wrap for a name shorter than the
    // extension. An empty extension matches the first file name.
    for (std::wstring_view fileName : m_fileNames)
        if (fileName.size() >= extension.size() && fileName.substr(fileName.size() - extension.size()) == extension)
            return fileName;
    return {};
}

void ArgParser<wchar_t>::OnError(const wchar_t* text)
{
    // The thrown object is a std::wstring, which a handler for std::exception does not catch. Null
    // text becomes an empty string, since a wstring cannot be built from null.
    throw std::wstring(text ? text : L"");
}

} // namespace QuovantSoftware::con
