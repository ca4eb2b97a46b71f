// The motion-JPEG chain pairs of the codec benchmark.
#pragma once

#include <cstdint>
#include <string>

namespace qv_codec_bench {

// Registers every pair, after checking each pair's agreement.
void register_jpeg_benchmarks();
// Takes one aggregate run; true when it belonged to a pair.
bool record_jpeg_run(const std::string& name, const std::string& aggregate, double seconds);
// The pairs as a markdown table.
void print_jpeg_table();
// n dequantised blocks of the quality-90 picture, spread over it, and
// their levels: the IDCT's mix of real JPEG blocks.
void picture_blocks(int16_t* blocks, uint32_t* levels, int n);

} // namespace qv_codec_bench
