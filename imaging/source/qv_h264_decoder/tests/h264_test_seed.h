// Test-only: the seed of a test program's random cases.
#pragma once

#include <cstdint>

namespace h264test {

// QV_TEST_SEED when it is set, else a fresh random seed; printed on first use so that a failure
// can be repeated.
uint32_t TestSeed();

}  // namespace h264test
