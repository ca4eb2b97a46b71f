// Test-only: the mutation harness. From a seed stream (cut into samples) it makes damaged
// streams (bits flipped in slice headers and data, units cut short, units inserted, dropped or
// swapped, parameter sets of another stream under the same id), decodes each at several worker
// counts under a watchdog, and checks what a damaged stream must still give: no crash or hang,
// the same pictures at every worker count, and the undamaged pictures again from the next IDR
// picture after the damage.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "h264_intra_support.h"

namespace h264test {

using Unit = std::vector<uint8_t>;    // a NAL unit from its header byte, emulation prevention in
using Sample = std::vector<Unit>;     // the units of one sample (one picture)
using SampleList = std::vector<Sample>;

// The units of each sample of stream, cut as packetSizes says.
SampleList SplitSamples(const std::vector<uint8_t>& stream, const std::vector<size_t>& packetSizes);
// Samples joined again with four-byte start codes.
void JoinSamples(const SampleList& samples, std::vector<uint8_t>& stream, std::vector<size_t>& packetSizes);

struct Mutant {
    SampleList samples;
    std::string description;
    // The first sample the mutation touched, and whether everything it changed lies in that one
    // sample's slices and other units (parameter sets untouched): then the pictures from the
    // next IDR sample on must be the undamaged ones.
    size_t firstTouched = 0;
    bool local = false;
    // A cut or bit flips inside one slice unit and nothing else: the unit (sample and index)
    // and the first of its bytes (from the NAL header byte) the mutation changed or removed.
    bool inSlice = false;
    size_t sliceSample = 0, sliceUnit = 0, firstByte = 0;
};

// What the rows invariant needs to know of a seed, read back from its stream by ffmpeg's header
// trace: each slice's first macroblock (pair in MBAFF frames) and where its data starts, the
// pictures' geometry and each sample's picture in output order.
struct SliceLayout {
    size_t sample = 0, unit = 0;
    uint32_t firstMb = 0;
    int64_t dataBit = 0;  // from the NAL header byte, emulation prevention removed
    int parity = -1;      // a field's: 0 top, 1 bottom
    bool mbaff = false;
};
struct SeedLayout {
    uint32_t width = 0, height = 0;  // luma samples of a frame
    uint32_t widthInMbs = 0;
    uint32_t chromaShiftX = 1, chromaShiftY = 1;
    uint32_t bytesPerSample = 1;
    std::vector<SliceLayout> slices;
    std::vector<size_t> outputIndex;  // per sample of the seed
    size_t pictures = 0;
};
// The layout of seed, whose joined units file holds; empty slices and the reason in *error when
// the trace fails or does not match the seed.
SeedLayout TraceLayout(const std::filesystem::path& file, const SampleList& seed, std::string* error);

// The index-th mutant of seed (deterministic); foreign supplies parameter sets of another
// stream for the swaps and insertions. With the seed's layout, every other round of mutants
// damages slices that start two or more macroblock (pair) rows down, cuts and spread flips
// inside their data.
Mutant MakeMutant(const SampleList& seed, const SampleList& foreign, uint32_t index,
                  const SeedLayout* layout = nullptr);

// A decode of samples at a worker count under a watchdog: a call to the decoder that takes
// longer than callSeconds ends the process with what was running, so that a hang can never pass.
Decoded DecodeWatched(const SampleList& samples, uint32_t workers, const std::string& what, double callSeconds);

// Decodes the mutant at each worker count and reports each broken invariant as a test failure:
// pictures differing across worker counts, or, for a local mutation before an IDR sample, the
// pictures from that IDR on differing from undamaged (the seed's pictures). With the seed's
// layout, a cut or flip inside one slice's data must also leave as many pictures, those decoded
// before it whole, and in the damaged picture (field) every macroblock or pair row two or more
// above the slice's first as undamaged has it; and the pictures from the IDR on are counted by
// picture, not by sample.
void ExpectMutantDecodesSafely(const Mutant& m, const SampleList& seed, const std::vector<Picture>& undamaged,
                               const std::vector<uint32_t>& workerCounts, const SeedLayout* layout = nullptr);

}  // namespace h264test
