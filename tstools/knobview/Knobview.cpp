// Knobview: lists, reads and changes the properties of a running tool from the console.
#include "Knobview.h"

#include "util/Log.h"
#include "util/URL.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <istream>

namespace {

void Print(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

// The server renders every request as JSON text and leaves one that is not
// UTF-8 unanswered: such a command fails here instead of in a time-out
// that would end the viewer.
bool Utf8(std::string_view text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

}  // namespace

Knobview::Knobview(std::istream& in) : m_in(in) { report_exceptions = false; }

bool Knobview::Run() {
    util::Log::ident("Knobview");
    std::string text(kDefaultUrl);
    std::string ip;
    if (Option("-ip=", ip)) text = "udp:," + ip;

    util::URL url;
    url.Parse(text);
    if (url.address.empty() || url.address.find(':') == std::string_view::npos) {
        // The port belongs to the address, ahead of any parameters.
        const std::size_t query = text.find('?', 4);
        text.insert(query == std::string::npos ? text.size() : query, kDefaultPort);
    }
    if (!m_client.Open(text)) {
        Print("failed to open socket on " + text + "\n");
        return false;
    }
    return true;
}

bool Knobview::Command(std::string_view line) {
    if (line.empty()) return true;
    std::size_t blank = 0;
    while (blank < line.size() && !Blank(line[blank])) ++blank;
    const std::string_view word = line.substr(0, blank);
    const bool hasRest = blank < line.size();
    const std::string_view rest = hasRest ? line.substr(blank + 1) : std::string_view();

    if (word == "exit") return false;
    if (word == "get") {
        std::string value;
        if (Utf8(rest) && m_props.Get(rest, value)) {
            Print(std::string(rest) + " = " + value + "\n");
        } else {
            Print("get '" + std::string(rest) + "' FAILED\n");
        }
    } else if (word == "set") {
        if (rest.empty()) {
            Print("expected =\n");
            return true;
        }
        const std::size_t eq = rest.find('=');
        const std::string_view name = rest.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? std::string_view() : rest.substr(eq + 1);
        if (!Utf8(rest) || !m_props.Put(name, value))
            Print("set '" + std::string(name) + " = " + std::string(value) + "' FAILED\n");
    } else {
        Print("invalid cmd: " + std::string(word) + "\n");
    }
    return true;
}

bool Knobview::Wait() {
    std::string listing;
    if (m_props.GetAll(listing)) {
        Print(listing + "\n");
    } else {
        Print("prop server not available\n");
    }
    if (m_in.fail()) return true;
    std::string line;
    while (!Broken()) {
        Print(">");
        if (!std::getline(m_in, line)) break;
        if (!Command(line)) break;
        if (m_in.fail()) break;
    }
    return true;
}
