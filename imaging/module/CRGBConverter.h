// The base of the title compressor: no state, no operations.
#pragma once

namespace qvcvi {

class CRGBConverter {
public:
    virtual ~CRGBConverter() = default;
};

}  // namespace qvcvi
