// Row-against-row-0 checks of the block families: one checker per
// signature kind, run on every row this processor can execute.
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
struct RowCheck {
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

template <class Impl, class Checker>
void check_family(Checker&& checker)
{
    qvts::for_each_runnable_row<Impl>([&](const qvts::KernelRow<Impl>& row) {
        if (row.index == 0)
            return;
        RowCheck<Impl> check{Impl::table[0].pFunction, row.function, qvts::family_name<Impl>(), row.name};
        checker(check);
        if (check.failures > 5)
            ADD_FAILURE() << check.family << "/" << check.rowName << ": " << check.failures << " failures in all";
    });
}

} // namespace qv_codec_test

// One test per family: every runnable row against row 0.
#define QV_CODEC_CHECK_FAMILY(ns, checker) \
    TEST(RowsAgainstReference, ns) { qv_codec_test::check_family<ns::impl>(checker); }
