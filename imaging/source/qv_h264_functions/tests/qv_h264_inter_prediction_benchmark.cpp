// Every executable row of every inter-prediction family, enumerated from the registry
// (qv_h264_inter_prediction_check.cpp): luma and chroma blocks of the family's width, square
// (16x16, 8x8, 4x4), weighting blocks of the family's size (16x16 for the 16x8 weighting
// families), each beside row 0 on the same inputs: peer/row is row 0's time over the row's.
#include "qv_test_system/kernel_benchmark.h"

QVTS_BENCHMARK_MAIN("qv_*")
