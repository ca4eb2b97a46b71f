// The test program's non-throwing array allocation, failing on command, so
// the rows' paths without scratch can be held against row 0.
#pragma once

namespace qv_resize_tests {

// Every non-throwing array allocation fails while set.
void fail_nothrow_arrays(bool fail);
// Only the n-th non-throwing array allocation from now (1 is the next) fails.
void fail_nth_nothrow_array(int n);

} // namespace qv_resize_tests
