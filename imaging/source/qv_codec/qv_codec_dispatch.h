// The routing of the MCU entry points that test their record: they pick a
// family, or its reference, through one template.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"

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
