// The test system for outside test programs: command lines with their
// results and printed lines, the runner's selection, summary and layout,
// and parallel runs whose blocks never interleave.
#include "qv_test_system/cpp/qv_test_sys.h"
#include "qv_vm/qv_vm_console.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace QuovantSoftware;
using QuovantSoftware::testing::TEST_ITEM;
namespace qvtesting = QuovantSoftware::testing;
using Parser = con::ArgParser<wchar_t>;

// The expected texts are built from these literal terminal sequences and not from con::font, so a
// changed colour code shows up as a mismatch.
const std::wstring kRed = L"\033[31m", kReset = L"\033[0m", kGreen = L"\033[32m", kYellow = L"\033[33m",
                   kWhite = L"\033[37m";

// Everything written to the wide standard output while it lives.
class Capture {
public:
    // Members are initialised in declaration order, so m_text must stay declared before
    // m_previous: its buffer has to exist before it is installed in std::wcout.
    Capture() : m_previous(std::wcout.rdbuf(m_text.rdbuf())) {}
    // The body runs before m_text is destroyed, so std::wcout is never left pointing at a dead
    // buffer. Captures that nest must end in reverse order.
    ~Capture() { std::wcout.rdbuf(m_previous); }
    std::wstring Text() const { return m_text.str(); }

private:
    std::wostringstream m_text;
    std::wstreambuf* m_previous;
};

// A command line that stays valid for the parser's life.
struct CommandLine {
    // The program name goes in first and the pointers are taken last. Inserting after that could
    // move the strings and leave the pointers dangling.
    explicit CommandLine(std::vector<std::wstring> args) : storage(std::move(args))
    {
        storage.insert(storage.begin(), L"program");
        for (std::wstring& arg : storage)
            pointers.push_back(arg.data());
    }
    // Counts the program name too, so two arguments give 3.
    uint32_t argc() const { return static_cast<uint32_t>(pointers.size()); }
    wchar_t** argv() { return pointers.data(); }

    std::vector<std::wstring> storage;
    std::vector<wchar_t*> pointers;
};

// The shape of an error line: only the word ERROR is red, and the message ends with one newline.
std::wstring Error(const std::wstring& message)
{
    return kRed + L"ERROR" + kReset + L": " + message + L"\n";
}

TEST(ArgParser, CommandLines)
{
    // The entry with the empty name stands for a file name on the command line, the other two for
    // --mode and --size. Only size may be left out.
    const Parser::ARGUMENT formal[] = {
        {L"", L"input file", true},
        {L"mode", L"how to run", true},
        {L"size", L"picture size", false},
    };
    struct Case {
        std::vector<std::wstring> args;
        int result;
        std::wstring printed;
    };
    // Parse returns 0 for a good line, -12 for --help and -1 for an error. The -x after --help is
    // not reported, so help ends the parsing there. A bare --mode counts as given: alone on the
    // line it leads to the complaint about file names, not about a missing parameter. In the last
    // row --debug is listed before --mode although it was given after it.
    const Case cases[] = {
        {{L"in.yuv", L"--mode=fast"}, 0, L""},
        {{L"in.yuv", L"--help", L"-x"}, -12,
         L"  file name    - input file\n--debug        - debug mode\n--mode         - how to run\n"
         L"--size         - picture size\n"},
        {{L"in.yuv", L"--mode", L"-x"}, -1, Error(L"flag <-x> is not supported")},
        {{L"in.yuv", L"--mode", L"x"}, -1, Error(L"invalid argument length <x>")},
        {{L"in.yuv", L"--mode", L"--=v"}, -1, Error(L"invalid parameter <--=v>")},
        {{L"in.yuv", L"--mode=a", L"--mode=b"}, -1, Error(L"actual parameter <mode> is already defined")},
        {{L"in.yuv", L"--mode", L"--colour"}, -1, Error(L"unknown parameter <colour>")},
        {{L"in.yuv"}, -1, Error(L"required parameter <mode> is missing")},
        {{L"--mode"}, -1, Error(L"not enough file names. Provided 0 of 1 file names.")},
        {{L"in.yuv", L"--mode=fast", L"--debug"}, 0, L"provided parameters:\nin.yuv\n--debug\n--mode=fast\n"},
    };
    for (const Case& c : cases) {
        CommandLine line(c.args);
        // The capture starts before the parser is built, so whatever the constructor prints is
        // compared as well.
        Capture capture;
        Parser parser(formal);
        EXPECT_EQ(parser.Parse(line.argc(), line.argv()), c.result) << c.args.back().c_str();
        EXPECT_EQ(capture.Text(), c.printed);
    }
}

TEST(ArgParser, NamesFilesAndAliases)
{
    // The third entry repeats the name w. That costs one printed error line, checked at the end,
    // but Parse still returns 0.
    const Parser::ARGUMENT formal[] = {{L"w", L"width", false}, {L"width", L"width", false},
                                       {L"w", L"again", false}};
    // Lives outside the block so that the text outlasts the capture and is checked with std::wcout
    // restored.
    std::wstring printed;
    {
        Capture capture;
        Parser parser(formal);
        CommandLine line({L"a.bin", L"b.yuv", L"--w=720", L"c.yuv"});
        ASSERT_EQ(parser.Parse(line.argc(), line.argv()), 0);
        EXPECT_TRUE(parser.Find(L"w"));
        // Being a formal argument is not enough for Find: width was not on the command line, so it
        // is absent until the alias below lends it the value of w.
        EXPECT_FALSE(parser.Find(L"width"));
        // The second alias starts from h, which was never given, so height stays absent.
        parser.SetAlias(L"w", L"width").SetAlias(L"h", L"height");
        EXPECT_EQ(parser.Value(L"width"), L"720");
        EXPECT_FALSE(parser.Find(L"height"));
        EXPECT_EQ(parser.NumFileNames(), 3u);
        EXPECT_EQ(parser.GetFileName(1), L"b.yuv");
        // Files are counted from 0, so with three names index 3 is the first one out of range and
        // gives an empty string.
        EXPECT_EQ(parser.GetFileName(3), L"");
        // The first match in command line order wins, b.yuv before c.yuv. Case matters, and an
        // extension longer than every name must simply find nothing.
        EXPECT_EQ(parser.GetFileNameByExtension(L".yuv"), L"b.yuv");
        EXPECT_EQ(parser.GetFileNameByExtension(L".YUV"), L"");
        EXPECT_EQ(parser.GetFileNameByExtension(L"much-longer-than-any.yuv"), L"");
        printed = capture.Text();
    }
    EXPECT_EQ(printed, Error(L"formal argument <w> is already defined"));
    // The thrown object is the std::wstring itself, so a handler for std::exception would not
    // catch it.
    EXPECT_THROW(Parser::OnError(L"bad"), std::wstring);
}

TEST(Console, ColoursAndNames)
{
    std::ostringstream narrow;
    narrow << con::font::green() << con::font::red() << con::font::reset() << con::font::yellow()
           << con::font::white();
    EXPECT_EQ(narrow.str(), "\033[32m\033[31m\033[0m\033[33m\033[37m");

    EXPECT_EQ(CpuToString(eCpu_plain), L"reference");
    EXPECT_EQ(CpuToString(eCpu_avx512bwdqvl), L"avx512bwdqvl");
    EXPECT_EQ(CpuToString(eCpu_sse3s), L"sse3s");
    EXPECT_EQ(CpuToString(eCpu_clawhammer), L"clawhammer");
    // These values have no text of their own and must all fall back to the same word.
    for (eCpuType none : {eCpu_fma, eCpu_aes, eCpu_Intel, eCpu_zen, eCpu_barcelona, eCpu_UNKNOWN})
        EXPECT_EQ(CpuToString(none), L"unknown") << std::hex << uint32_t(none);

    EXPECT_STREQ(ErrorDescription(QV_ERROR_ALGORITHM), L"QV_ERROR_ALGORITHM - Algorithm test failed");
    // Every code from -21 to 5 needs a text of the form name, dash, description. The ASSERT stops
    // the test before a null pointer would reach the std::wstring constructor.
    for (int code = -21; code <= 5; ++code) {
        const wchar_t* text = ErrorDescription(static_cast<eQvStatus>(code));
        ASSERT_NE(text, nullptr) << code;
        EXPECT_NE(std::wstring(text).find(L"QV_"), std::wstring::npos);
        EXPECT_NE(std::wstring(text).find(L" - "), std::wstring::npos);
    }
    // rfind with position 0 can match only at the start, so this checks a prefix.
    EXPECT_EQ(std::wstring(ErrorDescription(QV_ERROR_BAD_FORMAT)).rfind(L"QV_ERROR_BAD_FORMAT - ", 0), 0u);
    EXPECT_EQ(std::wstring(ErrorDescription(QV_ERROR_INVALID_FRAME_RATE)).rfind(L"QV_ERROR_INVALID_FRAME_RATE - ", 0),
              0u);
    EXPECT_NE(ErrorDescription(QV_STATUS_WAIT_TIMEOUT), nullptr);
    // A status without a text gives null. FailsUnknown returns this one to see how the summary
    // copes with it.
    EXPECT_EQ(ErrorDescription(QV_ERROR_INVALID_LEVEL), nullptr);
}

// Test items of the runner cases.
std::atomic<int> g_algorithmRuns{0};

// The names have 1 and 6 characters, which makes the column padding visible. An unsupported entry
// is printed as skipped and does not spoil the OK of the whole test.
eQvStatus Passes(std::vector<qvtesting::algorithm::TEST_RESULT>& results)
{
    ++g_algorithmRuns;
    results.push_back({L"a", QV_STATUS_OK});
    results.push_back({L"longer", QV_ERROR_UNSUPPORTED});
    return QV_STATUS_OK;
}
eQvStatus FailsAlgorithm(std::vector<qvtesting::algorithm::TEST_RESULT>& results)
{
    ++g_algorithmRuns;
    results.push_back({L"x", QV_ERROR_EXCEPTION_OCCURED});
    return QV_ERROR_ALGORITHM;
}
// Adds no result lines and returns a status that has no description.
eQvStatus FailsUnknown(std::vector<qvtesting::algorithm::TEST_RESULT>&)
{
    ++g_algorithmRuns;
    return QV_ERROR_INVALID_LEVEL;
}
// Times are in seconds: 0.0000005 is printed as 500.00 ns. The first entry is the base of the
// ratios, so 250 ns gives 50.0% and 2.0x. Each group needs its name at the same index.
void Measures(std::vector<std::vector<qvtesting::performance::TEST_RESULT>>& groups, std::vector<std::wstring>& names)
{
    groups.push_back({{L"ref", QV_STATUS_OK, 0.0000005}, {L"fast", QV_STATUS_OK, 0.00000025}});
    names.push_back(L"group one");
}

// The returned string is made before the capture is destroyed, so it holds all that the run
// printed.
std::wstring RunTests(std::vector<std::wstring> args)
{
    CommandLine line(std::move(args));
    Capture capture;
    qvTestSysRunParams(line.argc(), line.argv());
    return capture.Text();
}

bool Contains(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

TEST(TestSystem, RegistrationRefusesIncompleteItems)
{
    // One item lacks the name, the other has a name but neither function. Both must be refused
    // before they enter the list, which the last check sees as still empty.
    TEST_ITEM noName{nullptr, &Passes, nullptr, QV_STATUS_OK, 0};
    TEST_ITEM noFunction{L"n", nullptr, nullptr, QV_STATUS_OK, 0};
    EXPECT_THROW(qvTestSysRegisterTest(&noName), std::invalid_argument);
    EXPECT_THROW(qvTestSysRegisterTest(&noFunction), std::invalid_argument);
    EXPECT_TRUE(TestList().empty());
}

TEST(TestSystem, MaskListAndSummary)
{
    // The run writes each status back into the registered item, so the registry refers to these
    // locals and they must outlive the run.
    TEST_ITEM a{L"Alpha", &Passes, nullptr, QV_STATUS_OK, 0}, b{L"Beta", &Passes, nullptr, QV_STATUS_OK, 0},
        c{L"Ab", &FailsAlgorithm, nullptr, QV_STATUS_OK, 0};
    for (TEST_ITEM* item : {&a, &b, &c})
        ASSERT_EQ(qvTestSysRegisterTest(item), 1);

    // The listing keeps the order of registration, not the alphabet.
    EXPECT_EQ(RunTests({L"--list"}), L"Alpha\nBeta\nAb\n");
    ASSERT_EQ(TestList().size(), 3u) << "listing consumes nothing";

    g_algorithmRuns = 0;
    // The mask fits Alpha and Ab but not Beta, hence two runs and "1 of 2" in the summary: items
    // left out by the mask are not counted. A thread count of 0 must still run the tests.
    const std::wstring text = RunTests({L"--mask=A.*", L"--threads=0"});
    EXPECT_EQ(g_algorithmRuns, 2);
    EXPECT_TRUE(TestList().empty()) << "a run consumes the registry";
    EXPECT_TRUE(Contains(text, L"---=== " + kWhite + L"Alpha" + kReset + L" ===---\n"));
    EXPECT_FALSE(Contains(text, L"Beta"));
    // The names are padded to the longest in their own test: "a" gets five spaces here, while the
    // lone "x" of Ab gets none.
    EXPECT_TRUE(Contains(text, L"a      : passed\nlonger : " + kYellow + L"skipped" + kReset + L"\n"));
    EXPECT_TRUE(Contains(text, L"the test passed " + kGreen + L"SUCCESSFULLY" + kReset + L" in "));
    EXPECT_TRUE(Contains(text, L"x : " + kRed + L"FAILED" + kReset + L" with exception\n"));
    EXPECT_TRUE(Contains(text, L"the test " + kRed + L"FAILED" + kReset + L"\n\n"));
    EXPECT_TRUE(Contains(text, L"1 of 2 tests passed successfully\nFailed tests:\n" + kRed + L"Ab" + kReset +
                                   L": QV_ERROR_ALGORITHM - Algorithm test failed\n"));
    EXPECT_TRUE(Contains(text, L"Done in "));
    EXPECT_EQ(a.algorithmTestStatus, QV_STATUS_OK);
    // The item started with QV_STATUS_OK, so this value can only come from the run.
    EXPECT_EQ(c.algorithmTestStatus, QV_ERROR_ALGORITHM);

    // A mask without a value matches only empty names.
    TEST_ITEM d{L"Delta", &Passes, nullptr, QV_STATUS_OK, 0};
    qvTestSysRegisterTest(&d);
    g_algorithmRuns = 0;
    EXPECT_TRUE(Contains(RunTests({L"--mask"}), L"0 of 0 tests passed successfully\n"));
    EXPECT_EQ(g_algorithmRuns, 0);
}

TEST(TestSystem, PerformanceLayoutAndStatusesWithoutText)
{
    // The item has both functions, so the option alone decides which of them runs.
    TEST_ITEM p{L"Perf", &FailsUnknown, &Measures, QV_STATUS_OK, 0};
    qvTestSysRegisterTest(&p);
    std::wstring text = RunTests({L"--perf"});
    EXPECT_TRUE(Contains(text, L"\ngroup one\nref  : 500.00 ns (100.0%,  1.0x)\nfast : 250.00 ns ( 50.0%,  2.0x)\n"))
        << text.c_str();
    EXPECT_FALSE(Contains(text, L"tests passed successfully")) << "no summary for performance alone";
    EXPECT_FALSE(Contains(text, L"the test "));

    // The run before consumed the registry, so the item has to be registered again.
    qvTestSysRegisterTest(&p);
    text = RunTests({L"--algo"});
    EXPECT_TRUE(Contains(text, L"Perf" + kReset + L": description is not available\n"));
    EXPECT_FALSE(Contains(text, L"group one"));
}

TEST(TestSystem, CommandLineErrorsRunNothing)
{
    TEST_ITEM a{L"Alpha", &Passes, nullptr, QV_STATUS_OK, 0};
    qvTestSysRegisterTest(&a);
    g_algorithmRuns = 0;
    // The whole output is compared, so a title or summary after the error would fail here.
    EXPECT_EQ(RunTests({L"-x"}), Error(L"flag <-x> is not supported"));
    EXPECT_TRUE(Contains(RunTests({L"--help"}), L"--debug        - debug mode\n"));
    // A pattern that does not compile is reported, not thrown on a thread.
    EXPECT_EQ(RunTests({L"--mask=(("}), Error(L"invalid mask <((>"));
    EXPECT_EQ(g_algorithmRuns, 0);
    EXPECT_EQ(TestList().size(), 1u);
    // No run consumed the item, and the registry is shared by the cases. Without this the next
    // case would meet a pointer to a local that is gone.
    TestList().clear();
}

TEST(TestSystem, ParallelBlocksDoNotInterleave)
{
    // Names are complete before the items take their c_str(), and items are complete before their
    // addresses are registered. Growing either vector later could move its elements and break
    // those pointers.
    std::vector<std::wstring> names;
    for (int i = 0; i < 64; ++i)
        names.push_back(L"T" + std::to_wstring(i));
    std::vector<TEST_ITEM> items;
    for (const std::wstring& name : names)
        items.push_back({name.c_str(), &Passes, &Measures, QV_STATUS_OK, 0});
    for (TEST_ITEM& item : items)
        qvTestSysRegisterTest(&item);

    g_algorithmRuns = 0;
    const std::wstring text = RunTests({L"--threads=4"});
    EXPECT_EQ(g_algorithmRuns, 64);
    EXPECT_TRUE(Contains(text, L"64 of 64 tests passed successfully\n"));
    // Each test's block: its algorithmic title, its lines, its performance
    // title, its lines; the next title belongs to the next test.
    size_t at = 0;
    // Threads finish in no fixed order, so the name is read from each title instead of being
    // expected as T0, T1 and so on.
    for (int block = 0; block < 64; ++block) {
        const size_t title = text.find(L"---=== " + kWhite, at);
        ASSERT_NE(title, std::wstring::npos) << block;
        const size_t nameEnd = text.find(kReset, title);
        // 7 is the length of the title's opening, three dashes, three equal signs and a space. The
        // name lies between the white and the reset sequence.
        const std::wstring name = text.substr(title + 7 + kWhite.size(), nameEnd - title - 7 - kWhite.size());
        const std::wstring expected = L"---=== " + kWhite + name + kReset + L" ===---\na      : passed\nlonger : " +
                                      kYellow + L"skipped" + kReset + L"\nthe test passed ";
        ASSERT_EQ(text.compare(title, expected.size(), expected), 0) << block;
        // Starting one character on skips the title just checked. The next one found must carry
        // the same name, which fails if another test's block cuts in.
        const size_t perf = text.find(L"---=== ", title + 1);
        const std::wstring perfTitle = L"---=== " + kWhite + name + kReset + L" ===---\n\ngroup one\nref  : ";
        ASSERT_EQ(text.compare(perf, perfTitle.size(), perfTitle), 0) << block;
        // Moves past the performance title, so the next search lands on the following test's
        // algorithmic title.
        at = perf + 1;
    }
}

}  // namespace
