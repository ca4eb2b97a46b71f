// The row processor of MBAFF frames. Its rows come with the MBAFF walk: until then every row
// raises the bitstream error.
#pragma once

#include "qv_h264_decoder/TH264ProcessorBase.h"

namespace QuovantSoftware {

template <eProfile profile, class datatypes_t, class baseclass_t>
class TH264ProcessorMBAFF final : public TH264ProcessorBase<profile, baseclass_t> {
public:
    ~TH264ProcessorMBAFF() override = default;

    void DecompressIMacroBlocksRow() override { throw 0; }
    void DecompressPMacroBlocksRow() override { throw 0; }
    void DecompressBMacroBlocksRow() override { throw 0; }
    void DecompressIMacroBlocksRowCABAC() override { throw 0; }
    void DecompressPMacroBlocksRowCABAC() override { throw 0; }
    void DecompressBMacroBlocksRowCABAC() override { throw 0; }
};

}  // namespace QuovantSoftware
