// The one-declaration family: the variant table plus its own selector
// pointer. Kept here until the dispatcher header offers the same template;
// then this header goes and the families name that one.
#pragma once

#include "qv_cpu_features/qv_kernel_dispatch.h"

namespace QuovantSoftware {

template <const auto& Variants>
struct kernel_family : kernel_impl<Variants> {
    using function_t = typename kernel_impl<Variants>::function_t;
    // Relaxed atomic, starting at its own first-call selector: racing first
    // calls store the same row.
    static inline constinit kernel_pointer<function_t> p{init_pointer_of<kernel_family, &kernel_family::p>};
};

} // namespace QuovantSoftware
