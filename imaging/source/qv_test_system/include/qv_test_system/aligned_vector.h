// Vectors whose data start on 64 bytes, for buffers the AVX-512 rows load
// whole or that should sit as page-aligned frame buffers do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace qvts {

template <class T>
struct Aligned64 {
    using value_type = T;
    Aligned64() = default;
    template <class U>
    Aligned64(const Aligned64<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{64})); }
    void deallocate(T* p, size_t) { ::operator delete(p, std::align_val_t{64}); }
    bool operator==(const Aligned64&) const { return true; }
};

template <class T>
using aligned_vector = std::vector<T, Aligned64<T>>;

} // namespace qvts
