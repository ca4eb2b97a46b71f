// Passwords against crypt(3) hashes made by openssl, login tokens, and the
// small parsers of the routes.
#include <gtest/gtest.h>

#include <climits>
#include <regex>
#include <set>

#include "Password.h"
#include "QVWebServer.h"
#include "TokenList.h"
#include "qvtest/process.h"

namespace {

// A SHA-512 crypt hash made by a second implementation.
std::string OpensslHash(const std::string& password, const std::string& salt) {
    auto run = qvtest::Run({"openssl", "passwd", "-6", "-salt", salt, "-stdin"}, {.input = password + "\n"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::string hash = run.out;
    while (!hash.empty() && (hash.back() == '\n' || hash.back() == '\r')) hash.pop_back();
    return hash;
}

TEST(VigilplayPassword, HashesFromOpensslAreChecked) {
    const std::string hash = OpensslHash("correct horse", "vigilplay");
    ASSERT_EQ(hash.compare(0, 3, "$6$"), 0) << hash;
    EXPECT_TRUE(IsPasswordHash(hash));
    EXPECT_TRUE(CheckPassword(hash, "correct horse"));
    for (const char* wrong : {"", "correct hors", "correct horse ", "Correct horse", "correct horse\n"})
        EXPECT_FALSE(CheckPassword(hash, wrong)) << "'" << wrong << "'";
    EXPECT_FALSE(CheckPassword(hash, hash)) << "the hash is not its own password";
    EXPECT_FALSE(CheckPassword(hash, std::string("correct horse\0tail", 18))) << "a NUL must not cut the text";
}

TEST(VigilplayPassword, PlainPasswordsCompareWhole) {
    EXPECT_FALSE(IsPasswordHash("plain"));
    EXPECT_FALSE(IsPasswordHash("$5$not-ours"));
    EXPECT_TRUE(CheckPassword("plain", "plain"));
    EXPECT_FALSE(CheckPassword("plain", "plai"));
    EXPECT_FALSE(CheckPassword("plain", "plainx"));
    EXPECT_FALSE(CheckPassword("plain", std::string("plain\0", 6)));
    EXPECT_TRUE(CheckPassword("", ""));
    EXPECT_FALSE(CheckPassword("$6$broken", "anything")) << "a malformed hash matches nothing";
}

TEST(VigilplayTokens, AreRandomGuidTexts) {
    const std::regex form(R"(^\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\}$)");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string t = TokenList::NewToken();
        EXPECT_TRUE(std::regex_match(t, form)) << t;
        seen.insert(t);
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(VigilplayTokens, ExpireAfterTheirLifetimeOnTheGivenClock) {
    TokenList list;
    const std::int64_t t0 = 1'000'000'000'000;
    std::string early = list.Add("ann", eRoleAdmin, t0).m_strGuid;
    std::string late = list.Add("bob", eRoleViewer, t0 + 10).m_strGuid;
    list.Expire(t0 + TokenList::kLifetime);
    ASSERT_NE(list.Find(early), nullptr) << "exactly 24 h old still counts";
    list.Expire(t0 + TokenList::kLifetime + 1);
    EXPECT_EQ(list.Find(early), nullptr);
    const sTokenInfo* bob = list.Find(late);
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(bob->m_szLogin, "bob");
    EXPECT_EQ(bob->m_nRole, eRoleViewer);
}

TEST(VigilplayTokens, FindTakesTheExactTextOnly) {
    TokenList list;
    std::string t = list.Add("ann", eRoleUser, 0).m_strGuid;
    std::string lower = t;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(list.Find(t), nullptr);
    EXPECT_EQ(list.Find(lower), nullptr);
    EXPECT_EQ(list.Find(t.substr(1)), nullptr);
    EXPECT_EQ(list.Find(""), nullptr);
}

TEST(VigilplayTokens, TheListIsCappedOldestOut) {
    TokenList list(3);
    std::vector<std::string> t;
    for (int i = 0; i < 5; ++i) t.push_back(list.Add("u" + std::to_string(i), eRoleUser, i).m_strGuid);
    EXPECT_EQ(list.Size(), 3u);
    EXPECT_EQ(list.Find(t[0]), nullptr);
    EXPECT_EQ(list.Find(t[1]), nullptr);
    for (int i = 2; i < 5; ++i) EXPECT_NE(list.Find(t[i]), nullptr) << i;
}

TEST(VigilplayTokens, TheClockIsMonotonicIn100nsTicks) {
    std::int64_t a = TokenList::Now();
    struct timespec ts{0, 20'000'000};
    nanosleep(&ts, nullptr);
    std::int64_t b = TokenList::Now();
    EXPECT_GE(b - a, 200'000) << "20 ms is 200000 ticks";
}

TEST(VigilplayRoutes, ContentTypes) {
    struct Case {
        const char* name;
        const char* type;
    } cases[] = {
        {"index.html", "text/html"},   {"a/B.HTML", "text/html"},      {"x.htm", "text/htm"},
        {"app.js", "application/javascript"}, {"s.css", "text/css"},   {"i.svg", "image/svg+xml"},
        {"p.JPEG", "image/jpeg"},      {"f.otf", "application/x-font-opentype"}, {"readme.txt", "text/plain"},
        {"x.h", "text/plain"},         {"noext", "application/misc"},  {"dir.d/file", "application/misc"},
        {"x.unknown", "application/misc"}, {"trailing.", "application/misc"},
    };
    for (const Case& c : cases) EXPECT_STREQ(ContentTypeOf(c.name), c.type) << c.name;
}

TEST(VigilplayRoutes, Numbers) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"1", true, 1},
        {"0", true, 0},
        {"-3", true, -3},
        {"+4", true, 4},
        {"12abc", true, 12},               // the rest is ignored, as before
        {"2147483647", true, INT_MAX},
        {"2147483648", false, 0},          // would not fit
        {"-2147483648", false, 0},         // would overflow once 1 is taken off
        {"-2147483647", true, -2147483647},
        {"99999999999999999999999", false, 0},
        {"", false, 0},
        {"abc", false, 0},
        {"-", false, 0},
        {" 1", false, 0},
    };
    for (const Case& c : cases) {
        int value = 77;
        EXPECT_EQ(ParseRouteNumber(c.text, &value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

}  // namespace
