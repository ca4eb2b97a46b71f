// The routing check of the MCU entry points: spies put in place of an
// entry's family pointers count the calls it makes, and its listed routing
// (tests/qv_codec_entry_points.h) says which calls a record of a width,
// height and alpha must make. One form for the load and the save entries.
#pragma once

#include "qv_codec/tests/qv_codec_entry_points.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace qv_codec_test {

template <class Record>
struct entry_spies {
    using Entry = void (*)(const Record*);

    template <class Impl>
    static inline int calls = 0;
    template <class Impl>
    static void counting(const Record*)
    {
        ++calls<Impl>;
    }

    struct Spy {
        void (*install)();
        void (*restore)();
        int (*calls)();
    };
    template <class Impl>
    static Spy spy()
    {
        static typename Impl::function_t saved;
        return {[] { calls<Impl> = 0; saved = Impl::p.exchange(&counting<Impl>); }, [] { Impl::p.store(saved); },
                [] { return calls<Impl>; }};
    }

    struct RoutedEntry {
        const char* name;
        Entry entry;
        Spy first;  // the family, or the alpha one
        Spy second; // the no-alpha family, or none
    };

    // The entry called on r with its spies in place: the calls each got.
    static std::pair<int, int> run(const RoutedEntry& e, const Record* r)
    {
        e.first.install();
        if (e.second.install)
            e.second.install();
        e.entry(r);
        e.first.restore();
        if (e.second.install)
            e.second.restore();
        return {e.first.calls(), e.second.calls ? e.second.calls() : 0};
    }
};

// The calls the routing demands of a record of this width, height and alpha.
inline void expect_routing(entry_routing routing, int first, int second, uint32_t width, uint32_t height, bool alpha)
{
    const bool w16 = width == 16, even = (height & 1) == 0;
    switch (routing) {
    case entry_routing::plain: EXPECT_EQ(first, 1); break;
    case entry_routing::width16: EXPECT_EQ(first, w16 ? 1 : 0); break;
    case entry_routing::width16_even_height: EXPECT_EQ(first, w16 && even ? 1 : 0); break;
    case entry_routing::alpha_then_width16:
        EXPECT_EQ(first, alpha && w16 ? 1 : 0);
        EXPECT_EQ(second, !alpha && w16 ? 1 : 0);
        break;
    case entry_routing::alpha_only:
        EXPECT_EQ(first, alpha ? 1 : 0);
        EXPECT_EQ(second, alpha ? 0 : 1);
        break;
    default: ADD_FAILURE() << "unexpected routing";
    }
}

// The listed entry of a name, or null.
inline const entry_point_entry* listed_entry(std::string_view name)
{
    for (const auto& l : kEntryPoints)
        if (l.name == name)
            return &l;
    return nullptr;
}

} // namespace qv_codec_test

// Rows of a RoutedEntry table, with Spies naming the entry_spies in use.
#define QV_ONE(name, fam) {#name, name, Spies::spy<fam##_namespace::impl>(), {}}
#define QV_TWO(name, a, b) {#name, name, Spies::spy<a##_namespace::impl>(), Spies::spy<b##_namespace::impl>()}
