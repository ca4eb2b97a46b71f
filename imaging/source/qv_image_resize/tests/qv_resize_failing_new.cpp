// operator new[](size_t, nothrow_t) of the resize test program: a standard
// replaceable function, failing on command.
#include "qv_image_resize/tests/qv_resize_failing_new.h"

#include <atomic>
#include <cstddef>
#include <new>

namespace {
std::atomic<bool> g_failAll{false};
std::atomic<int> g_countdown{0};
} // namespace

namespace qv_resize_tests {

void fail_nothrow_arrays(bool fail) { g_failAll = fail; }
void fail_nth_nothrow_array(int n) { g_countdown = n; }

} // namespace qv_resize_tests

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    if (g_failAll)
        return nullptr;
    if (g_countdown > 0 && --g_countdown == 0)
        return nullptr;
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}
