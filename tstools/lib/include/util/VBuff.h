// The tool library's plain growable byte array.
#pragma once

#include <vector>

namespace util {

// A standard vector of bytes and nothing more: size, capacity, element
// access, resizing and appending are the vector's. Receivers rely on the
// capacity staying what they reserved (they receive into all of it and then
// shrink to what arrived).
class VBuff : public std::vector<unsigned char> {
public:
    using std::vector<unsigned char>::vector;
};

}  // namespace util
