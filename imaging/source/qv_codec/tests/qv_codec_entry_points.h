// The block-codec entry points, each stated where the check units register
// the family it calls: how it passes a call on, and the family (two for an
// entry point whose pbAlpha picks one, the family for a given alpha plane
// first). A check unit registers a family with its entry point
//
//   QV_CODEC_FAMILY(<family>, <entry point>, plain, <checker>);
//
// and a pair that pbAlpha picks between with one line for both:
//
//   QV_CODEC_FAMILY_PAIR(<alpha family>, <no-alpha family>, <entry point>, alpha_only, <checker>);
//
// so that a family's entry point is written once, next to its checker, and
// the tests read the table these lines make: the entry points the codec
// has, each with a way to put a spy in place of its families' pointers.
#pragma once

#include "qv_test_system/kernel_registry.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace qv_codec_test {

enum class entry_routing : uint8_t {
    plain,               // straight to the family pointer
    width16,             // width 16: family, else its reference
    width16_even_height, // width 16 and even height: family, else its reference
    alpha_then_width16,  // pbAlpha picks the family, then width 16 as above
    alpha_only,          // pbAlpha picks the family, which is always dispatched
    partial_byte_only,   // dispatched only when the first byte is partly filled
};

// Puts a function of the family's own type (passed as const void*) in the
// family's pointer, and returns what the pointer held.
using pointer_exchange = const void* (*)(const void* function);

struct entry_point_entry {
    std::string_view name;
    entry_routing routing;
    std::array<std::string_view, 2> families; // the second empty unless pbAlpha picks
    const void* function;                     // the entry point itself
    const std::type_info* signature;          // its pointer type
    // Per family: the pointer type of its rows, and its pointer's exchange.
    std::array<const std::type_info*, 2> familySignatures;
    std::array<pointer_exchange, 2> exchange;
};

inline std::vector<entry_point_entry>& recorded_entry_points()
{
    static std::vector<entry_point_entry> table;
    return table;
}

// Every entry point the check units linked into this program registered.
inline const std::vector<entry_point_entry>& entry_points() { return recorded_entry_points(); }

template <class Impl>
const void* exchange_pointer(const void* function)
{
    return reinterpret_cast<const void*>(Impl::p.exchange(reinterpret_cast<typename Impl::function_t>(function)));
}

// Registers Impl (and NoAlpha, unless void) with the checker, and records
// the entry point that calls them; in a check unit compiled in parts, only
// in the part the family falls to, as QVTS_REGISTER_FAMILY does.
template <bool InThisPart, class Impl, class NoAlpha, class Function, class Checker>
bool register_with_entry(std::string_view name, Function* function, entry_routing routing, const Checker& checker,
                         std::string_view source)
{
    if constexpr (!InThisPart) {
        return false;
    } else {
        entry_point_entry e{name,
                            routing,
                            {Impl::family, {}},
                            reinterpret_cast<const void*>(function),
                            &typeid(Function*),
                            {&typeid(typename Impl::function_t), nullptr},
                            {&exchange_pointer<Impl>, nullptr}};
        bool registered = qvts::register_family<Impl>(checker, source);
        if constexpr (!std::is_void_v<NoAlpha>) {
            e.families[1] = NoAlpha::family;
            e.familySignatures[1] = &typeid(typename NoAlpha::function_t);
            e.exchange[1] = &exchange_pointer<NoAlpha>;
            registered = qvts::register_family<NoAlpha>(checker, source) && registered;
        }
        recorded_entry_points().push_back(e);
        return registered;
    }
}

} // namespace qv_codec_test

// A family, the entry point that calls it, its routing and its checker (the
// checker may hold commas).
#define QV_CODEC_FAMILY(family, entry, routing, ...)                                                                   \
    [[maybe_unused]] static const bool QVTS_CONCAT(qv_codec_family_, __LINE__) =                                       \
        ::qv_codec_test::register_with_entry<__COUNTER__ % QVTS_UNIT_PARTS == QVTS_UNIT_PART,                          \
                                             family##_namespace::impl, void>(                                          \
            #entry, &entry, ::qv_codec_test::entry_routing::routing, __VA_ARGS__, __FILE__)

// The two families an entry point's pbAlpha picks between, the one for a
// given alpha plane first, registered with one checker.
#define QV_CODEC_FAMILY_PAIR(family, noAlphaFamily, entry, routing, ...)                                               \
    [[maybe_unused]] static const bool QVTS_CONCAT(qv_codec_family_, __LINE__) =                                       \
        ::qv_codec_test::register_with_entry<__COUNTER__ % QVTS_UNIT_PARTS == QVTS_UNIT_PART,                          \
                                             family##_namespace::impl, noAlphaFamily##_namespace::impl>(               \
            #entry, &entry, ::qv_codec_test::entry_routing::routing, __VA_ARGS__, __FILE__)
