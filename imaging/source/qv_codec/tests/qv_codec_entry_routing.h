// The routing check of the MCU entry points: spies put in place of an
// entry's family pointers count the calls it makes, and the routing its
// registration states (tests/qv_codec_entry_points.h) says which calls a
// record of a width, height and alpha must make. One form for the load and
// the save entries.
#pragma once

#include "qv_codec/tests/qv_codec_entry_points.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace qv_codec_test {

template <class Record>
struct entry_spies {
    using Entry = void (*)(const Record*);

    static inline int calls[2] = {};
    template <int N>
    static void counting(const Record*)
    {
        ++calls[N];
    }

    // The registered entry points that take this record.
    static std::vector<const entry_point_entry*> entries()
    {
        std::vector<const entry_point_entry*> out;
        for (const auto& e : entry_points())
            if (*e.signature == typeid(Entry))
                out.push_back(&e);
        return out;
    }

    // Whether every family of e takes the record too, so a spy may stand in
    // for it.
    static bool spies_fit(const entry_point_entry& e)
    {
        for (size_t n = 0; n < 2; ++n)
            if (e.exchange[n] && *e.familySignatures[n] != typeid(Entry))
                return false;
        return true;
    }

    // The entry called on r with its spies in place: the calls each family
    // got (the second 0 where there is none).
    static std::pair<int, int> run(const entry_point_entry& e, const Record* r)
    {
        const void* const spy[2] = {reinterpret_cast<const void*>(&counting<0>),
                                    reinterpret_cast<const void*>(&counting<1>)};
        const void* saved[2] = {};
        calls[0] = calls[1] = 0;
        for (size_t n = 0; n < 2; ++n)
            if (e.exchange[n])
                saved[n] = e.exchange[n](spy[n]);
        reinterpret_cast<Entry>(e.function)(r);
        for (size_t n = 0; n < 2; ++n)
            if (e.exchange[n])
                e.exchange[n](saved[n]);
        return {calls[0], calls[1]};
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

// The families that check units under folder (".../load_mcu/tests/")
// registered that no entry point of entries calls, and those two of them
// call: a family whose entry point the routing check would never run.
inline std::vector<std::string> families_not_routed_once(const std::vector<const entry_point_entry*>& entries,
                                                         std::string_view folder)
{
    std::multiset<std::string_view> called;
    for (const auto* e : entries)
        for (auto family : e->families)
            if (!family.empty())
                called.insert(family);
    std::vector<std::string> out;
    for (const auto& f : qvts::registered_families())
        if (f.source.find(folder) != std::string_view::npos && called.count(f.family) != 1)
            out.emplace_back(f.family);
    return out;
}

} // namespace qv_codec_test
