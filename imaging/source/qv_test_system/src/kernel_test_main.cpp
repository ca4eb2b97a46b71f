// The main of kernel test programs. --cpu-mask=M makes M the processor type
// before any kernel family resolves, so one process tests one forced mask;
// a mask that needs features this processor lacks ends the program with 77,
// which the test rules report as skipped.
#include "qv_test_system/guarded_buffer.h"
#include "qv_test_system/kernel_harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);

    constexpr const char kOption[] = "--cpu-mask=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kOption, sizeof kOption - 1) != 0)
            continue;
        const char* value = argv[i] + sizeof kOption - 1;
        char* end = nullptr;
        const unsigned long long parsed = std::strtoull(value, &end, 0);
        if (*value == '\0' || *end != '\0' || parsed > 0xFFFFFFFFull) {
            std::fprintf(stderr, "bad --cpu-mask value '%s'\n", value);
            return 2;
        }
        const auto mask = static_cast<uint32_t>(parsed);
        const uint32_t detected = qvts::detected_cpu_type();
        if (!qvts::can_execute(mask, detected)) {
            std::printf("cpu mask %s needs %s, which this processor lacks: skipped\n",
                        qvts::cpu_mask_name(mask).c_str(), qvts::missing_features(mask, detected).c_str());
            return 77;
        }
        qvSetCpuType(static_cast<eCpuType>(mask));
        qvts::set_forced_cpu_mask(mask);
        std::printf("cpu mask forced to %s\n", qvts::cpu_mask_name(mask).c_str());
    }
    qvts::test_seed();
    qvts::install_fault_reporter();
    return RUN_ALL_TESTS();
}
