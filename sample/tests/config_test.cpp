// config.json: defaults, the path and number rules, generator settings,
// access settings, and what a broken file leaves behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>

#include "Config.h"
#include "qvtest/process.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Runs ReadConfig in a fresh working directory holding `text` as
// config.json (none when text is absent) and keeps what it logged.
struct ConfigRun {
    // The whole run happens in the constructor, so a test only inspects the members afterwards.
    // The working directory belongs to the process, which is why it is changed just for the call
    // and put back before the constructor ends.
    explicit ConfigRun(std::optional<std::string> text) {
        old = fs::current_path();
        fs::current_path(dir.Path());
        // Asked again after the change instead of copied from dir.Path(), because the system
        // reports the resolved name. The expected paths are built from it and would differ if the
        // temporary folder were reached through a symbolic link.
        cwd = fs::current_path();
        if (text) qvtest::WriteFile("config.json", *text);
        // The capture encloses ReadConfig alone, so log holds what that one call wrote to standard
        // output and nothing from the test around it.
        testing::internal::CaptureStdout();
        ReadConfig(video, web, cfg, access);
        log = testing::internal::GetCapturedStdout();
        fs::current_path(old);
    }
    qvtest::TempDir dir;
    fs::path old, cwd;
    fs::path video, web;
    s7000Config cfg;
    sAccessConfig access;
    std::string log;
};

TEST(VigilplayConfig, NoFileKeepsEveryDefaultAndLogsTheParserError) {
    // nullopt means no config.json is written at all, which is not the same as an empty text.
    ConfigRun run(std::nullopt);
    EXPECT_EQ(run.video, run.cwd / "video");
    EXPECT_EQ(run.web, run.cwd / "web");
    EXPECT_EQ(run.cfg.nRegID, 0);
    EXPECT_EQ(run.cfg.nZoneID, 0);
    EXPECT_EQ(run.cfg.nUdpPort4send, 19999);
    EXPECT_EQ(run.cfg.pathGenerator, "");
    EXPECT_FALSE(run.access.bUseAuthorization);
    EXPECT_TRUE(run.access.vUsers.empty());
    EXPECT_NE(run.log.find("Parse JSON config '" + (run.cwd / "config.json").string() + "'"), std::string::npos)
        << run.log;
    // 101 is the id nlohmann::json gives a parse_error for an unexpected token, so a missing file
    // shows up in the log as a parse failure.
    EXPECT_NE(run.log.find("Exception on JSON parse config '" + (run.cwd / "config.json").string() + "' ERROR=101,"),
              std::string::npos)
        << run.log;
}

TEST(VigilplayConfig, MalformedFileLeavesDefaults) {
    // The text breaks off before its closing braces, yet video and port are both readable by then.
    // Neither may be taken over: the settings are applied after the whole text has parsed, or not
    // at all.
    ConfigRun run(std::string(R"({"video": "/m", "DUD7000": {"port": 5)"));
    EXPECT_EQ(run.video, run.cwd / "video");
    EXPECT_EQ(run.cfg.nUdpPort4send, 19999);
    EXPECT_NE(run.log.find("Exception on JSON parse config"), std::string::npos) << run.log;
}

TEST(VigilplayConfig, ByteOrderMarkIsSkipped) {
    // The mark sits in an ordinary literal because a raw string would keep the \x escapes as plain
    // characters.
    ConfigRun run(std::string("\xEF\xBB\xBF") + R"({"video": "/films", "authorization": true})");
    EXPECT_EQ(run.video, "/films");
    EXPECT_TRUE(run.access.bUseAuthorization);
}

TEST(VigilplayConfig, PathRule) {
    struct Case {
        json value;
        const char* expect;  // "@" stands for the working directory
    } cases[] = {
        {"./media", "@/./media"},
        {"media", "media"},
        {".\\media", "@/./media"},     // the backslash turns first, then it joins
        {"./", "./"},                  // too short to join
        {"/srv/movies", "/srv/movies"},
        {"C:\\clips\\x", "C:/clips/x"},
        {5, "@/video"},                // not a string: unchanged
        {nullptr, "@/video"},
    };
    // Each case gets its own directory, so the "@" in its expected path has to be replaced after
    // the run, when cwd is known.
    for (const Case& c : cases) {
        ConfigRun run(json{{"video", c.value}}.dump());
        std::string expect = c.expect;
        // substr(1) drops the "@" but keeps the slash: with a working directory of /tmp/a,
        // "@/./media" becomes "/tmp/a/./media".
        if (expect[0] == '@') expect = run.cwd.string() + expect.substr(1);
        // Compared as strings, since fs::path compares by component and would let a doubled slash
        // pass as a single one.
        EXPECT_EQ(run.video.string(), expect) << c.value.dump();
    }
}

TEST(VigilplayConfig, NumberRule) {
    struct Case {
        json value;
        std::optional<std::int32_t> expect;  // nullopt: counts as absent
    } cases[] = {
        {20000, 20000},
        {"20000", 20000},
        {"abc", 0},                 // strtol of no number
        {"123abc", 123},
        {20000.9, 20000},           // fraction cut off
        {-7.9, -7},
        {-1, -1},
        {true, std::nullopt},
        {json::array(), std::nullopt},
        {2147483647, 2147483647},
        {-2147483648LL, -2147483648LL},
        {2147483648LL, std::nullopt},          // one past int32
        {4294967296ULL, std::nullopt},
        {-2147483649LL, std::nullopt},
        {"99999999999999999999", std::nullopt},  // strtol overflows
        {"-2147483649", std::nullopt},
        {1e300, std::nullopt},
    };
    for (const Case& c : cases) {
        json config{{"n", c.value}};
        // No case expects 4242, so an untouched value can be told from a written one. "abc"
        // returns true and writes 0, while true returns false and leaves 4242.
        std::int32_t value = 4242;
        bool got = ScanNumber(config, "n", &value);
        EXPECT_EQ(got, c.expect.has_value()) << c.value.dump();
        EXPECT_EQ(value, c.expect.value_or(4242)) << c.value.dump();
    }
    std::int32_t value = 1;
    // A missing key and a container that is no object end alike: false, with the caller's value
    // left as it was. Callers can therefore put the default in first.
    EXPECT_FALSE(ScanNumber(json{{"m", 3}}, "n", &value));
    EXPECT_FALSE(ScanNumber(json::array({1}), "n", &value));
    EXPECT_EQ(value, 1);
}

TEST(VigilplayConfig, GeneratorSettings) {
    // An empty path marks the cases where DUD7000 is missing or is no object. Once it is an
    // object, even an empty one, the path falls back to "./Zonecaster" and each unusable number to
    // its own default.
    struct Case {
        const char* file;
        std::int32_t region, zone;
        int port;
        const char* path;  // "@" stands for the working directory
    } cases[] = {
        {R"({"DUD7000": {}})", 0, 0, 19999, "./Zonecaster"},  // relative, not joined
        {R"({"DUD7000": {"region": 5, "zone": "3", "port": "20000", "Zonecaster": "./bin/zc"}})", 5, 3, 20000,
         "@/./bin/zc"},
        {R"({"DUD7000": {"port": true, "Zonecaster": 7}})", 0, 0, 19999, "./Zonecaster"},
        {R"({"DUD7000": {"port": 99999999999}})", 0, 0, 19999, "./Zonecaster"},
        {R"({"DUD7000": {"region": -3, "Zonecaster": "/opt/zc"}})", -3, 0, 19999, "/opt/zc"},
        {R"({"DUD7000": "region 5"})", 0, 0, 19999, ""},  // not an object: nothing changes
        {R"({"video": "x"})", 0, 0, 19999, ""},
    };
    for (const Case& c : cases) {
        ConfigRun run{std::string(c.file)};
        std::string path = c.path;
        // Only a configured "./" path is joined to the working directory. The default
        // "./Zonecaster" is expected literally, without "@".
        if (!path.empty() && path[0] == '@') path = run.cwd.string() + path.substr(1);
        EXPECT_EQ(run.cfg.nRegID, c.region) << c.file;
        EXPECT_EQ(run.cfg.nZoneID, c.zone) << c.file;
        EXPECT_EQ(run.cfg.nUdpPort4send, c.port) << c.file;
        EXPECT_EQ(run.cfg.pathGenerator, path) << c.file;
    }
}

TEST(VigilplayConfig, UsersSkipIncompleteEntriesAndWarnOfPlainPasswordsByLoginOnly) {
    // Three of the twelve entries are complete: the first two and the last. Having "cy" come after
    // the bad ones shows that a skipped entry does not end the scan. Role 18446744073709551615 is
    // there to catch a reader that narrows the number before checking its range.
    ConfigRun run(R"({"authorization": true, "users": [
        {"login": "ann", "paswd": "s3cret-ann", "role": 3},
        {"login": "bob", "paswd": "$6$salt$hash", "role": 1},
        {"login": "nopass", "role": 2},
        {"paswd": "x", "role": 2},
        {"login": "norole", "paswd": "x"},
        {"login": "zero", "paswd": "x", "role": 0},
        {"login": "four", "paswd": "x", "role": 4},
        {"login": "text", "paswd": "x", "role": "2"},
        {"login": "huge", "paswd": "x", "role": 18446744073709551615},
        {"login": 5, "paswd": "x", "role": 2},
        "not an object",
        {"login": "cy", "paswd": "pw-cy", "role": 2}
    ]})");
    EXPECT_TRUE(run.access.bUseAuthorization);
    // This has to be an ASSERT, because the checks below index the vector and would read past its
    // end if fewer users were kept.
    ASSERT_EQ(run.access.vUsers.size(), 3u);
    EXPECT_EQ(run.access.vUsers[0].strLogin, "ann");
    EXPECT_EQ(run.access.vUsers[0].eRole, eRoleAdmin);
    EXPECT_EQ(run.access.vUsers[1].strLogin, "bob");
    EXPECT_EQ(run.access.vUsers[1].eRole, eRoleViewer);
    EXPECT_EQ(run.access.vUsers[2].strLogin, "cy");
    EXPECT_EQ(run.access.vUsers[2].strPaswd, "pw-cy");
    EXPECT_EQ(run.access.vUsers[2].eRole, eRoleUser);

    // The "$6$" prefix is the crypt form of a SHA-512 hash, which is what sets bob's entry apart
    // from the two plain ones.
    EXPECT_NE(run.log.find("'ann' has a plain-text password"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("'cy' has a plain-text password"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("'bob'"), std::string::npos) << "a hashed password is no warning";
    EXPECT_EQ(run.log.find("s3cret-ann"), std::string::npos) << "the password itself is never logged";
    EXPECT_EQ(run.log.find("pw-cy"), std::string::npos);
}

TEST(VigilplayConfig, AccessKeysOfTheWrongTypeAreIgnored) {
    // The users value has every field of a valid entry but is an object, not an array, so it must
    // not be taken as a list of one. The text "true" is likewise not converted to a boolean.
    ConfigRun run(R"({"authorization": "true", "users": {"login": "a", "paswd": "b", "role": 3}})");
    EXPECT_FALSE(run.access.bUseAuthorization);
    EXPECT_TRUE(run.access.vUsers.empty());
}

}  // namespace
