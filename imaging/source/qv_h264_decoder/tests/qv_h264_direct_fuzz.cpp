// Differential fuzz target: scenes of neighbours and colocated macroblocks drawn from the input
// through direct prediction of frame pictures (B_Skip, and B_8x8 of four direct quadrants),
// against the test-side model of the standard's derivation. A difference aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "h264_direct_model.h"

using namespace QuovantSoftware;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    // The first byte picks the mode; the rest seeds the scene.
    uint32_t seed = 2166136261u;
    for (size_t i = 1; i < size; ++i)
        seed = (seed ^ data[i]) * 16777619u;
    const uint8_t mode = data[0];
    h264test::direct::Scene s(seed);
    s.Build((mode & 1) != 0, (mode & 2) != 0, (mode & 12) == 12);
    CH264Decompressor d;
    s.Bind(d);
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
