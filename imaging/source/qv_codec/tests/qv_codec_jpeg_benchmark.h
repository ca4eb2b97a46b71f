// The motion-JPEG chain pairs of the codec benchmark.
#pragma once

#include <string>

namespace qv_codec_bench {

// Registers every pair, after checking each pair's agreement.
void register_jpeg_benchmarks();
// Takes one aggregate run; true when it belonged to a pair.
bool record_jpeg_run(const std::string& name, const std::string& aggregate, double seconds);
// The pairs as a markdown table.
void print_jpeg_table();

} // namespace qv_codec_bench
