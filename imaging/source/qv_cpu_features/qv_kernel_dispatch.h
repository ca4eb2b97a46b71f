// Kernel variant tables and their first-call selector, shared by every
// kernel family of the library.
//
// A family lives in a namespace of its own and is data only:
//
//   namespace qv_example_namespace {
//   using function_t = void (*)(void* pDst, size_t n);
//   inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {
//       QV_KERNEL_VARIANT(qv_example_reference, eCpu_plain),
//       QV_KERNEL_VARIANT(qv_example_sse2_asm,  eCpu_sse2),
//   };
//   using impl = QuovantSoftware::kernel_family<variants>;
//   }
//
// or, the same in one statement, with the signature kind's pointer type
// (a type the family's namespace can see: a kind's, or its own function_t):
//
//   QV_KERNEL_FAMILY(qv_example, qv_example_kind::function_t,
//       QV_KERNEL_VARIANT(qv_example_reference, eCpu_plain),
//       QV_KERNEL_VARIANT(qv_example_sse2_asm,  eCpu_sse2));
//
// Callers call impl::p(...). Its first call reads qvGetCpuType once, keeps
// the last row whose required features are all present and passes the call
// on; later calls go straight to that row. Outer tables (arrays of
// kernel_pointer slots) start each slot at init_pointer_of<impl, slots, i>.
#pragma once

#include "qv_cpu_features/qv_cpu_type.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace QuovantSoftware {

// One row of a variant table as the selector reads it.
template <class F>
struct impl_table_row {
    F pFunction;
    uint32_t requiredCpu; // eCpuType mask
    uint32_t _;           // reserved, zero
};

// One row as a family writes it; the name lets tests and benchmarks report
// the row without widening the table the selector scans.
template <class F>
struct kernel_variant {
    F pFunction;
    uint32_t requiredCpu;
    const char* name;
};

#define QV_KERNEL_VARIANT(function, mask) {&(function), static_cast<uint32_t>(mask), #function}

// A family's namespace, table and selector from its kind and rows. The
// closing static_assert takes the statement's semicolon.
#define QV_KERNEL_FAMILY(family, kind, ...)                                                                   \
    namespace family##_namespace {                                                                             \
    using function_t = kind;                                                                                   \
    inline constexpr QuovantSoftware::kernel_variant<function_t> variants[] = {__VA_ARGS__};                   \
    using impl = QuovantSoftware::kernel_family<variants>;                                                     \
    }                                                                                                          \
    static_assert(true)

// The row the selector takes for mask: the last one that requires nothing
// the mask lacks. Row 0 requires nothing, so there always is one.
template <class F>
constexpr size_t select_row(const impl_table_row<F>* table, size_t tableSize, uint32_t mask)
{
    for (size_t i = tableSize; i-- > 1;)
        if ((table[i].requiredCpu & ~mask) == 0)
            return i;
    return 0;
}

namespace dispatch_detail {

constexpr bool ends_with(std::string_view s, std::string_view tail)
{
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// A row's name without the namespace a table may have spelt it with.
constexpr std::string_view unqualified(std::string_view name)
{
    const size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

} // namespace dispatch_detail

// A family's selector pointer. Relaxed atomic: every thread that resolves
// the family stores the same row, so no order between them matters.
template <class F>
class kernel_pointer;

template <class R, class... A>
class kernel_pointer<R (*)(A...)> {
public:
    using function_t = R (*)(A...);

    constexpr explicit kernel_pointer(function_t initial) : m_function(initial) {}
    kernel_pointer(const kernel_pointer&) = delete;
    kernel_pointer& operator=(const kernel_pointer&) = delete;

    R operator()(A... args) const
    {
        return m_function.load(std::memory_order_relaxed)(std::forward<A>(args)...);
    }

    function_t load() const { return m_function.load(std::memory_order_relaxed); }
    void store(function_t f) { m_function.store(f, std::memory_order_relaxed); }
    function_t exchange(function_t f) { return m_function.exchange(f, std::memory_order_relaxed); }

private:
    std::atomic<function_t> m_function;
};

// The first-call selector: Target points at the pointer (or the first of an
// array of pointers) to resolve, Idx is the slot.
template <class Impl, auto* Target, size_t Idx, class R, class... A>
R init_pointer(A... args)
{
    const uint32_t mask = qvGetCpuType();
    const auto chosen = Impl::table[select_row(Impl::table.data(), Impl::tableSize, mask)].pFunction;
    Target[Idx].store(chosen);
    return chosen(std::forward<A>(args)...);
}

namespace dispatch_detail {

template <class Impl, auto* Target, size_t Idx, class F>
struct first_call;

template <class Impl, auto* Target, size_t Idx, class R, class... A>
struct first_call<Impl, Target, Idx, R (*)(A...)> {
    static constexpr R (*value)(A...) = &init_pointer<Impl, Target, Idx, R, A...>;
};

} // namespace dispatch_detail

// The selector instance a family's pointer starts with.
template <class Impl, auto* Target, size_t Idx = 0>
inline constexpr auto init_pointer_of =
    dispatch_detail::first_call<Impl, Target, Idx, typename Impl::function_t>::value;

// A family: its table, size and row names, all fixed at compile time so that
// no static initialiser of another unit can see them unset, and the pointer
// its callers call, which starts at the family's own first-call selector.
template <const auto& Variants>
struct kernel_family {
    using function_t = decltype(Variants[0].pFunction);
    using impl_table_t = impl_table_row<function_t>;
    static constexpr size_t tableSize = std::size(Variants);

    static constexpr std::array<impl_table_t, tableSize> table = [] {
        std::array<impl_table_t, tableSize> t{};
        for (size_t i = 0; i < tableSize; ++i)
            t[i] = {Variants[i].pFunction, Variants[i].requiredCpu, 0};
        return t;
    }();

    static constexpr std::array<std::string_view, tableSize> names = [] {
        std::array<std::string_view, tableSize> n{};
        for (size_t i = 0; i < tableSize; ++i)
            n[i] = dispatch_detail::unqualified(Variants[i].name);
        return n;
    }();

    // The family's name: row 0's without "_reference".
    static constexpr std::string_view family = names[0].substr(0, names[0].size() - 10);

    static constinit kernel_pointer<function_t> p;

    static_assert(sizeof(impl_table_t) == 16);
    static_assert(tableSize >= 1);
    static_assert(Variants[0].requiredCpu == eCpu_plain, "row 0 is the reference and requires nothing");
    static_assert(dispatch_detail::ends_with(names[0], "_reference"), "row 0 is the reference");
};

template <const auto& Variants>
constinit kernel_pointer<typename kernel_family<Variants>::function_t> kernel_family<Variants>::p{
    init_pointer_of<kernel_family<Variants>, &kernel_family<Variants>::p>};

} // namespace QuovantSoftware
