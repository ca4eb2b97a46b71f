// Linked into gate programs that exist to run again under a forced processor
// type (--cpu-mask): without one their cases are those of the plain program,
// which runs them already, so every case skips.
#include <gtest/gtest.h>

#include "qv_cpu_features/qv_cpu_type.h"
#include "qv_test_system/kernel_harness.h"

namespace {

class ForcedRowsOnly : public ::testing::Environment {
public:
    void SetUp() override {
        if (qvts::forced_cpu_mask() == eCpu_UNKNOWN)
            GTEST_SKIP() << "runs under --cpu-mask only";
    }
};

[[maybe_unused]] ::testing::Environment* const kForcedRowsOnly = ::testing::AddGlobalTestEnvironment(new ForcedRowsOnly);

}  // namespace
