// GoogleTest form of the per-variant comparison.
#pragma once

#include "qv_test_system/kernel_harness.h"

#include <gtest/gtest.h>

#include <vector>

namespace qvts {

// For each case and every runnable row but row 0: run(function, case) gives
// an output that must equal row 0's on the same case. Output needs ==;
// Case needs label() for the failure message
// ("<family>/<row>/<case label>").
template <class Impl, class Case, class Run>
void expect_rows_match_reference(const std::vector<Case>& cases, Run&& run)
{
    for_each_runnable_row<Impl>([&](const KernelRow<Impl>& row) {
        if (row.index == 0)
            return;
        for (const Case& c : cases) {
            const auto expected = run(Impl::table[0].pFunction, c);
            const auto actual = run(row.function, c);
            if (!(actual == expected)) {
                ADD_FAILURE() << row.label << "/" << c.label() << ": differs from the reference";
                return;
            }
        }
    });
}

} // namespace qvts
