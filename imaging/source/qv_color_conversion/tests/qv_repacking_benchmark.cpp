// Every executable row of every repacking and widening family, enumerated
// from the registry (the units' check files), on 720x576 and 1920x1080
// frames; the reference row runs beside each vector row.
#include "qv_test_system/kernel_benchmark.h"

QVTS_BENCHMARK_MAIN("qv_co*")
