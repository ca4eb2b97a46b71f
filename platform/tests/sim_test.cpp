// Journal, set-up values, failure switches, frame stamps, runtime strings.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <vector>

#include "Journal.h"
#include "Setup.h"
#include "Stamp.h"
#include "Strings.h"
#include "qvtest/process.h"

namespace {

// Each line has to parse on its own: two lines torn into each other make json::parse throw, and
// the calling test fails.
std::vector<nlohmann::json> Lines(const std::string& path)
{
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(Journal, LinesFromManyThreadsStayWholeAndNumbered)
{
    qvtest::TempDir dir;
    const std::string path = dir.Path() + "/journal.jsonl";
    {
        // The handle lives only in this block, so it is given up before the file is read back
        // below.
        auto journal = qvsim::Journal::Open(path);
        EXPECT_EQ(journal, qvsim::Journal::Open(path)) << "one journal per path";
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                // The 300-byte padding makes each line long, so writes that were not kept apart
                // would show as broken JSON.
                for (int i = 0; i < 200; ++i)
                    journal->Write({{"ev", "x"}, {"t", t}, {"pad", std::string(300, 'a')}});
            });
        for (auto& th : threads)
            th.join();
        // Not UTF-8: written with replacement characters, never thrown.
        journal->Write({{"ev", "bad"}, {"name", std::string("\xff\xfe")}});
    }
    auto lines = Lines(path);
    // Four threads with 200 lines each, plus the one bad name, make 801.
    ASSERT_EQ(lines.size(), 801u);
    // The number must match the place in the file, so taking a number and writing its line have to
    // be one step across threads.
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i]["seq"], i);
    EXPECT_EQ(lines.back()["name"], "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Setup, StatusesInEveryForm)
{
    struct Case {
        nlohmann::json value;
        HRESULT want;
    };
    // The first three rows are one status: 0x80004005 is 2147500037 unsigned, and less 2^32 that
    // is -2147467259.
    const Case cases[] = {
        {"0x80004005", E_FAIL},
        {2147500037u, E_FAIL}, // the unsigned pattern
        {-2147467259, E_FAIL}, // the signed value
        {"1", S_FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qvsim::ParseStatus(c.value), c.want) << c.value.dump();
    // 2^64 - 1 is no 32-bit pattern, though a signed read takes it for -1.
    for (const nlohmann::json& bad : {nlohmann::json("zz"), nlohmann::json("0x1FFFFFFFF"), nlohmann::json(1.5),
                                      nlohmann::json(4294967296ll), nlohmann::json(18446744073709551615ull)})
        EXPECT_THROW(qvsim::ParseStatus(bad), qvsim::SetupError) << bad.dump();
}

TEST(Setup, WrongTypesAndBadFilesAreNamed)
{
    auto setup = nlohmann::json::parse(R"({"n": "3", "b": 1})");
    try {
        qvsim::GetInt(setup, "n", 0);
        FAIL();
    } catch (const qvsim::SetupError& e) {
        EXPECT_NE(std::string(e.what()).find("\"n\""), std::string::npos);
    }
    EXPECT_THROW(qvsim::GetBool(setup, "b", false), qvsim::SetupError);
    EXPECT_EQ(qvsim::GetInt(setup, "absent", 7), 7);
    // Past 2^63 a signed read comes back negative: 2^64 - 1 is no -1.
    for (const char* big : {R"({"n": 18446744073709551615})", R"({"n": 2147483648})"})
        EXPECT_THROW(qvsim::GetInt(nlohmann::json::parse(big), "n", 0), qvsim::SetupError) << big;
    // The largest 32-bit value is still taken; the loop above shows that one more is refused.
    EXPECT_EQ(qvsim::GetInt(nlohmann::json::parse(R"({"n": 2147483647})"), "n", 0), 2147483647);
    EXPECT_THROW(qvsim::ParseSetup("[1,2]", "x"), qvsim::SetupError);
    EXPECT_THROW(qvsim::ParseSetup("{", "x"), qvsim::SetupError);

    qvtest::TempDir dir;
    ::setenv("QVSIM_TEST_SETUP", (dir.Path() + "/missing.json").c_str(), 1);
    EXPECT_THROW(qvsim::LoadSetup("QVSIM_TEST_SETUP"), qvsim::SetupError);
    ::unsetenv("QVSIM_TEST_SETUP");
    EXPECT_TRUE(qvsim::LoadSetup("QVSIM_TEST_SETUP").empty());
}

TEST(FailSwitches, AfterAndCountBoundTheFailures)
{
    // A bare status fails each call. B passes two calls and then keeps failing. C passes one,
    // fails two and passes again. D has no switch and passes.
    qvsim::FailSwitches fail(nlohmann::json::parse(
        R"({"A": "0x80004005", "B": {"status": 1, "after": 2}, "C": {"status": -1, "after": 1, "count": 2}})"));
    std::string seen;
    for (int i = 0; i < 5; ++i) {
        seen += fail.Check("A") ? 'A' : '.';
        seen += fail.Check("B") ? 'B' : '.';
        seen += fail.Check("C") ? 'C' : '.';
        seen += fail.Check("D") ? 'D' : '.';
        seen += ' ';
    }
    // One group per round: C shows in the second and third only (after 1, count 2), B from the
    // third on.
    EXPECT_EQ(seen, "A... A.C. ABC. AB.. AB.. ");
    // Zero is S_OK and so no failure to switch on; an object without a status is refused as well.
    EXPECT_THROW(qvsim::FailSwitches(nlohmann::json::parse(R"({"A": 0})")), qvsim::SetupError);
    EXPECT_THROW(qvsim::FailSwitches(nlohmann::json::parse(R"({"A": {"after": 1}})")), qvsim::SetupError);
}

TEST(Stamp, RoundTripsAndMarksOnlyStampedLines)
{
    std::vector<std::uint8_t> line(3840);
    // Zero has to read back as a value, distinct from no stamp, and the last two values exercise
    // the top bit.
    for (std::uint32_t v : {0u, 1u, 5u, 0x80000000u, 0xFFFFFFFFu}) {
        qvsim::WriteStamp(line.data(), v);
        EXPECT_EQ(qvsim::ReadStamp(line.data(), line.size()), v);
    }
    // Frame 5 is bits ...101: the luma of pixels 37 and 39 (bytes 75, 79)
    // is 235, that of pixel 38 is 16.
    qvsim::WriteStamp(line.data(), 5);
    // In UYVY the luma of pixel n is byte 2n + 1, so pixel 37 is byte 75. It carries bit 2, and
    // pixel 39 carries bit 0.
    EXPECT_EQ(line[75], 235);
    EXPECT_EQ(line[77], 16);
    EXPECT_EQ(line[79], 235);
    EXPECT_EQ(line[0], 128);
    EXPECT_FALSE(qvsim::ReadStamp(line.data(), qvsim::kStampBytes - 1)) << "too short to hold a stamp";
    // Black has luma 16, just as a zero bit has, so a reader going by the bits alone would take
    // this line for frame 0.
    for (std::size_t i = 0; i < line.size(); i += 2) {
        line[i] = 0x80;
        line[i + 1] = 0x10;
    }
    EXPECT_FALSE(qvsim::ReadStamp(line.data(), line.size())) << "black carries no stamp";
}

TEST(Strings, ForeignHandlesAreRefusedAndBlocksRoundTrip)
{
    // The NUL in the middle checks that the length travels with the string and is not found by
    // searching for a terminator.
    qv::QVBSTR s = qvsim::MakeString(std::string("a\0b", 3));
    std::string text;
    ASSERT_TRUE(qvsim::ReadString(s, &text));
    EXPECT_EQ(text, std::string("a\0b", 3));
    qv::QVSysFreeString(s);

    // Pointing 12 bytes in keeps the bytes just before the handle inside the array, where a check
    // may look for a header.
    alignas(8) char plain[32] = "just a char array";
    EXPECT_FALSE(qvsim::ReadString(reinterpret_cast<qv::QVBSTR>(plain + 12), &text));
    EXPECT_TRUE(qvsim::ReadString(nullptr, &text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(qvsim::MakeString("", true), nullptr);
}

} // namespace
