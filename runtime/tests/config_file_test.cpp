// The configuration reader's grammar, lookups and error texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "qv/CQVConfigFile.h"
#include "qvtest/process.h"

namespace {

using qv::CQVConfigFile;

// Feeds texts and files to the configuration reader and checks the sections, lookups, error texts
// and written form that come out. Most cases go through Parse, which drops the result of Load, so
// a test learns of a failure only from ErrorLine or IsGood on the returned object. Tables of cases
// hold the grammar, the errors, the booleans and the trimming. Files in a temporary directory
// cover opening by name and the round trip through Save.
CQVConfigFile Parse(const std::string& text) {
    CQVConfigFile config;
    std::istringstream stream(text);
    config.Load(stream);
    return config;
}

// An empty section stands for the unnamed section that holds the lines before the first header.
// The comment is expected with its '#', and is empty where a comment follows a quoted value or a
// header, since the key's line does not carry those.
struct ValueCase {
    const char* text;
    const char* section;
    const char* key;
    const char* value;
    const char* comment;
};

TEST(CQVConfigFile, ReadsValues) {
    // The first '=' splits the line, so "key = a = b" gives "a = b". Once a value holds a quoted
    // part, only that part counts: "key = x 'y' z" gives "y". The other kind of quote is plain
    // text inside it, as in "it's".
    const ValueCase cases[] = {
        {"key = value", "", "key", "value", ""},
        {"  key =  va lue  ", "", "key", "va lue", ""},
        {"key=\tvalue", "", "key", "\tvalue", ""},  // tabs are ordinary characters
        {"key = 'a # b' # c", "", "key", "a # b", ""},
        {"key = \"a # b\" # c", "", "key", "a # b", ""},
        {"key = x 'y' z", "", "key", "y", ""},
        {"key = \"it's\"", "", "key", "it's", ""},
        {"key = value # note", "", "key", "value", "# note"},
        {"key = value#note", "", "key", "value", "#note"},
        {"key =", "", "key", "", ""},
        {"key = a = b", "", "key", "a = b", ""},
        {"k'ey = v", "", "k'ey", "v", ""},
        {"key = v\r", "", "key", "v", ""},
        {"[ sect ]\nkey = v", "sect", "key", "v", ""},
        {"[sect] # c\nkey = v", "sect", "key", "v", ""},
        {"[a]\nk=1\n[a]\nk=2", "a", "k", "2", ""},
        {"k=1\nk=2", "", "k", "2", ""},
    };
    for (const ValueCase& c : cases) {
        CQVConfigFile config = Parse(c.text);
        // Must stop the test here: a failed load leaves no sections, and front() below needs at
        // least one.
        ASSERT_TRUE(config.ErrorLine().empty()) << c.text << ": " << config.ErrorLine();
        EXPECT_EQ(config.GetStr(c.section, c.key, "<none>"), c.value) << c.text;
        // Falls back to the unnamed section; if no section matches the case, the lookup below
        // finds nothing and fails the test.
        const auto* section = &config.Sections().front();
        for (const auto& s : config.Sections())
            if (s.Name() == c.section) {
                section = &s;
                // The first section of a name has to win. For "[a] k=1 [a] k=2" both lines are in
                // the first [a], so the second one would have no k to find.
                break;
            }
        ASSERT_NE(section->FindValue(c.key), nullptr) << c.text;
        EXPECT_EQ(section->FindValue(c.key)->Comment(), c.comment) << c.text;
    }
}

// The message holds the trimmed line, its number counted from 0 in brackets, and the file name,
// which is empty for a stream.
TEST(CQVConfigFile, ReportsErrorsWithTheLineAndItsNumber) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The raw strings need the x delimiter because the messages contain a bracket followed by a
    // quote, which would end a plain raw string. The byte-order mark row is an ordinary literal,
    // since \xEF would not be an escape in a raw one. A key may not hold '"' or '#', although the
    // value table accepts "k'ey".
    const Case cases[] = {
        {"= value", R"x(Error during processing config file: "Bad value format", Line: "= value(0)", fn: "")x"},
        {"novalue", R"x(Error during processing config file: "Bad value format", Line: "novalue(0)", fn: "")x"},
        {"k\"ey = v", R"x(Error during processing config file: "Bad value format", Line: "k"ey = v(0)", fn: "")x"},
        {"k#ey = v", R"x(Error during processing config file: "Bad value format", Line: "k#ey = v(0)", fn: "")x"},
        {"key = 'open", R"x(Error during processing config file: "Bad value format", Line: "key = 'open(0)", fn: "")x"},
        {"key = x '", R"x(Error during processing config file: "Bad value format", Line: "key = x '(0)", fn: "")x"},
        {"[]", R"x(Error during processing config file: "Empty Section Name", Line: "[](0)", fn: "")x"},
        {"[ ]", R"x(Error during processing config file: "Empty Section Name", Line: "[ ](0)", fn: "")x"},
        {"[sect", R"x(Error during processing config file: "Bad Section Name format", Line: "[sect(0)", fn: "")x"},
        {"[se#ct]", R"x(Error during processing config file: "Bad Section Name format", Line: "[se#ct](0)", fn: "")x"},
        {"[se\"ct]", R"x(Error during processing config file: "Bad Section Name format", Line: "[se"ct](0)", fn: "")x"},
        {"[sect] x", R"x(Error during processing config file: "Bad symbols after Section Name", Line: "[sect] x(0)", fn: "")x"},
        // The text after ']' is judged before the name is found empty.
        {"[] x", R"x(Error during processing config file: "Bad symbols after Section Name", Line: "[] x(0)", fn: "")x"},
        // Trimmed of spaces and carriage returns, counted from 0.
        {"a = 1\n\n  bad  \r\nb = 2", R"x(Error during processing config file: "Bad value format", Line: "bad(2)", fn: "")x"},
        // A byte-order mark makes the first line neither header nor comment.
        {"\xEF\xBB\xBF[sect]", "Error during processing config file: \"Bad value format\", Line: \"\xEF\xBB\xBF[sect](0)\", fn: \"\""},
    };
    for (const Case& c : cases) {
        CQVConfigFile config = Parse(c.text);
        EXPECT_EQ(config.ErrorLine(), c.message) << c.text;
        EXPECT_TRUE(config.Sections().empty()) << c.text;
        EXPECT_FALSE(config.IsGood()) << c.text;
        // One of the texts sets a = 1 before its bad line, and even that value must be gone after
        // the failure.
        EXPECT_EQ(config.GetStr("", "a", "<default>"), "<default>") << c.text;
    }
    EXPECT_EQ(Parse("a = 1\n\n  bad  \r\nb = 2").ErrorLineNumber(), 2);
    // -1 means that no line is at fault.
    EXPECT_EQ(Parse("a = 1").ErrorLineNumber(), -1);
}

TEST(CQVConfigFile, KeepsEveryLineAndRepeatedHeaders) {
    CQVConfigFile config = Parse("# top\n\nx = 1\n[a] # first\nk=1\n[b]\n[a]\nk=2\n# tail");
    ASSERT_TRUE(config.IsGood()) << config.ErrorLine();
    const auto& sections = config.Sections();
    // The unnamed section, [a], [b] and the repeated [a] make four: a repeated header keeps its
    // own record and place.
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections[0].Name(), "");
    // The comment, the blank line and x = 1 are each kept as a line, which lets Save write them
    // back.
    ASSERT_EQ(sections[0].Lines().size(), 3u);
    EXPECT_EQ(sections[0].Lines()[0].Comment(), "# top");
    EXPECT_EQ(sections[0].Lines()[1].ValName(), "");
    EXPECT_EQ(sections[1].Name(), "a");
    EXPECT_EQ(sections[1].Comment(), "# first");
    // Lines under the repeated [a] join the first [a]; its own record stays empty.
    ASSERT_EQ(sections[1].Lines().size(), 3u);
    // The first [a] holds k=1, k=2 and then the comment, in reading order, although [b] stands
    // between them in the text.
    EXPECT_EQ(sections[1].Lines()[2].Comment(), "# tail");
    EXPECT_EQ(sections[3].Name(), "a");
    EXPECT_TRUE(sections[3].Lines().empty());
    EXPECT_EQ(config.GetStr("a", "k", ""), "2");
    EXPECT_EQ(config.GetStr("A", "k", "<none>"), "<none>") << "section names differ by case";
    EXPECT_EQ(config.GetStr("", "X", "<none>"), "<none>") << "keys differ by case";
    EXPECT_EQ(config.GetStr("", "", "<none>"), "<none>") << "blank and comment lines are no keys";
    EXPECT_EQ(config.GetStr("b", "k", "<none>"), "<none>");
}

TEST(CQVConfigFile, ReadsBooleansByTheirFirstCharacter) {
    struct Case {
        const char* value;  // null: the key is missing
        bool def;
        bool expected;
    };
    // "on" and "2" start with no character the reader knows, so the default decides, as it does
    // for an empty or missing value. That is why "on" is tried with both defaults.
    const Case cases[] = {
        {"TRUE", false, true}, {"true", false, true}, {"1", false, true},    {"yes", false, true},
        {"Yes", false, true},  {"y", false, true},    {"FALSE", true, false}, {"no", true, false},
        {"0", true, false},    {"f", true, false},    {"N", true, false},     {"on", false, false},
        {"on", true, true},    {"2", true, true},     {"", true, true},       {nullptr, true, true},
        {nullptr, false, false},
    };
    for (const Case& c : cases) {
        CQVConfigFile config = Parse(c.value ? std::string("b = ") + c.value : "other = 1");
        // A null value is replaced before it is printed, because a null character pointer must not
        // be streamed.
        EXPECT_EQ(config.GetBool("", "b", c.def), c.expected) << (c.value ? c.value : "(missing)") << " def " << c.def;
    }
}

TEST(CQVConfigFile, ReadsNumbersWhole) {
    // A number has to fill the whole value: "12x" is not read as 12, nor "1.5.2" as 1.5. Only one
    // sign is allowed, and the twenty nines do not fit in 64 bits, so these lookups give the
    // default.
    CQVConfigFile config = Parse("i = -42\np = +7\nsigns = +-7\nbad = 12x\nbig = 99999999999999999999\nr = 2.5e3\nrbad = 1.5.2");
    EXPECT_EQ(config.GetInt("", "i", 0), -42);
    EXPECT_EQ(config.GetInt("", "p", 0), 7);
    EXPECT_EQ(config.GetInt("", "bad", -1), -1);
    EXPECT_EQ(config.GetInt("", "signs", -1), -1);
    EXPECT_EQ(config.GetInt("", "big", -1), -1);
    EXPECT_EQ(config.GetInt("", "missing", 5), 5);
    EXPECT_DOUBLE_EQ(config.GetReal("", "r", 0), 2500.0);
    EXPECT_DOUBLE_EQ(config.GetReal("", "rbad", -1), -1.0);
}

TEST(CQVConfigFile, FilesByName) {
    qvtest::TempDir dir;
    std::string missing = dir.Path() + "/missing.conf";
    CQVConfigFile config(missing);
    // A file that does not open has a message of its own form, without a line, and the line number
    // stays -1.
    EXPECT_EQ(config.ErrorLine(), "Can not open config file: " + missing);
    EXPECT_EQ(config.ErrorLineNumber(), -1);
    EXPECT_EQ(config.GetStr("", "k", "def"), "def");

    std::string bad = dir.Path() + "/bad.conf";
    qvtest::WriteFile(bad, "k = 1\r\n[s]\r\n[s\r\n");
    // The same object is loaded again, so this error has to replace the one from the missing file.
    config.Load(bad);
    EXPECT_EQ(config.ErrorLine(),
              "Error during processing config file: \"Bad Section Name format\", Line: \"[s(2)\", fn: \"" + bad + "\"");
    EXPECT_TRUE(config.Sections().empty()) << "sections read before the error are dropped too";

    std::string good = dir.Path() + "/good.conf";
    qvtest::WriteFile(good, "k = 1\r\n[s]\r\nq = 'two'");  // no newline at the end
    // A good load after a failed one must clear the error, or IsGood would stay false.
    config.Load(good);
    EXPECT_TRUE(config.IsGood());
    EXPECT_EQ(config.GetStr("", "k", ""), "1");
    EXPECT_EQ(config.GetStr("s", "q", ""), "two");
}

TEST(CQVConfigFile, SaveWritesWhatLoadReadsBack) {
    // Each value needs a different written form: " padded " would lose its spaces without quotes,
    // a#b would be cut at the '#', and it's needs double quotes. The repeated [s] puts k2 into the
    // first [s] and leaves an empty section to be written as well.
    const std::string text =
        "# head\n\nplain = value # c\nquoted = \" padded \"\nhash = 'a#b'\n[s] # sc\nk = \"it's\"\n[s]\nk2 =\n";
    CQVConfigFile config = Parse(text);
    ASSERT_TRUE(config.IsGood()) << config.ErrorLine();
    qvtest::TempDir dir;
    std::string file = dir.Path() + "/saved.conf";
    ASSERT_TRUE(config.Save(file));
    CQVConfigFile again(file);
    ASSERT_TRUE(again.IsGood()) << again.ErrorLine();
    ASSERT_EQ(again.Sections().size(), config.Sections().size());
    for (std::size_t i = 0; i < config.Sections().size(); ++i) {
        const auto& a = config.Sections()[i];
        const auto& b = again.Sections()[i];
        EXPECT_EQ(a.Name(), b.Name());
        EXPECT_EQ(a.Comment(), b.Comment());
        // The sizes have to match before the loop indexes both line lists with the same j.
        ASSERT_EQ(a.Lines().size(), b.Lines().size()) << "section " << i;
        for (std::size_t j = 0; j < a.Lines().size(); ++j) {
            EXPECT_EQ(a.Lines()[j].ValName(), b.Lines()[j].ValName());
            EXPECT_EQ(a.Lines()[j].Value(), b.Lines()[j].Value());
            EXPECT_EQ(a.Lines()[j].Comment(), b.Lines()[j].Comment());
        }
    }

    // A value with both quote kinds has no written form: nothing is written.
    struct Adder : CQVConfigFile {
        using CQVConfigFile::AddLine;
    };
    // Adder makes AddLine callable here, so the value gets in without passing through the reader's
    // grammar.
    Adder adder;
    adder.AddLine("", "k", "both ' and \"", "");
    std::string refused = dir.Path() + "/refused.conf";
    EXPECT_FALSE(adder.Save(refused));
    // Save has to refuse before it creates the file; an empty or partly written one would fail
    // here.
    EXPECT_FALSE(std::filesystem::exists(refused));
}

TEST(Trim, RemovesOnlyTheGivenSet) {
    struct Case {
        const char* in;
        const char* set;
        const char* left;
        const char* right;
        const char* both;
    };
    // The set is a list of single characters, not a word: "xyx" with the set "xy" is trimmed away
    // whole. A character outside the set stops the trimming, so "\ta\t" keeps its tabs.
    const Case cases[] = {
        {"  a b  ", " ", "a b  ", "  a b", "a b"},
        {"\r a \r", " \r", "a \r", "\r a", "a"},
        {"\ta\t", " ", "\ta\t", "\ta\t", "\ta\t"},
        {"    ", " ", "", "", ""},
        {"", " ", "", "", ""},
        {"xyx", "xy", "", "", ""},
    };
    for (const Case& c : cases) {
        // The functions change their argument in place, so each gets its own copy.
        std::string l = c.in, r = c.in, b = c.in;
        qv::TrimLeft(l, c.set);
        qv::TrimRight(r, c.set);
        qv::Trim(b, c.set);
        EXPECT_EQ(l, c.left) << '"' << c.in << '"';
        EXPECT_EQ(r, c.right) << '"' << c.in << '"';
        EXPECT_EQ(b, c.both) << '"' << c.in << '"';
    }
    // Without a set only spaces go: the outer spaces are removed, and the tabs then stop the
    // trimming.
    std::string spaces = " \t x \t ";
    qv::Trim(spaces);
    EXPECT_EQ(spaces, "\t x \t");
    std::u16string wide = u"  w  ";
    qv::Trim(wide);
    EXPECT_EQ(wide, u"w");
}

}  // namespace
