// Endpoint URLs: "scheme:address?key=value&key=value" with consumed parameters.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace util {

// Splits an endpoint text into scheme, address and parameters. Every member
// is a view into the caller's text, which must outlive the URL and every
// value taken from it. Nothing is decoded, trimmed or case-folded.
//
// Parameters are consumed: each Find removes what it returns, so a
// parameter reaches only its first reader, and CloseFind then tells what
// nobody took.
class URL {
public:
    using Parameter = std::pair<std::string_view, std::string_view>;

    // The scheme is the text before the first ':' when that ':' has at
    // least two characters before it ("C:x" has none, so a drive-like path
    // stays a file). The address runs to the first '?' after it; the query
    // is cut into items at '&', ';' and '?'. An empty item, or one with an
    // empty key ("=5"), silently ends the parameter list. Never fails.
    void Parse(std::string_view text);

    // The first parameter whose key equals `name` exactly: stores its value,
    // removes it and returns true; false and `value` untouched when absent.
    bool Find(const char* name, std::string_view& value);
    // A flag: "1"/"true" and "0"/"false" set `value`; an empty value leaves
    // the caller's default and still returns true; other text returns false.
    bool Find(const char* name, bool& value);
    // A count or rate with an optional suffix 'K' (x1000) or 'M' (x1000000).
    // The number is read as std::stoul reads it; no digits throws
    // std::invalid_argument "stoul", and a result (after the factor) that
    // does not fit 32 unsigned bits, or a negative one, throws
    // std::out_of_range "stoul". The number is stored even when text follows
    // it, but then the result is false. Absent or empty: false, untouched.
    bool Find(const char* name, unsigned& value);
    // A duration: suffix 's' (x1), 'm' (x60) or 'h' (x3600); without one
    // the factor is `unit`. Otherwise as the unsigned Find.
    bool FindT(const char* name, unsigned& value, unsigned unit);

    // True when every parameter was taken. Otherwise false, and when
    // `report` is given each left pair is appended as " key=value", after
    // the heading " unrecognized param:" when `report` was empty.
    bool CloseFind(std::string* report) const;

    std::string_view scheme;
    std::string_view address;
    std::string_view query;
    std::vector<Parameter> parameters;

private:
    bool FindScaled(const char* name, unsigned& value, bool time, unsigned unit);
};

}  // namespace util
