// Fuzz target: any text through the URL parser, every finder and the report.
#include "util/URL.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

bool Inside(std::string_view piece, std::string_view whole) {
    return piece.empty() || (piece.data() >= whole.data() && piece.data() + piece.size() <= whole.data() + whole.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly `size` bytes, so reading past the input is caught.
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string_view whole(text);
    util::URL url;
    url.Parse(whole);

    Require(Inside(url.scheme, whole) && Inside(url.address, whole) && Inside(url.query, whole));
    Require(url.scheme.empty() || url.scheme.size() >= 2);
    Require(url.scheme.find(':') == std::string_view::npos);
    Require(url.address.find('?') == std::string_view::npos);
    for (const auto& [key, value] : url.parameters) {
        Require(!key.empty() && Inside(key, url.query) && Inside(value, url.query));
        Require(key.find_first_of("&;?=") == std::string_view::npos);
        Require(value.find_first_of("&;?") == std::string_view::npos);
    }

    // Take every parameter through one of the finders, chosen by its key.
    std::size_t left = url.parameters.size();
    while (!url.parameters.empty()) {
        std::string key(url.parameters.front().first);
        if (key.find('\0') != std::string::npos) {
            // Names are C strings: such a key cannot be asked for by name.
            url.parameters.erase(url.parameters.begin());
            --left;
            continue;
        }
        unsigned count = 0;
        bool flag = false;
        std::string_view value;
        try {
            switch (key.size() % 4) {
            case 0: url.Find(key.c_str(), value); break;
            case 1: url.Find(key.c_str(), flag); break;
            case 2: url.Find(key.c_str(), count); break;
            default: url.FindT(key.c_str(), count, 1000); break;
            }
        } catch (const std::invalid_argument&) {
        } catch (const std::out_of_range&) {
        }
        Require(url.parameters.size() == left - 1);  // taken whether or not it converted
        --left;
    }
    std::string report;
    Require(url.CloseFind(&report) && report.empty());
    return 0;
}
