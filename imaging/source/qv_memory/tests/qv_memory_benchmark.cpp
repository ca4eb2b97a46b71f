// Every executable row of every memory family, enumerated from the registry
// (qv_memory_check.cpp), on sizes from one cache line to far past the L2
// cache, with memcpy and memset beside them.
#include "qv_test_system/kernel_benchmark.h"

QVTS_BENCHMARK_MAIN("qv_*memory*")
