// A check object for a row that no table holds (a row built over emulated
// instructions): what the block checkers need, failures reported to GoogleTest.
#pragma once

#include "qv_test_system/guarded_buffer.h"
#include "qv_test_system/kernel_harness.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

namespace qv_codec_test {

// What a checker sees of the row under test.
template <class Impl>
struct EmulatedRowCheck {
    using function_t = typename Impl::function_t;
    function_t reference;
    function_t row;
    std::string_view family;
    std::string_view rowName;
    int failures = 0;

    std::mt19937_64& rng() { return qvts::test_rng(); }
    // Names the failure <family>/<row>/<geometry>; only the first few are
    // spelled out, the rest only counted.
    void fail(const std::string& geometry, const std::string& detail)
    {
        if (++failures <= 5)
            ADD_FAILURE() << family << "/" << rowName << "/" << geometry << ": " << detail;
    }
    bool failed() const { return failures != 0; }
};

} // namespace qv_codec_test
