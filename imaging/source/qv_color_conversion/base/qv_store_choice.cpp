// The store kind of a conversion call (qv_store_choice.h).
#include "qv_color_conversion/base/qv_store_choice.h"

#include "qv_cpu_features/qv_cpuid_snapshot.h"

#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace {

// The processor's cache-parameter leaf first: the C library's figure on AMD
// comes from the older L3 leaf, which some virtual machines answer with ten
// times the cache the parameter leaf (and the kernel) describe.
size_t last_level_cache_bytes()
{
    const uint64_t reported =
        QuovantSoftware::cpu::last_level_cache_bytes_from(QuovantSoftware::cpu::collect_cpuid_snapshot());
    if (reported != 0)
        return reported > SIZE_MAX ? SIZE_MAX : static_cast<size_t>(reported);
    for (const int level : {_SC_LEVEL4_CACHE_SIZE, _SC_LEVEL3_CACHE_SIZE, _SC_LEVEL2_CACHE_SIZE}) {
        const long bytes = sysconf(level);
        if (bytes > 0)
            return static_cast<size_t>(bytes);
    }
    return 0;
}

std::atomic<size_t>& stream_limit()
{
    static std::atomic<size_t> limit{last_level_cache_bytes() / 2};
    return limit;
}

// Every present plane as |stride| x height: chroma planes of half height
// count twice, an upper bound that only moves the choice towards
// streaming.
size_t footprint(const IMAGE* image)
{
    size_t bytes = 0;
    for (unsigned p = 0; p < NUMBER_OF_PLANES; ++p)
        if (image->pvPlane[p] != nullptr) {
            const long long stride = image->planeStride[p];
            bytes += static_cast<size_t>(stride < 0 ? -stride : stride) * image->format.dimension.height;
        }
    return bytes;
}

} // namespace

size_t qv_conversion_stream_limit()
{
    return stream_limit().load(std::memory_order_relaxed);
}

size_t qv_set_conversion_stream_limit(size_t bytes)
{
    return stream_limit().exchange(bytes, std::memory_order_relaxed);
}

bool qv_conversion_streams(const IMAGE* pDestination, const IMAGE* pSource, bool descending)
{
    return descending || footprint(pDestination) + footprint(pSource) > qv_conversion_stream_limit();
}
