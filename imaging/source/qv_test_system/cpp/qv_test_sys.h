// The test system for programs built against the image library: test items
// registered by name, selected by a regular expression, run on several
// threads and reported on the console.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "qv_basic/qv_basic_types.h"
#include "qv_cpu_features/qv_cpu_type.h"

namespace QuovantSoftware {
namespace testing {

namespace algorithm {
struct TEST_RESULT {
    std::wstring subTestName;
    eQvStatus status;
};
} // namespace algorithm

namespace performance {
struct TEST_RESULT {
    std::wstring subTestName;
    eQvStatus status;
    double time; // seconds
};
} // namespace performance

using algorithm_function_t = eQvStatus (*)(std::vector<algorithm::TEST_RESULT>& results);
using performance_function_t = void (*)(std::vector<std::vector<performance::TEST_RESULT>>& groups,
                                        std::vector<std::wstring>& descriptions);

// Owned by the test program, which keeps it alive until it has run; the run
// writes the last two members.
struct TEST_ITEM {
    const wchar_t* pwName;
    algorithm_function_t pAlgorithmFunction;
    performance_function_t pPerformanceFunction; // may be null
    eQvStatus algorithmTestStatus;
    double algorithmTime; // seconds
};

} // namespace testing

// Registered items in registration order; a run consumes them.
std::list<testing::TEST_ITEM*>& TestList();

// The short name of a processor level or generation, "reference" for 0,
// "unknown" for any other value.
std::wstring CpuToString(eCpuType type);

// The status's name and message, or null for a code without one.
const wchar_t* ErrorDescription(eQvStatus status);

} // namespace QuovantSoftware

// Appends the item; 1. An item without name or algorithmic function throws
// std::invalid_argument.
int qvTestSysRegisterTest(const QuovantSoftware::testing::TEST_ITEM* item);

// Runs the registered tests under the command line (--algo, --perf, --list,
// --mask=<ECMAScript regex of whole names>, --threads=<n>, --debug) and
// prints their results and a summary to the wide standard output.
void qvTestSysRunParams(uint32_t argc, wchar_t** argv);
