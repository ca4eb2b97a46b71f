// The library's exception: its text and where callers catch it.
#include "util/Panic.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>

namespace {

// Callers that catch std::runtime_error (or std::exception, as the shell
// does) see every Panic.
static_assert(std::is_base_of_v<std::runtime_error, util::Panic>);

template <typename Call>
std::string TextOf(Call call) {
    try {
        call();
    } catch (const std::runtime_error& e) {
        return dynamic_cast<const util::Panic*>(&e) ? e.what() : "another runtime_error";
    }
    return "nothing thrown";
}

TEST(Panic, FatalThrowsItsTextUnchanged) {
    std::string owned = "invalid zone_id 300";
    std::string_view view = "Scan check";
    EXPECT_EQ(TextOf([] { util::Panic::Fatal("Fatal error!"); }), "Fatal error!");
    EXPECT_EQ(TextOf([&] { util::Panic::Fatal(owned); }), owned);
    EXPECT_EQ(TextOf([&] { util::Panic::Fatal(view.substr(0, 4)); }), "Scan");  // not NUL-terminated there
    EXPECT_EQ(TextOf([] { throw util::Panic(""); }), "");
}

}  // namespace
