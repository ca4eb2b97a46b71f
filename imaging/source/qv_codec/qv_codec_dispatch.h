// The dispatch shape the block-codec families use: a family is its variants
// table plus one line, and the MCU entry points that test their record pick
// a family, or its reference, through one routing template.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"

namespace QuovantSoftware {

// A family: table, size and row names fixed at compile time, and the pointer
// its callers call, starting at the family's own first-call selector.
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
            n[i] = Variants[i].name;
        return n;
    }();

    static constinit kernel_pointer<function_t> p;

    static_assert(sizeof(impl_table_t) == 16);
    static_assert(tableSize >= 1);
    static_assert(Variants[0].requiredCpu == eCpu_plain, "row 0 is the reference and requires nothing");
    static_assert(dispatch_detail::ends_with(Variants[0].name, "_reference"), "row 0 is the reference");
};

template <const auto& Variants>
constinit kernel_pointer<typename kernel_family<Variants>::function_t> kernel_family<Variants>::p{
    init_pointer_of<kernel_family<Variants>, &kernel_family<Variants>::p>};

} // namespace QuovantSoftware

namespace QuovantSoftware::codec {

// The MCU routing rules. Only MCUs exactly 16 pixels wide (and, for the
// 4:2:0 motion-JPEG saves, of even height) reach a processor row; any other
// MCU goes to the reference directly. With an alpha choice, pbAlpha picks
// between the two families first.
enum class route { width16, width16_even_height, alpha_only };

template <class Impl, route Rule, class Record>
inline void route_mcu(const Record* pRecord)
{
    bool rows = true;
    if constexpr (Rule == route::width16)
        rows = pRecord->width == 16;
    else if constexpr (Rule == route::width16_even_height)
        rows = pRecord->width == 16 && (pRecord->height & 1) == 0;
    if (rows)
        Impl::p(pRecord);
    else
        Impl::table[0].pFunction(pRecord);
}

// Two families of one signature chosen by the alpha plane, then by Rule.
template <class WithAlpha, class WithoutAlpha, route Rule, class Record>
inline void route_mcu_alpha(const Record* pRecord)
{
    if (pRecord->pbAlpha != nullptr)
        route_mcu<WithAlpha, Rule>(pRecord);
    else
        route_mcu<WithoutAlpha, Rule>(pRecord);
}

} // namespace QuovantSoftware::codec
