// The INI-style configuration reader. It keeps every line of the file, blank
// and comment lines included, so a file can be written back as it was read.
#pragma once

#include <charconv>
#include <cstdint>
#include <exception>
#include <fstream>
#include <istream>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "qv/Trim.h"

namespace qv {

namespace impl {

// A key line, or (with an empty key) a blank or comment line.
class CQVConfigFileLine {
public:
    CQVConfigFileLine(std::string name, std::string value, std::string comment)
        : m_ValName(std::move(name)), m_Value(std::move(value)), m_Comment(std::move(comment)) {}

    const std::string& ValName() const { return m_ValName; }
    const std::string& Value() const { return m_Value; }
    const std::string& Comment() const { return m_Comment; }

private:
    std::string m_ValName;
    std::string m_Value;
    std::string m_Comment;  // a comment line whole; a key line's text from its '#'
};

class CQVConfigFileSection {
public:
    CQVConfigFileSection(std::string name, std::string comment)
        : m_Name(std::move(name)), m_Comment(std::move(comment)) {}

    void AddValue(std::string name, std::string value, std::string comment) {
        m_Lines.emplace_back(std::move(name), std::move(value), std::move(comment));
    }

    // The last key line of that name; blank and comment lines are no keys.
    const CQVConfigFileLine* FindValue(const std::string& name) const {
        for (auto it = m_Lines.rbegin(); it != m_Lines.rend(); ++it)
            if (!it->ValName().empty() && it->ValName() == name) return &*it;
        return nullptr;
    }
    CQVConfigFileLine* FindValue(const std::string& name) {
        return const_cast<CQVConfigFileLine*>(static_cast<const CQVConfigFileSection*>(this)->FindValue(name));
    }

    const std::string& Name() const { return m_Name; }
    const std::string& Comment() const { return m_Comment; }
    const std::vector<CQVConfigFileLine>& Lines() const { return m_Lines; }

private:
    std::string m_Name;     // empty for the unnamed first section
    std::string m_Comment;  // after the header's ']', '#' included
    std::vector<CQVConfigFileLine> m_Lines;
};

}  // namespace impl

// Grammar, line by line after trimming spaces and carriage returns:
//   blank | "#..." comment | "[name] #comment" | "key = value #comment"
// A value in '...' or "..." keeps only the text between the quotes. Lines
// under a repeated header go to the first section of that name. Any error
// empties every section and leaves the reason in ErrorLine(). Lookups are
// exact and case-sensitive; a key given twice yields its last value.
class CQVConfigFile {
public:
    CQVConfigFile() = default;
    explicit CQVConfigFile(std::string_view fileName) { Load(fileName); }

    bool Load(std::string_view fileName) {
        m_FileName.assign(fileName);
        m_Sections.clear();
        std::ifstream file(m_FileName, std::ios::in | std::ios::binary);
        if (!file.is_open()) {
            m_ErrorLineNumber = -1;
            m_ErrorLine = "Can not open config file: " + m_FileName;
            return false;
        }
        return Load(file);
    }

    bool Load(std::istream& stream) {
        m_ErrorLineNumber = -1;
        m_ErrorLine.clear();
        m_Sections.clear();
        std::string line;
        std::int32_t lineNumber = -1;
        try {
            m_Sections.emplace_back(std::string(), std::string());
            std::string current;
            while (std::getline(stream, line)) {
                if (lineNumber == std::numeric_limits<std::int32_t>::max()) throw std::length_error("Too many lines");
                ++lineNumber;
                TrimLeft(line, " \r");
                TrimRight(line, " \r");
                if (line.empty())
                    FindSection(current)->AddValue({}, {}, {});
                else if (line[0] == '#')
                    FindSection(current)->AddValue({}, {}, line);
                else if (line[0] == '[')
                    current = ReadHeader(line);
                else
                    ReadKeyLine(line, *FindSection(current));
            }
        } catch (const std::exception& e) {
            Fail(e.what(), line, lineNumber);
            return false;
        } catch (...) {
            Fail("Unknown error", line, lineNumber);
            return false;
        }
        return true;
    }

    std::string GetStr(const std::string& secname, const std::string& name, const std::string& def) const {
        const impl::CQVConfigFileLine* line = FindValue(secname, name);
        return line ? line->Value() : def;
    }

    // Judged by the first character only: 0FfNn false, 1TtYy true.
    bool GetBool(const std::string& secname, const std::string& name, bool def) const {
        const impl::CQVConfigFileLine* line = FindValue(secname, name);
        if (!line || line->Value().empty()) return def;
        switch (line->Value()[0]) {
            case '0': case 'F': case 'f': case 'N': case 'n': return false;
            case '1': case 'T': case 't': case 'Y': case 'y': return true;
            default: return def;
        }
    }

    // The whole value as a decimal integer, else def.
    std::int64_t GetInt(const std::string& secname, const std::string& name, std::int64_t def) const {
        return GetNumber(secname, name, def);
    }

    // The whole value as a decimal or exponent number, else def.
    double GetReal(const std::string& secname, const std::string& name, double def) const {
        return GetNumber(secname, name, def);
    }

    // Writes the sections in a form that Load reads back to the same
    // sections and lines. Refuses (false, nothing written) what the grammar
    // cannot carry: a line break anywhere, a value holding both kinds of
    // quote, a quoted value with a comment, names with grammar characters.
    bool Save(std::string_view fileName) const {
        std::string text;
        try {
            if (!Render(text)) return false;
        } catch (...) {
            return false;
        }
        std::ofstream file(std::string(fileName), std::ios::out | std::ios::binary | std::ios::trunc);
        if (!file.is_open()) return false;
        file << text;
        file.flush();
        return static_cast<bool>(file);
    }

    void Clear() {
        m_Sections.clear();
        m_FileName.clear();
        m_ErrorLineNumber = -1;
        m_ErrorLine.clear();
    }

    // True after a load that succeeded, or once lines were added.
    bool IsGood() const { return m_ErrorLine.empty() && !m_Sections.empty(); }

    const std::string& FileName() const { return m_FileName; }
    std::int32_t ErrorLineNumber() const { return m_ErrorLineNumber; }
    const std::string& ErrorLine() const { return m_ErrorLine; }
    const std::vector<impl::CQVConfigFileSection>& Sections() const { return m_Sections; }

protected:
    const impl::CQVConfigFileSection* FindSection(const std::string& name) const {
        for (const auto& section : m_Sections)
            if (section.Name() == name) return &section;
        return nullptr;
    }
    impl::CQVConfigFileSection* FindSection(const std::string& name) {
        return const_cast<impl::CQVConfigFileSection*>(static_cast<const CQVConfigFile*>(this)->FindSection(name));
    }

    const impl::CQVConfigFileLine* FindValue(const std::string& secname, const std::string& name) const {
        const impl::CQVConfigFileSection* section = FindSection(secname);
        return section ? section->FindValue(name) : nullptr;
    }

    // Appends a key line to the first section of that name, which is made
    // when missing (after an unnamed first section, when there is none).
    bool AddLine(const std::string& secname, const std::string& name, const std::string& value,
                 const std::string& comment) {
        if (name.empty()) return false;
        if (m_Sections.empty()) m_Sections.emplace_back(std::string(), std::string());
        impl::CQVConfigFileSection* section = FindSection(secname);
        if (!section) section = &m_Sections.emplace_back(secname, std::string());
        section->AddValue(name, value, comment);
        return true;
    }

private:
    static std::runtime_error Reason(const char* text) { return std::runtime_error(text); }

    template <class Number>
    Number GetNumber(const std::string& secname, const std::string& name, Number def) const {
        const impl::CQVConfigFileLine* line = FindValue(secname, name);
        if (!line) return def;
        std::string_view text = line->Value();
        if (!text.empty() && text[0] == '+') {
            text.remove_prefix(1);
            if (!text.empty() && text[0] == '-') return def;
        }
        Number value;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? value : def;
    }

    void Fail(const char* reason, const std::string& line, std::int32_t lineNumber) {
        m_Sections.clear();
        m_ErrorLineNumber = lineNumber;
        try {
            m_ErrorLine = std::string("Error during processing config file: \"") + reason + "\", Line: \"" + line + "(" +
                          std::to_string(lineNumber) + ")\", fn: \"" + m_FileName + "\"";
        } catch (...) {
            m_ErrorLine = "Error during processing config file";
        }
    }

    // Returns the section name that the following lines belong to.
    std::string ReadHeader(const std::string& line) {
        auto close = line.find_first_of("]\"#");
        if (close == std::string::npos || line[close] != ']') throw Reason("Bad Section Name format");
        std::string name = line.substr(1, close - 1);
        std::string after = line.substr(close + 1);
        Trim(after);
        if (!after.empty() && after[0] != '#') throw Reason("Bad symbols after Section Name");
        Trim(name);
        if (name.empty()) throw Reason("Empty Section Name");
        m_Sections.emplace_back(name, after);
        return name;
    }

    static void ReadKeyLine(const std::string& line, impl::CQVConfigFileSection& section) {
        auto equals = line.find_first_of("=\"#");
        if (equals == std::string::npos || line[equals] != '=') throw Reason("Bad value format");
        std::string key = line.substr(0, equals);
        Trim(key);
        std::string rest = line.substr(equals + 1);
        Trim(rest);
        std::string value, comment;
        auto mark = rest.find_first_of("\"'#");
        if (mark == std::string::npos) {
            value = rest;
        } else if (rest[mark] == '#') {
            comment = rest.substr(mark);
            value = rest.substr(0, mark);
            Trim(value);
        } else {
            auto closing = rest.find(rest[mark], mark + 1);
            if (closing == std::string::npos) throw Reason("Bad value format");
            value = rest.substr(mark + 1, closing - mark - 1);
        }
        if (key.empty()) throw Reason("Bad value format");
        section.AddValue(std::move(key), std::move(value), std::move(comment));
    }

    static bool Plain(std::string_view text, std::string_view forbidden) {
        return text.find_first_of(forbidden) == std::string_view::npos;
    }
    static bool Padded(std::string_view text) {
        return !text.empty() && (text.front() == ' ' || text.back() == ' ' || text.back() == '\r' ||
                                 text.front() == '\r');
    }

    bool Render(std::string& text) const {
        for (std::size_t i = 0; i < m_Sections.size(); ++i) {
            const impl::CQVConfigFileSection& section = m_Sections[i];
            if (i == 0 && !section.Name().empty()) return false;
            if (i > 0) {
                const std::string& name = section.Name();
                const std::string& comment = section.Comment();
                if (name.empty() || Padded(name) || !Plain(name, "]\"#\n\r")) return false;
                if (!comment.empty() && (comment[0] != '#' || !Plain(comment, "\n") || Padded(comment))) return false;
                text += "[" + name + "]";
                if (!comment.empty()) text += " " + comment;
                text += "\n";
            }
            for (const impl::CQVConfigFileLine& line : section.Lines()) {
                if (line.ValName().empty()) {
                    const std::string& comment = line.Comment();
                    if (!comment.empty() && (comment[0] != '#' || !Plain(comment, "\n") || Padded(comment)))
                        return false;
                    text += comment + "\n";
                    continue;
                }
                const std::string& key = line.ValName();
                const std::string& value = line.Value();
                const std::string& comment = line.Comment();
                if (Padded(key) || !Plain(key, "=\"#\n") || key[0] == '[') return false;
                if (!Plain(value, "\n") || !Plain(comment, "\n")) return false;
                if (!comment.empty() && (comment[0] != '#' || Padded(comment))) return false;
                text += key + " = ";
                if (Plain(value, "\"'#") && !Padded(value)) {
                    text += value;
                } else {
                    if (!comment.empty()) return false;
                    char quote = Plain(value, "\"") ? '"' : Plain(value, "'") ? '\'' : '\0';
                    if (!quote) return false;
                    text += quote + value + quote;
                }
                if (!comment.empty()) text += " " + comment;
                text += "\n";
            }
        }
        return true;
    }

    std::vector<impl::CQVConfigFileSection> m_Sections;
    std::string m_FileName;
    std::int32_t m_ErrorLineNumber = -1;
    std::string m_ErrorLine;
};

}  // namespace qv
