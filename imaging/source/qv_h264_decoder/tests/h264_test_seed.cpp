// Test-only: the seed of a test program's random cases.
#include "h264_test_seed.h"

#include <cstdio>
#include <cstdlib>
#include <random>

namespace h264test {

uint32_t TestSeed() {
    static const uint32_t seed = [] {
        const char* s = std::getenv("QV_TEST_SEED");
        const uint32_t v = s ? uint32_t(std::strtoul(s, nullptr, 0)) : std::random_device{}();
        std::printf("H.264 test seed %u (QV_TEST_SEED repeats it)\n", v);
        return v;
    }();
    return seed;
}

}  // namespace h264test
