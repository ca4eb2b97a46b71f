// The program shell: option words, typed values, the start/stop paths and exit codes.
#include "util/Shell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "capture.h"
#include "util/Log.h"
#include "util/Panic.h"

namespace {

using namespace std::chrono_literals;

// A tool whose start-up and end are scripted by the test.
class Scripted : public util::Shell {
public:
    // What a scripted Run or Wait does: return the value, throw a Panic, or block until a break
    // arrives and then return true.
    enum class Step { True, False, Throw, WaitBreak };

    Step run = Step::True;
    Step wait = Step::True;
    // Run takes exactly these, so an option word that matches none of them stays in options and
    // counts as unrecognized.
    std::vector<std::string> taken;  // option names Run asks for, as text
    int waits = 0;
    int breaks = 0;

    using Shell::options;
    using Shell::params;
    using Shell::report_exceptions;

protected:
    // Only the side effect of Option matters here: it removes the matching word from options. The
    // value and the result are dropped.
    bool Run() override {
        for (const auto& name : taken) {
            std::string value;
            Option(name.c_str(), value);
        }
        return Do(run, "run failed");
    }
    // Counts before acting, so a Wait that throws is counted too.
    bool Wait() override {
        ++waits;
        return Do(wait, "wait failed");
    }
    void OnBreak() override { ++breaks; }

private:
    bool Do(Step step, const char* text) {
        switch (step) {
        case Step::True: return true;
        case Step::False: return false;
        case Step::Throw: throw util::Panic(text);
        case Step::WaitBreak: WaitBreak(); return true;
        }
        // Reached by no named step; it gives the function a result on every path.
        return false;
    }
};

using Words = std::vector<std::string>;

// A word that starts with '-' is an option and any other word is a parameter, the empty one
// included. The program name in argv[0] is skipped, so 7 arguments give 6 words.
TEST(ShellSetup, SplitsOptionAndParameterWords) {
    Scripted t;
    const char* argv[] = {"tool", "-a=1", "-b", "x", "-c", "y", ""};
    t.Setup(7, argv);
    EXPECT_EQ(t.options, (Words{"-a=1", "-b", "-c"}));
    EXPECT_EQ(t.params, (Words{"x", "y", ""}));

    std::string value = "default";
    // A successful Option removes its word, which is how CheckOptions can later tell what nobody
    // asked for.
    EXPECT_TRUE(t.Option("-a=", value));
    EXPECT_EQ(value, "1");
    EXPECT_EQ(t.options, (Words{"-b", "-c"}));

    // Setup appends; a single word is taken whole, blanks and all.
    t.Setup("-d e f");
    t.Setup(Words{"p", "-q"});
    t.Setup({"-r", "s"});
    EXPECT_EQ(t.options, (Words{"-b", "-c", "-d e f", "-q", "-r"}));
    EXPECT_EQ(t.params, (Words{"x", "y", "", "p", "s"}));

    Scripted none;
    // A count of 1 holds only the program name and 0 not even that. Both must add nothing,
    // although argv has more entries.
    none.Setup(1, argv);
    none.Setup(0, argv);
    EXPECT_TRUE(none.options.empty());
    EXPECT_TRUE(none.params.empty());
}

// The name is matched as a prefix, then one '=' is dropped from the rest if there is one. For
// "-k==5" the name "-k" leaves "==5" and yields "=5", while "-k=" leaves "=5" and yields "5".
TEST(ShellOption, TextValuesByPrefix) {
    struct Case {
        const char* word;
        const char* name;
        bool found;
        const char* value;  // what the variable holds afterwards
    };
    const Case cases[] = {
        {"-k=5", "-k", true, "5"},
        {"-k==5", "-k", true, "=5"},
        {"-k", "-k", true, ""},
        {"-k==5", "-k=", true, "5"},     // a name ending in '=' skips one more
        {"-k===5", "-k=", true, "=5"},
        {"-lx", "-l", true, "x"},        // prefix match...
        {"-level=2", "-l", true, "evel=2"},
        {"-out=", "-out=", true, ""},
        {"-K=5", "-k", false, "default"},  // ...of exact case
        {"-", "-k", false, "default"},     // shorter than the name
        {"-x=1", "-k", false, "default"},
    };
    for (const auto& c : cases) {
        Scripted t;
        t.Setup(std::string_view(c.word));
        std::string value = "default";
        EXPECT_EQ(t.Option(c.name, value), c.found) << c.word << " / " << c.name;
        EXPECT_EQ(value, c.value) << c.word << " / " << c.name;
        // The word is gone exactly when it matched; a word that did not match must stay for a
        // later Option or CheckOptions.
        EXPECT_EQ(t.options.empty(), c.found) << c.word;
    }
}

// Each call takes the first matching word, so repeated calls walk through the repeats in command
// line order. The form without a variable compares the whole word, so "-v" passes over "-verbose",
// which the prefix rule would have taken.
TEST(ShellOption, RepeatedOptionsComeInOrderAndFlagsMatchExactly) {
    Scripted t;
    t.Setup({"-v", "-n=1", "-verbose", "-n=2", "-v"});
    std::string a, b, c = "kept";
    EXPECT_TRUE(t.Option("-n=", a));
    EXPECT_TRUE(t.Option("-n=", b));
    // Both "-n=" words are used up, so this finds nothing and c keeps its old text.
    EXPECT_FALSE(t.Option("-n=", c));
    EXPECT_EQ(a, "1");
    EXPECT_EQ(b, "2");
    EXPECT_EQ(c, "kept");
    EXPECT_TRUE(t.Option("-v"));
    EXPECT_EQ(t.options, (Words{"-verbose", "-v"}));
    EXPECT_TRUE(t.Option("-v"));
    EXPECT_FALSE(t.Option("-v"));
    EXPECT_EQ(t.options, (Words{"-verbose"}));
}

// What a typed option does with one value text: the number it stores and
// what it throws.
enum class Throws { Nothing, Invalid, Range, Panic };

// Feeds one text through Option and checks the exception and the variable together. Start is the
// value before the call and stored the one after it, which tells a failure that leaves the
// variable alone from one that has already written it. An exception of a type not caught here
// fails the test.
template <typename T>
void ExpectTyped(const std::string& text, T start, T stored, Throws throws, const std::string& what) {
    Scripted t;
    t.Setup("-v=" + text);
    T value = start;
    try {
        EXPECT_TRUE(t.Option("-v=", value)) << text;
        // Reaching this line means that nothing was thrown.
        EXPECT_EQ(throws, Throws::Nothing) << text;
    } catch (const util::Panic& e) {
        EXPECT_EQ(throws, Throws::Panic) << text;
        EXPECT_EQ(e.what(), what) << text;
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(throws, Throws::Invalid) << text;
        EXPECT_EQ(e.what(), what) << text;
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(throws, Throws::Range) << text;
        EXPECT_EQ(e.what(), what) << text;
    }
    EXPECT_EQ(value, stored) << text;
    // The word is removed before conversion, so a caller that catches the exception does not see
    // the same word again as unrecognized.
    EXPECT_TRUE(t.options.empty()) << "the word goes whether or not it converts: " << text;
}

// Blanks in front and a sign are accepted, but text after the number is not. In that case the
// number is stored first and the Panic follows: "12abc" leaves 12 behind.
TEST(ShellOption, IntValues) {
    const std::string bad = "invalid option value (int expected): ";
    ExpectTyped<int>("42", 0, 42, Throws::Nothing, "");
    ExpectTyped<int>("  -17", 0, -17, Throws::Nothing, "");
    ExpectTyped<int>("+5", 0, 5, Throws::Nothing, "");
    ExpectTyped<int>("2147483647", 0, 2147483647, Throws::Nothing, "");
    // Written as a difference because 2147483648 does not fit an int, so its negation would not be
    // an int constant.
    ExpectTyped<int>("-2147483648", 0, -2147483647 - 1, Throws::Nothing, "");
    ExpectTyped<int>("12abc", 0, 12, Throws::Panic, bad + "12abc");  // stored, then refused
    ExpectTyped<int>("7 ", 0, 7, Throws::Panic, bad + "7 ");
    // The conversion is decimal: it reads the 0, stops at 'x' and refuses the rest.
    ExpectTyped<int>("0x10", 0, 0, Throws::Panic, bad + "0x10");
    // When no number can be read or it does not fit, stoi throws before the assignment. The start
    // value 9 makes visible that nothing was written.
    ExpectTyped<int>("abc", 9, 9, Throws::Invalid, "stoi");
    ExpectTyped<int>("", 9, 9, Throws::Invalid, "stoi");
    ExpectTyped<int>("2147483648", 9, 9, Throws::Range, "stoi");
    ExpectTyped<int>("-99999999999", 9, 9, Throws::Range, "stoi");
}

TEST(ShellOption, DoubleValues) {
    const std::string bad = "invalid option value (double expected): ";
    ExpectTyped<double>("2.5", 0, 2.5, Throws::Nothing, "");
    ExpectTyped<double>(" -1e3", 0, -1000.0, Throws::Nothing, "");
    // Hexadecimal floating point is valid input here: 1 times 2 to the power 4 is 16.
    ExpectTyped<double>("0x1p4", 0, 16.0, Throws::Nothing, "");
    ExpectTyped<double>("inf", 0, HUGE_VAL, Throws::Nothing, "");
    ExpectTyped<double>("1.5s", 0, 1.5, Throws::Panic, bad + "1.5s");
    ExpectTyped<double>("x", 3, 3, Throws::Invalid, "stod");
    // Beyond the largest double, about 1.8e308, so stod throws and the 3 stays.
    ExpectTyped<double>("1e999", 3, 3, Throws::Range, "stod");
}

TEST(ShellOption, BoolValues) {
    const std::string bad = "invalid option value (true/false or yes/no expected): ";
    ExpectTyped<bool>("true", false, true, Throws::Nothing, "");
    ExpectTyped<bool>("yes", false, true, Throws::Nothing, "");
    ExpectTyped<bool>("false", true, false, Throws::Nothing, "");
    ExpectTyped<bool>("no", true, false, Throws::Nothing, "");
    ExpectTyped<bool>("Yes", true, true, Throws::Panic, bad + "Yes");  // case matters
    ExpectTyped<bool>("1", false, false, Throws::Panic, bad + "1");
    // An empty value is an error and does not mean true, so the message ends right after the
    // colon.
    ExpectTyped<bool>("", false, false, Throws::Panic, bad);

    Scripted absent;
    bool value = true;
    // An absent option returns false without touching the variable, which lets callers preset
    // their defaults.
    EXPECT_FALSE(absent.Option("-v=", value));
    EXPECT_TRUE(value);
}

// Each remaining option word gets its own line on standard output, in order. Parameters such as
// "param" are not checked.
TEST(ShellOption, CheckOptionsReportsEveryLeftWord) {
    Scripted t;
    t.Setup({"-x", "param", "-y=2"});
    tstest::CaptureStdout capture;
    EXPECT_FALSE(t.CheckOptions());
    EXPECT_EQ(capture.Take(), "unrecognized option <-x>\nunrecognized option <-y=2>\n");

    Scripted clean;
    clean.Setup({"param"});
    tstest::CaptureStdout quiet;
    EXPECT_TRUE(clean.CheckOptions());
    EXPECT_EQ(quiet.Take(), "");
}

// ---- Start, Stop and the exit code.

using Step = Scripted::Step;

// One way through Main with everything it leaves behind. The codes in the table are 0 for a clean
// run, 1 when Wait returns false, 2 when the start-up fails and 99 when Wait throws. A failed
// start-up keeps its 2 even if Wait then returns true.
struct PathCase {
    const char* name;
    Step run;
    Step wait;
    Words words;           // option words on the command line
    Words taken;           // option names Run takes
    int code;
    const char* out;       // standard output, exactly
    int waits;
    bool broken;           // the start-up failure broke the work off
};

// When Run returns false, Wait is not called and the unused "-left" is not reported. When Run
// throws or leaves an option over, the work is broken off and Wait still runs once.
const PathCase kPaths[] = {
    {"clean", Step::True, Step::True, {"-a=1"}, {"-a="}, 0, "", 1, false},
    {"wait false", Step::True, Step::False, {}, {}, 1, "", 1, false},
    {"run false", Step::False, Step::True, {"-left"}, {}, 2,
     "Shell: initialization failed (see syslog)\n", 0, false},
    // A failed start-up is not a success, though Wait runs to clean up.
    {"run throws", Step::Throw, Step::True, {}, {}, 2, "Shell: fatal error: run failed\n", 1, true},
    {"left-over option", Step::True, Step::True, {"-a=1", "-zz"}, {"-a="}, 2,
     "unrecognized option <-zz>\n", 1, true},
    {"wait throws", Step::True, Step::Throw, {}, {}, 99, "Shell: fatal error: wait failed\n", 1, false},
    // Without the break a tool that waits for one would never end here.
    {"left-over option, waiting tool", Step::True, Step::WaitBreak, {"-zz"}, {}, 2,
     "unrecognized option <-zz>\n", 1, true},
};

TEST(ShellMain, ExitCodeOfEachPath) {
    for (const auto& c : kPaths) {
        Scripted t;
        // Keeps the exception out of the log, so the cases that throw are judged by standard
        // output alone.
        t.report_exceptions = false;
        t.run = c.run;
        t.wait = c.wait;
        t.taken = c.taken;
        t.Setup(c.words);
        tstest::CaptureStdout capture;
        int code = t.Main();
        EXPECT_EQ(capture.Take(), c.out) << c.name;
        EXPECT_EQ(code, c.code) << c.name;
        // Main returns the same code that ExitCode gives afterwards.
        EXPECT_EQ(t.ExitCode(), c.code) << c.name;
        EXPECT_EQ(t.waits, c.waits) << c.name;
        EXPECT_EQ(t.Broken(), c.broken) << c.name;
        // OnBreak runs once for a start-up that is broken off and not at all otherwise, including
        // a Run that merely returned false.
        EXPECT_EQ(t.breaks, c.broken ? 1 : 0) << c.name;
        // Both lists are empty after Main on every path, even where words were refused.
        EXPECT_TRUE(t.options.empty() && t.params.empty()) << c.name;
    }
}

// Start and Stop are the two halves that a caller can run separately. Start tells by its result
// whether the code is still 0.
TEST(ShellMain, StartReportsSuccessOnlyForCodeZero) {
    Scripted ok;
    tstest::CaptureStdout capture;
    EXPECT_TRUE(ok.Start());
    EXPECT_EQ(ok.ExitCode(), 0);
    ok.Stop();

    Scripted left;
    left.Setup("-x");
    EXPECT_FALSE(left.Start());
    left.Stop();
    // Read after Stop: the successful Wait must not turn the start-up's 2 back into 0.
    EXPECT_EQ(left.ExitCode(), 2);
    capture.Take();
}

TEST(ShellMain, ExceptionsReachTheLogWhenAsked) {
    tstest::MemFile file;
    util::Log::open(file.Path());
    util::Log::maxrate() = 0;  // earlier cases of this process may have used up the second
    std::vector<std::string> heard;
    // The listener gets a pointer and a length, so the string is built from both and does not rely
    // on a terminating zero.
    util::Log::listen([&](const char* p, std::uint32_t n) { heard.emplace_back(p, n); });
    // Both settings end with code 99, but only the second run may reach the log. The single line
    // expected below therefore comes from it.
    for (bool report : {false, true}) {
        Scripted t;
        t.report_exceptions = report;
        t.wait = Step::Throw;
        tstest::CaptureStdout capture;
        EXPECT_EQ(t.Main(), 99);
        capture.Take();
    }
    // Moves the log off the temporary file before that file goes away, and sets a rate limit again
    // for the tests that follow.
    util::Log::open("/dev/null");
    util::Log::maxrate() = 10;
    // An ASSERT, because the next check reads heard[0].
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NE(heard[0].find("]1 Exception: wait failed"), std::string::npos) << heard[0];
}

// ---- Breaks reach the tool: each in a fresh process, since the third
// SIGINT of a process aborts it.

class ShellBreak : public ::testing::Test {
protected:
    // The threadsafe style starts the test program anew for each death test, so the child has
    // neither the parent's threads nor its count of SIGINTs.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Sends SIGINT to the whole process from another thread, as a user or a
// parent process would.
void InterruptSoon(std::chrono::milliseconds delay) {
    // The delay is copied because the function returns before the thread has finished. The thread
    // is detached since the scenarios leave through _Exit and nobody could join it.
    std::thread([delay] {
        std::this_thread::sleep_for(delay);
        kill(getpid(), SIGINT);
    }).detach();
}

// A break during Wait is a normal end: the code stays 0 and OnBreak is called once.
TEST_F(ShellBreak, SigintEndsAToolThatWaitsForIt) {
    auto scenario = [] {
        Scripted t;
        t.wait = Step::WaitBreak;
        InterruptSoon(50ms);
        int code = t.Main();
        std::fprintf(stderr, "code %d breaks %d waits %d\n", code, t.breaks, t.waits);
        // _Exit ends the child without running destructors or static cleanup, so only the scenario
        // decides the result.
        std::_Exit(code == 0 && t.breaks == 1 && t.waits == 1 ? 0 : 1);
    };
    EXPECT_EXIT(scenario(), ::testing::ExitedWithCode(0), "code 0 breaks 1 waits 1");
}

TEST_F(ShellBreak, SigintDuringRunReachesOnBreak) {
    class SlowStart : public Scripted {
        bool Run() override {
            // Sent from inside Run, so the signal cannot arrive before the start-up is under way.
            // Should it come before WaitFor begins, WaitFor still returns false at once.
            InterruptSoon(10ms);
            return WaitFor(cv, [] { return false; });  // ends only by the break
        }
        std::condition_variable cv;
    };
    auto scenario = [] {
        SlowStart t;
        // Keeps the "initialization failed" line off standard output; the text to be matched goes
        // to standard error.
        tstest::CaptureStdout capture;
        int code = t.Main();
        capture.Take();
        std::fprintf(stderr, "code %d breaks %d\n", code, t.breaks);
        std::_Exit(0);
    };
    // Run returned false (WaitFor saw the break): code 2, and OnBreak ran.
    EXPECT_EXIT(scenario(), ::testing::ExitedWithCode(0), "code 2 breaks 1");
}

TEST_F(ShellBreak, WaitForSeesAnUnnotifiedPredicateAndReturnsAtOnceAfterABreak) {
    auto scenario = [] {
        Scripted t;
        std::condition_variable cv;
        std::atomic<bool> flag{false};
        std::thread([&] {
            std::this_thread::sleep_for(30ms);
            flag = true;  // nobody notifies cv
        }).detach();
        auto t0 = std::chrono::steady_clock::now();
        // Nobody notifies cv, so WaitFor has to look at the predicate again by itself. The flag is
        // set after 30 ms and the limit of 2 s leaves room for a slow machine.
        bool first = t.WaitFor(cv, [&] { return flag.load(); });
        auto waited = std::chrono::steady_clock::now() - t0;

        t.Start();
        kill(getpid(), SIGINT);
        // Waits until the break has been registered; without this the next call could run before
        // the signal was handled.
        t.WaitBreak();
        bool after = t.WaitFor(cv, [] { return false; });
        // After a break WaitFor returns false even if the predicate already holds, so callers must
        // not read false as "condition not met".
        bool again = t.WaitFor(cv, [] { return true; });
        t.Stop();
        std::fprintf(stderr, "first %d after %d again %d\n", first, after, again);
        std::_Exit(first && !after && !again && waited < 2s ? 0 : 1);
    };
    EXPECT_EXIT(scenario(), ::testing::ExitedWithCode(0), "first 1 after 0 again 0");
}

TEST_F(ShellBreak, ADestroyedToolIsNoLongerCalled) {
    auto scenario = [] {
        {
            // Start makes the tool receive breaks, and leaving the block must undo that, or the
            // signal would call into a destroyed object.
            Scripted t;
            t.Start();
        }  // destroyed without Stop
        kill(getpid(), SIGINT);  // no callback left: the default action
        // Gives the signal time to arrive. If the process survives it, the exit with 0 fails the
        // test.
        std::this_thread::sleep_for(5s);
        std::_Exit(0);
    };
    EXPECT_EXIT(scenario(), ::testing::KilledBySignal(SIGINT), "");
}

}  // namespace
