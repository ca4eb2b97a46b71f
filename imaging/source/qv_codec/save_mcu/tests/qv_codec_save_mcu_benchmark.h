// The MCU save rows of the codec benchmark.
#pragma once

#include <string>

namespace qv_codec_bench {

void register_save_mcu_benchmarks();
// Takes one run; true when it timed a save row.
bool record_save_mcu_run(const std::string& name, double nsPerIteration);
void print_save_mcu_table();

} // namespace qv_codec_bench
