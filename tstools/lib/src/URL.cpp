// Endpoint URLs: "scheme:address?key=value&key=value" with consumed parameters.
#include "util/URL.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace util {
namespace {

// Splits an endpoint text into scheme, address and parameters, which callers then take out one by
// one. A Find removes the parameter it matches, even if its value is then refused. CloseFind
// belongs after the last Find, since it treats whatever is left as unrecognized.
constexpr std::string_view kSeparators = "&;?";

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

void URL::Parse(std::string_view text) {
    scheme = {};
    address = {};
    query = {};
    parameters.clear();

    std::string_view rest = text;
    std::size_t colon = text.find(':');
    if (colon != std::string_view::npos && colon >= 2) {
        scheme = text.substr(0, colon);
        rest = text.substr(colon + 1);
    }
    std::size_t mark = rest.find('?');
    if (mark == std::string_view::npos) {
        address = rest;
        return;
    }
    address = rest.substr(0, mark);
    query = rest.substr(mark + 1);

    std::string_view items = query;
    while (!items.empty()) {
        std::size_t end = items.find_first_of(kSeparators);
        std::string_view item = items.substr(0, end);
        // An empty item ends the scan: "a=1&&b=2" stores only a.
        if (item.empty()) break;
        std::size_t eq = item.find('=');
        if (eq == 0) break;
        if (eq == std::string_view::npos) {
            parameters.emplace_back(item, std::string_view{});
        } else {
            parameters.emplace_back(item.substr(0, eq), item.substr(eq + 1));
        }
        if (end == std::string_view::npos) break;
        items.remove_prefix(end + 1);
    }
}

// Takes the first match only; a duplicate key stays for another Find or for CloseFind.
bool URL::Find(const char* name, std::string_view& value) {
    std::string_view key(name);
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        if (it->first != key) continue;
        value = it->second;
        parameters.erase(it);
        return true;
    }
    return false;
}

bool URL::Find(const char* name, bool& value) {
    std::string_view text;
    if (!Find(name, text)) return false;
    // A bare key counts as found but leaves value as the caller set it.
    if (text.empty()) return true;
    if (text == "1" || text == "true") {
        value = true;
        return true;
    }
    if (text == "0" || text == "false") {
        value = false;
        return true;
    }
    return false;
}

// A suffix replaces the default unit instead of multiplying it: with time set and unit 60, "5"
// gives 300, "5s" gives 5 and "2h" gives 7200. Without time, "64K" gives 64000.
bool URL::FindScaled(const char* name, unsigned& value, bool time, unsigned unit) {
    std::string_view text;
    if (!Find(name, text) || text.empty()) return false;

    std::uint64_t factor = time ? unit : 1;
    char last = text.back();
    std::uint64_t suffix = time ? (last == 's' ? 1 : last == 'm' ? 60 : last == 'h' ? 3600 : 0)
                                : (last == 'K' ? 1000 : last == 'M' ? 1000000 : 0);
    if (suffix != 0) {
        factor = suffix;
        text.remove_suffix(1);
    }

    std::string digits(text);
    std::size_t used = 0;
    unsigned long number = std::stoul(digits, &used, 10);  // throws "stoul" itself

    // std::stoul wraps a negative number around and this field is 32 bits
    // wide: a count that cannot be held is refused rather than changed.
    std::size_t first = 0;
    while (first < digits.size() && IsSpace(digits[first])) ++first;
    // stoul skips leading spaces, so the sign is looked for after them; "-0" still passes.
    bool negative = first < digits.size() && digits[first] == '-';
    if (negative && number != 0) throw std::out_of_range("stoul");
    // Checking number first keeps the 64-bit product from overflowing; "4295M" is refused as
    // 4295000000.
    if (number > UINT32_MAX || number * factor > UINT32_MAX) throw std::out_of_range("stoul");

    value = static_cast<unsigned>(number * factor);
    // Trailing characters give false although value is already written: "12x" leaves 12.
    return used == digits.size();
}

bool URL::Find(const char* name, unsigned& value) { return FindScaled(name, value, false, 1); }

bool URL::FindT(const char* name, unsigned& value, unsigned unit) {
    return FindScaled(name, value, true, unit);
}

bool URL::CloseFind(std::string* report) const {
    if (parameters.empty()) return true;
    if (!report) return false;
    // Text already in report is kept and added to without the heading.
    if (report->empty()) *report = " unrecognized param:";
    for (const auto& [key, val] : parameters) {
        report->push_back(' ');
        report->append(key);
        report->push_back('=');
        report->append(val);
    }
    return false;
}

}  // namespace util
