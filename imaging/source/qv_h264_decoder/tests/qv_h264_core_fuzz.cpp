// Fuzz target: the core harness (real loader, assembly, marking, lists and output order; stand-in
// row and conversion units) on inputs cut into samples by 2-byte big-endian length prefixes,
// then drained. The first byte picks the parameter sets fed ahead of them, so that mutations
// reach slices rather than stopping at the parameter-set readers.
#include <algorithm>
#include <vector>

#include "h264_core_harness.h"
#include "h264_header_writer.h"

using namespace QuovantSoftware;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    h264test::CoreHarness core;
    if (core.Start() != QV_STATUS_OK)
        return 0;
    h264test::SpsFields sps;
    h264test::PpsFields pps;
    h264test::CoreFuzzParameterSets(data[0], sps, pps);
    const std::vector<uint8_t> headers = h264test::JoinUnits({h264test::WriteSps(sps), h264test::WritePps(pps)});
    core.Decode(headers.data(), headers.size());
    size_t pos = 1;
    while (pos + 2 <= size) {
        const size_t n = std::min<size_t>((size_t(data[pos]) << 8) | data[pos + 1], size - pos - 2);
        pos += 2;
        // A copy of exactly the sample's size, so that any read past it is caught.
        const std::vector<uint8_t> sample(data + pos, data + pos + n);
        pos += n;
        core.Decode(sample.data(), sample.size());
    }
    core.Drain();
    return 0;
}
