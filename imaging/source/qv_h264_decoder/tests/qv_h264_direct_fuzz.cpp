// Differential fuzz target: scenes of neighbours and colocated macroblocks drawn from the input
// through direct prediction of frame and field pictures and of MBAFF macroblock pairs (B_Skip,
// and B_8x8 of four direct quadrants) over the three mappings of colocated data (one to one,
// frame to field, field to frame), against the test-side model of the standard's derivation.
// MBAFF scenes put a frame or field macroblock over a progressive frame, a field pair or an
// MBAFF frame, with neighbours of either kind; field pictures have MBAFF frames as colocated
// pictures too. A difference aborts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "h264_direct_model.h"
#include "qv_h264_decoder/macroblock/CH264DecompressorMBAFF.h"

using namespace QuovantSoftware;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    // The first byte picks the mode (bit 5 a field picture, bit 6 its colocated frame, with
    // bit 0 an MBAFF frame; bit 7 an MBAFF pair, bits 2-3 its colocated picture's structure);
    // the rest seeds the scene.
    uint32_t seed = 2166136261u;
    for (size_t i = 1; i < size; ++i)
        seed = (seed ^ data[i]) * 16777619u;
    const uint8_t mode = data[0];
    h264test::direct::Scene s(seed);
    CH264Decompressor frameWalk;
    CH264DecompressorField fieldWalk;
    CH264DecompressorMBAFF pairWalk;
    CH264Decompressor& d = (mode & 128) ? pairWalk : (mode & 32) ? fieldWalk : frameWalk;
    if (mode & 128) {
        s.BuildMbaff((mode & 2) != 0, std::min((mode >> 2) & 3, 2));
        s.BindMbaff(pairWalk);
    } else {
        if (mode & 32)
            s.BuildField((mode & 2) != 0, (mode & 64) != 0, (mode & 65) == 65);
        else
            s.Build((mode & 1) != 0, (mode & 2) != 0, (mode & 12) == 12);
        s.Bind(d);
    }
    if (mode & 16) {
        h264test::direct::PredictDirectQuadrants(d);
    } else {
        d.DecodeSkipBMacroBlock();
    }
    const std::string why = h264test::direct::FirstMismatch(s, *d.m_pMbInfo);
    if (!why.empty()) {
        std::fprintf(stderr, "direct prediction differs from the model: %s\n", why.c_str());
        std::abort();
    }
    return 0;
}
