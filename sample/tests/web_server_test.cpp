// The HTTP control server against a recording stand-in for its owner:
// routes, roles, login, replies and their headers, the page, bad requests.
#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <regex>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "HttpClient.h"
#include "QVWebServer.h"
#include "qvtest/process.h"

using nlohmann::json;
using vptest::Get;
using vptest::HttpReply;
using vptest::Request;

namespace {

// Stands in for the owner: a callback records its name and arguments, then answers from the public
// fields. The server calls it while the test thread waits for replies, so guard protects the list
// of calls. The answer fields have no lock, and the tests change them only before or between
// requests.
class FakeOwner : public IQVRemoteControlCallback {
public:
    EUserRole checkUser(const std::string& login, const std::string& paswd) override {
        // Recorded before the lookup, so a failed login leaves an entry as well. A match needs the
        // login and the password from the same row.
        Note("checkUser " + login + " " + paswd);
        for (const auto& [l, p, r] : users)
            if (l == login && p == paswd) return r;
        return eRoleNone;
    }
    std::vector<sMixerInfo> getMixers() override {
        Note("getMixers");
        return mixers;
    }
    bool onCreateMixer(int index) override { return Note("onCreateMixer " + std::to_string(index)); }
    std::vector<sLiveInfo> getLives() override {
        Note("getLives");
        return lives;
    }
    std::vector<sFileInfo> getFiles() override {
        Note("getFiles");
        // The call is on record before the throw, and the exception passes straight into the
        // server's handler.
        if (throwOnFiles) throw std::runtime_error("disk on fire");
        return files;
    }
    EMixerState onGetState() override {
        Note("onGetState");
        return state;
    }
    bool onShowBlack() override { return Note("onShowBlack"); }
    bool onShowLive(int index) override { return Note("onShowLive " + std::to_string(index)); }
    bool onPlayFile(const char* name) override { return Note(std::string("onPlayFile ") + name); }
    std::string getMessage() override {
        Note("getMessage");
        return message;
    }
    void resetMessage() override { Note("resetMessage"); }

    std::vector<std::string> Calls() {
        std::lock_guard<std::mutex> lock(guard);
        // Takes the list and empties it under one lock, so a call arriving meanwhile lands either
        // in this result or in the next. Each check therefore sees only what came since the
        // previous one.
        return std::exchange(calls, {});
    }

    std::vector<std::tuple<std::string, std::string, EUserRole>> users;
    std::vector<sMixerInfo> mixers;
    std::vector<sLiveInfo> lives;
    std::vector<sFileInfo> files;
    EMixerState state = eMixerNone;
    std::string message;
    bool commandsSucceed = true;
    bool throwOnFiles = false;

private:
    // Returns commandsSucceed so that a command callback can record and answer in one expression;
    // the query callbacks ignore the result.
    bool Note(std::string call) {
        std::lock_guard<std::mutex> lock(guard);
        calls.push_back(std::move(call));
        return commandsSucceed;
    }
    std::mutex guard;
    std::vector<std::string> calls;
};

class VigilplayWebServer : public testing::Test {
protected:
    void Start(bool authorization) {
        server = std::make_unique<QVWebServer>("/srv/web");
        ASSERT_TRUE(server->init(&owner, authorization));
        // Capturing begins before start(), so lines printed while starting are kept. The flag is
        // set before the assertion on start(), so TearDown ends the capture even when starting
        // fails.
        testing::internal::CaptureStdout();
        capturing = true;
        ASSERT_TRUE(server->start());
    }
    void TearDown() override {
        // Stops the server before the capture is read, so its last lines are included. The pointer
        // is still null if the test never called Start.
        if (server) server->stop();
        if (capturing) log += testing::internal::GetCapturedStdout();
        // Failure texts went into the capture too; show them.
        if (HasFailure()) std::printf("%s", log.c_str());
    }
    std::string Log() {
        // The capture can only be read once; keep what it held and go on.
        log += testing::internal::GetCapturedStdout();
        // Opens a new capture at once: later output is kept, and TearDown still finds one to end.
        testing::internal::CaptureStdout();
        return log;
    }
    // Logs in over HTTP and returns the token. The status check does not end the test, but a reply
    // without JSON makes json::parse throw, which does. Each login also leaves a checkUser entry
    // with the owner, so tests that count calls must clear it first.
    std::string Login(const std::string& login, const std::string& paswd) {
        HttpReply r = Request("POST", "/auth", "", json{{"login", login}, {"paswd", paswd}}.dump());
        EXPECT_EQ(r.status, 200) << login;
        return json::parse(r.body).at("token").get<std::string>();
    }

    // Declared before server and so destroyed after it: the server holds a pointer to the owner,
    // which must outlive it.
    FakeOwner owner;
    std::unique_ptr<QVWebServer> server;
    std::string log;
    bool capturing = false;
};

TEST_F(VigilplayWebServer, RoutesReachTheOwnerWithTheirArguments) {
    // Numbers in targets count from 1 and reach the owner counting from 0. Leading digits are
    // enough, so /mixer/3x is read as 3 and arrives as index 2. /live/0 arrives as -1, which
    // leaves the range check to the owner.
    Start(false);
    struct Case {
        const char* target;
        int status;
        std::vector<std::string> calls;
    } cases[] = {
        {"/mixer/1", 200, {"onCreateMixer 0"}},
        {"/mixer/3x", 200, {"onCreateMixer 2"}},
        {"/mixer/abc", 404, {}},
        {"/mixer/", 404, {}},
        {"/mixer/2147483648", 404, {}},       // out of int range
        {"/mixer/-2147483648", 404, {}},      // minus one would overflow
        {"/black", 200, {"onShowBlack"}},
        {"/blackout", 200, {"onShowBlack"}},  // routes are prefixes
        {"/live/1", 200, {"onShowLive 0"}},
        {"/live/0", 200, {"onShowLive -1"}},
        {"/live/", 404, {}},
        {"/live", 404, {}},
        {"/play/clip.vmov", 200, {"onPlayFile clip.vmov"}},
        {"/play/My%20Movie.mp4", 200, {"onPlayFile My Movie.mp4"}},
        {"/play/a+b", 200, {"onPlayFile a+b"}},        // a plus is no blank in a path
        {"/play/..%2Fetc%2Fpasswd", 200, {"onPlayFile ../etc/passwd"}},  // the owner judges names
        {"/play/x.vmov?start=5", 200, {"onPlayFile x.vmov"}},  // the query is not the name
        {"/play", 200, {"onPlayFile "}},
        {"/playx", 200, {"onPlayFile x"}},
        {"/play/a%00b", 500, {}},             // a NUL never reaches the owner
        {"/state?x=/black", 200, {"onGetState"}},
        {"/statex", 200, {"onGetState"}},
        {"/lives", 200, {"getLives"}},
        {"/files", 200, {"getFiles"}},
        {"/mixers", 200, {"getMixers"}},
        {"/get_warning", 200, {"getMessage"}},
        {"/nothing-here", 404, {}},
    };
    for (const Case& c : cases) {
        HttpReply r = Get(c.target);
        EXPECT_EQ(r.status, c.status) << c.target;
        // Reading the calls also clears them, so each row starts from an empty list. For the 404
        // and 500 rows the empty list shows that the request was turned down before any callback
        // ran.
        EXPECT_EQ(owner.Calls(), c.calls) << c.target;
    }
    std::string log = Log();
    // The log keeps the target as it was sent, with %20, although the owner received the decoded
    // name with a blank.
    EXPECT_NE(log.find("GET request '/play/My%20Movie.mp4'"), std::string::npos) << log;
    // The search text is a prefix, so it also covers /statex and /state?x=/black from the table.
    EXPECT_EQ(log.find("GET request '/state"), std::string::npos) << "state polls are not logged";
}

TEST_F(VigilplayWebServer, CommandRepliesCarryNoBody) {
    Start(false);
    HttpReply ok = Get("/black");
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.reason, "OK");
    EXPECT_EQ(ok.body, "");
    // From here on the callbacks return false. The targets below cover the four commands, and each
    // must turn that into a 500 with its own reason phrase.
    owner.commandsSucceed = false;
    for (const char* target : {"/black", "/mixer/1", "/live/2", "/play/x"}) {
        HttpReply r = Get(target);
        EXPECT_EQ(r.status, 500) << target;
        EXPECT_EQ(r.reason, "Can't execute the request") << target;
        EXPECT_EQ(r.body, "") << target;
        EXPECT_FALSE(r.Has("Access-Control-Allow-Origin")) << target;
    }
}

TEST_F(VigilplayWebServer, JsonRepliesAreCompactSortedAndCarryTheirHeaders) {
    // The mixers carry no number of their own; the reply counts them from 1 in list order. The
    // frame rate is sent as text with six decimals, so 59.94 becomes "59.940000", and the field
    // order as a number, here 1 and -1.
    owner.mixers = {{"Engine A", 1920, 1080, 25.0, eUpperFieldFirst}, {"B", 1280, 720, 59.94, eProgressive}};
    owner.lives = {{1, "SDI 1"}, {2, "SDI \"2\""}};
    // The third member of a file entry does not appear in the reply, which holds only name and
    // number.
    owner.files = {{1, "a.vmov", "00:00:01.000"}, {2, "b c.vmov", "00:00:01.000"}};
    owner.message = "line 1\r\nline 2";
    // The state travels as the bare decimal value of the enum, here 11, and as plain text instead
    // of JSON.
    owner.state = eMixerShowLive1;
    Start(false);
    struct Case {
        const char* target;
        const char* body;
        const char* type;
    } cases[] = {
        {"/mixers",
         R"([{"dx":1920,"dy":1080,"field_order":1,"fps":"25.000000","name":"Engine A","number":1},)"
         R"({"dx":1280,"dy":720,"field_order":-1,"fps":"59.940000","name":"B","number":2}])",
         "application/json"},
        {"/lives", R"([{"name":"SDI 1","number":1},{"name":"SDI \"2\"","number":2}])", "application/json"},
        {"/files", R"([{"name":"a.vmov","number":1},{"name":"b c.vmov","number":2}])", "application/json"},
        {"/get_warning", R"({"warning":"line 1\r\nline 2"})", "application/json"},
        {"/state", "11", "text/plain"},
    };
    for (const Case& c : cases) {
        HttpReply r = Get(c.target);
        EXPECT_EQ(r.status, 200) << c.target;
        EXPECT_EQ(r.body, c.body) << c.target;
        EXPECT_EQ(r.Header("Content-Type"), c.type) << c.target;
        EXPECT_EQ(r.Header("Server"), "KXExt Sample") << c.target;
        EXPECT_EQ(r.Header("Access-Control-Allow-Origin"), "*") << c.target;
    }
    EXPECT_EQ(Get("/get_warning").body, R"({"warning":"line 1\r\nline 2"})") << "reading does not clear it";
}

TEST_F(VigilplayWebServer, FileNamesThatAreNotUtf8AreReplacedNotFatal) {
    // The bytes FF and FE cannot occur in UTF-8, and nlohmann::json throws on them when writing
    // text unless told to replace them. Each becomes U+FFFD, the bytes EF BF BD, so two bad bytes
    // give two replacements and the rest of the name survives.
    owner.files = {{1, std::string("bad\xff\xfe.vmov"), ""}, {2, "ok.vmov", ""}};
    Start(false);
    HttpReply r = Get("/files");
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "[{\"name\":\"bad\xEF\xBF\xBD\xEF\xBF\xBD.vmov\",\"number\":1},{\"name\":\"ok.vmov\",\"number\":2}]");
    EXPECT_EQ(Get("/state").status, 200) << "the server lives on";
}

TEST_F(VigilplayWebServer, AFaultInAHandlerBecomes500AndTheServerGoesOn) {
    // The exception must end as a reply: one that leaves a thread's function calls std::terminate
    // and would take the whole program down. The request for /state afterwards shows that serving
    // goes on.
    owner.throwOnFiles = true;
    Start(false);
    EXPECT_EQ(Get("/files").status, 500);
    EXPECT_EQ(Get("/state").status, 200);
}

TEST_F(VigilplayWebServer, ThePageComesFromTheArchiveInTheProgram) {
    Start(false);
    const std::string page = qvtest::ReadFile(std::string(VP_WEB_DIR) + "/index.html");
    // An empty page would equal an empty reply, and the comparison below would prove nothing.
    ASSERT_FALSE(page.empty());
    for (const char* target : {"/", "/index.html", "/?x=1"}) {
        HttpReply r = Get(target);
        EXPECT_EQ(r.status, 200) << target;
        EXPECT_EQ(r.Header("Content-Type"), "text/html") << target;
        EXPECT_EQ(r.Header("Server"), "KXExt Sample") << target;
        EXPECT_EQ(r.Header("Access-Control-Allow-Origin"), "*") << target;
        // Compared inside EXPECT_TRUE, so a mismatch prints the short message and not two whole
        // pages.
        EXPECT_TRUE(r.body == page) << target << ": the page differs from sample/web/index.html";
    }
    HttpReply icon = Get("/favicon.svg");
    EXPECT_EQ(icon.status, 200);
    EXPECT_EQ(icon.Header("Content-Type"), "image/svg+xml");
    EXPECT_EQ(icon.body, qvtest::ReadFile(std::string(VP_WEB_DIR) + "/favicon.svg"));
    // Page names must match whole and in case, unlike the command routes, where /blackout still
    // reaches /black.
    for (const char* target : {"/INDEX.HTML", "/x", "/index.html/", "//index.html", "/../index.html"})
        EXPECT_EQ(Get(target).status, 404) << target;
}

TEST_F(VigilplayWebServer, OtherMethodsAre405AndBigBodiesRefused) {
    Start(false);
    for (const char* method : {"PUT", "DELETE", "HEAD", "OPTIONS", "PATCH"}) {
        HttpReply r = Request(method, "/black", "", "");
        EXPECT_EQ(r.status, 405) << method;
        EXPECT_EQ(r.Header("Allow"), "GET, POST") << method;
    }
    // One byte above the limit, the smallest body that must be refused.
    HttpReply big = Request("POST", "/auth", "", std::string(QVWebServer::kMaxBodyBytes + 1, 'x'));
    EXPECT_EQ(big.status, 413);
    // Covers the five methods above as well as the big body. It has to come before the next
    // request, which would add an onGetState.
    EXPECT_EQ(owner.Calls(), std::vector<std::string>{}) << "nothing reached the owner";
    EXPECT_EQ(Get("/state").status, 200);
}

// A refused request is answered 400 (or 413) or its connection closed
// unanswered; either way nothing reaches the owner.
::testing::AssertionResult Refused(const vptest::RawReply& r) {
    if (r.bytes.starts_with("HTTP/1.1 400 ") || r.bytes.starts_with("HTTP/1.1 413 ")) return ::testing::AssertionSuccess();
    // Silence counts as a refusal only when the connection was closed. Silence on an open
    // connection means that the server is still waiting, and that is a failure.
    if (r.bytes.empty() && r.closed) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << (r.closed ? "closed" : "left open") << " after \"" << r.bytes.substr(0, 80)
                                         << "\"";
}

TEST_F(VigilplayWebServer, GarbageAndHalfRequestsNeitherCrashNorBlock) {
    using namespace std::string_literals;
    Start(false);
    // The s suffix makes std::string literals of known length. Without it a text would end at its
    // first NUL, and the bytes after it would never be sent.
    const std::string garbage[] = {
        "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03garbage\r\n\r\n"s,  // a TLS hello, NULs and all
        "GET /\0x HTTP/1.1\r\n\r\n"s,                                 // a NUL in the target
        "GET /state\r\n\r\n",                                        // no version
        "GET /state HTTP/9.9\r\n\r\n",                               // a version nobody speaks
        "GET /state HTTP/1.1\r\nno colon here\r\n\r\n",              // a header without a name
        "POST /auth HTTP/1.1\r\nContent-Length: -5\r\n\r\n",         // a negative length
        "POST /auth HTTP/1.1\r\nContent-Length: x\r\n\r\n",          // a length that is no number
    };
    for (const std::string& g : garbage) {
        // PrintToString escapes NULs and control bytes, so a failure names the input readably.
        EXPECT_TRUE(Refused(vptest::RawSession(g, 8015, 5000))) << ::testing::PrintToString(g);
        EXPECT_EQ(Get("/state").status, 200) << "still serving after " << g;
    }
    // Half a request gets no answer while the client waits, and hanging up
    // mid-header runs nothing.
    vptest::RawReply half = vptest::RawSession("GET /black HTTP/1.1\r\nHost: x\r\n", 8015, 200);
    EXPECT_EQ(half.bytes, "");
    EXPECT_FALSE(half.closed);
    EXPECT_EQ(Get("/state").status, 200);
    // One /state request follows each of the seven garbage inputs and one follows the half
    // request, eight in all. Any other entry, such as onShowBlack from the half request, would
    // make the lists differ.
    const std::vector<std::string> states(std::size(garbage) + 1, "onGetState");
    EXPECT_EQ(owner.Calls(), states);
}

// A GET /state whose head counts exactly `bytes` the way the limit counts
// them: the request line and the header lines, without their line ends.
std::string HeadOfSize(std::size_t bytes) {
    const std::string first = "GET /state HTTP/1.1", host = "Host: 127.0.0.1", close = "Connection: close",
                      pad = "X-Pad: ";
    // The fixed parts count 19 + 15 + 17 + 7 = 58 bytes, so a head of 1024 gets 966 bytes of
    // padding. The size asked for must be at least 58, because the unsigned subtraction would wrap
    // around below that.
    const std::size_t fixed = first.size() + host.size() + close.size() + pad.size();
    return first + "\r\n" + host + "\r\n" + close + "\r\n" + pad + std::string(bytes - fixed, 'p') + "\r\n\r\n";
}

TEST_F(VigilplayWebServer, HeadsUpToTheLimitAreServedLongerOnesRefused) {
    Start(false);
    // Ties the sizes written out below to the server's limit: if the limit changes, this stops
    // compiling instead of testing the wrong boundary.
    static_assert(QVWebServer::kMaxHeaderBytes == 16 * 1024);
    for (std::size_t bytes : {std::size_t{1024}, std::size_t{16 * 1024 - 1}, std::size_t{16 * 1024}}) {
        vptest::RawReply r = vptest::RawSession(HeadOfSize(bytes));
        EXPECT_TRUE(r.bytes.starts_with("HTTP/1.1 200 ")) << bytes << ": " << r.bytes.substr(0, 80);
    }
    EXPECT_EQ(owner.Calls(), std::vector<std::string>(3, "onGetState"));
    // The first size is one byte above the limit, the second four times the limit, so both a
    // narrow and a wide excess are tried.
    for (std::size_t bytes : {std::size_t{16 * 1024 + 1}, std::size_t{64 * 1024}}) {
        EXPECT_TRUE(Refused(vptest::RawSession(HeadOfSize(bytes)))) << bytes;
        EXPECT_EQ(owner.Calls(), std::vector<std::string>{}) << bytes;
        EXPECT_EQ(Get("/state").status, 200) << "still serving after " << bytes;
        // Drops the onGetState left by the check above; otherwise the next size would find a call
        // that it did not cause.
        owner.Calls();
    }
}

TEST_F(VigilplayWebServer, BodiesUpToTheLimitAreReadLongerOnesRefused) {
    owner.users = {{"ann", "pw-a", eRoleUser}};
    Start(true);
    static_assert(QVWebServer::kMaxBodyBytes == 16 * 1024);
    // A login whose unknown member pads it to the size asked for.
    auto login = [](std::size_t bytes) {
        // The text around the padding takes 37 + 2 = 39 bytes, so a body of 16384 holds 16345
        // bytes of padding. The closing quote and brace come last, so a body cut short would not
        // parse and the login would fail.
        const std::string head = R"({"login":"ann","paswd":"pw-a","pad":")", tail = R"("})";
        return head + std::string(bytes - head.size() - tail.size(), 'p') + tail;
    };
    for (std::size_t bytes : {std::size_t{16 * 1024 - 1}, std::size_t{16 * 1024}}) {
        HttpReply r = Request("POST", "/auth", "", login(bytes));
        EXPECT_EQ(r.status, 200) << bytes;
        EXPECT_EQ(owner.Calls(), std::vector<std::string>{"checkUser ann pw-a"}) << bytes;
    }
    HttpReply over = Request("POST", "/auth", "", login(16 * 1024 + 1));
    EXPECT_EQ(over.status, 413);
    EXPECT_EQ(owner.Calls(), std::vector<std::string>{}) << "nothing reached the owner";
    // A token has 38 characters: 32 hex digits, four hyphens and two braces.
    EXPECT_EQ(Login("ann", "pw-a").size(), 38u) << "still serving";
}

TEST_F(VigilplayWebServer, WithoutAuthorizationPostsAreAdmin) {
    Start(false);
    // No token is sent, yet the route that needs the admin role runs. As with /mixer, the number 2
    // arrives as index 1.
    EXPECT_EQ(Request("POST", "/create_mixer/2").status, 200);
    EXPECT_EQ(owner.Calls(), std::vector<std::string>{"onCreateMixer 1"});
    EXPECT_EQ(Request("POST", "/create_mixer/x").status, 404);
    EXPECT_EQ(Request("POST", "/other").status, 404);
    EXPECT_EQ(owner.Calls(), std::vector<std::string>{});
    EXPECT_NE(Log().find("WARNING: authorization is off"), std::string::npos);
}

TEST_F(VigilplayWebServer, LoginCases) {
    owner.users = {{"ann", "pw-a", eRoleUser}};
    Start(true);
    struct Case {
        std::string body;
        int status;
    } cases[] = {
        {"", 404},
        {"not json", 404},
        {"[1,2]", 404},
        {R"({"login":"ann"})", 404},
        {R"({"login":"ann","paswd":5})", 404},
        {R"({"login":"ann","paswd":"wrong"})", 401},
        {R"({"login":"nobody","paswd":"pw-a"})", 401},
    };
    for (const Case& c : cases) {
        HttpReply r = Request("POST", "/auth", "", c.body);
        EXPECT_EQ(r.status, c.status) << c.body;
        if (c.status == 401) {
            EXPECT_EQ(r.body, "") << c.body;
        }
    }
    HttpReply ok = Request("POST", "/auth", "", R"({"login":"ann","paswd":"pw-a"})");
    ASSERT_EQ(ok.status, 200);
    EXPECT_EQ(ok.Header("Content-Type"), "application/json");
    EXPECT_EQ(ok.Header("Server"), "KXExt Sample");
    EXPECT_FALSE(ok.Has("Access-Control-Allow-Origin")) << "no other site may read a token";
    json reply = json::parse(ok.body);
    // The role is sent as the number behind the enum; eRoleUser is 2.
    EXPECT_EQ(reply.at("role"), 2);
    const std::string token = reply.at("token").get<std::string>();
    EXPECT_TRUE(std::regex_match(token, std::regex(R"(^\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\}$)"))) << token;
    EXPECT_EQ(ok.body, R"({"role":2,"token":")" + token + R"("})") << "compact, keys sorted";
    EXPECT_NE(Login("ann", "pw-a"), token) << "each login gets a token of its own";
}

TEST_F(VigilplayWebServer, EveryRouteTimesEveryRole) {
    owner.users = {{"v", "pv", eRoleViewer}, {"u", "pu", eRoleUser}, {"a", "pa", eRoleAdmin}};
    Start(true);
    // Indexed by role value, so this relies on the roles running from 0 for none through viewer
    // and user to 3 for admin. The loop and the comparison below need the same order.
    const std::string tokens[4] = {"", Login("v", "pv"), Login("u", "pu"), Login("a", "pa")};
    struct Case {
        const char* method;
        const char* target;
        EUserRole needs;
        int okStatus;
    } cases[] = {
        {"GET", "/", eRoleNone, 200},
        {"GET", "/index.html", eRoleNone, 200},
        {"GET", "/mixers", eRoleViewer, 200},
        {"GET", "/get_warning", eRoleViewer, 200},
        {"GET", "/state", eRoleViewer, 200},
        {"GET", "/lives", eRoleViewer, 200},
        {"GET", "/files", eRoleViewer, 200},
        {"GET", "/black", eRoleUser, 200},
        {"GET", "/live/1", eRoleUser, 200},
        {"GET", "/play/x", eRoleUser, 200},
        {"GET", "/mixer/1", eRoleAdmin, 200},
        {"POST", "/create_mixer/1", eRoleAdmin, 200},
        {"POST", "/something", eRoleAdmin, 404},
    };
    for (const Case& c : cases) {
        for (int role = eRoleNone; role <= eRoleAdmin; ++role) {
            // Without a role the header is left out entirely, not sent empty.
            std::string header = role == eRoleNone ? "" : "Token: " + tokens[role] + "\r\n";
            HttpReply r = Request(c.method, c.target, header);
            std::string what = std::string(c.method) + " " + c.target + " as role " + std::to_string(role);
            // A higher role may do everything a lower one may: /black needs the user role, so a
            // viewer gets 401 and an admin 200. The role is checked before the route, so an
            // unknown POST target gives 404 to an admin but 401 to the others.
            if (role >= c.needs) {
                EXPECT_EQ(r.status, c.okStatus) << what;
            } else {
                EXPECT_EQ(r.status, 401) << what;
                if (std::string(c.method) == "GET") {
                    // A refused GET still carries valid JSON, the literal null, while a refused
                    // POST has an empty body.
                    EXPECT_EQ(r.body, "null") << what;
                    EXPECT_EQ(r.Header("Content-Type"), "application/json") << what;
                    EXPECT_EQ(r.Header("Access-Control-Allow-Origin"), "*") << what;
                } else {
                    EXPECT_EQ(r.body, "") << what;
                }
            }
        }
        // A refused request never reached the owner; only allowed ones did.
        owner.Calls();
    }
    // Header names are case-insensitive; token texts are not.
    EXPECT_EQ(Request("GET", "/black", "token: " + tokens[eRoleUser] + "\r\n").status, 200);
    EXPECT_EQ(Request("GET", "/black", "TOKEN: " + tokens[eRoleUser] + "\r\n").status, 200);
    std::string lower = tokens[eRoleUser];
    // The cast to unsigned char matters because std::tolower is undefined for negative values
    // other than EOF.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(Request("GET", "/black", "Token: " + lower + "\r\n").status, 401);
    EXPECT_EQ(Request("GET", "/black", "Token: {00000000-0000-0000-0000-000000000000}\r\n").status, 401);
}

TEST_F(VigilplayWebServer, RefusedRequestsNeverReachTheOwner) {
    owner.users = {{"v", "pv", eRoleViewer}};
    Start(true);
    std::string viewer = "Token: " + Login("v", "pv") + "\r\n";
    // Clears the checkUser entry of the login, so the empty list at the end speaks for the refused
    // requests alone.
    owner.Calls();
    for (const char* target : {"/black", "/live/1", "/play/x", "/mixer/1"}) EXPECT_EQ(Get(target, viewer).status, 401);
    EXPECT_EQ(Request("POST", "/create_mixer/1", viewer).status, 401);
    EXPECT_EQ(owner.Calls(), std::vector<std::string>{});
}

TEST_F(VigilplayWebServer, StopEndsServingAndASecondServerCannotTakeThePort) {
    Start(false);
    QVWebServer second("");
    FakeOwner other;
    second.init(&other, false);
    // The failed start must leave the second server usable: it is started again further down
    // without another init.
    EXPECT_FALSE(second.start()) << "port 8015 is taken";
    EXPECT_EQ(Get("/state").status, 200) << "the first one still serves";
    server->stop();
    // Stopping twice must be harmless; TearDown calls stop a third time on this same server.
    server->stop();
    // Status 0 is what the client reports when it gets no HTTP reply at all.
    EXPECT_EQ(Get("/state", "").status, 0) << "nobody listens after stop";
    EXPECT_TRUE(second.start()) << "the port is free again";
    EXPECT_EQ(Get("/state").status, 200);
    // Needed before the test returns: other is declared after second and so destroyed first, and a
    // server still running could call an owner that is gone.
    second.stop();
}

TEST_F(VigilplayWebServer, StopRightAfterStartDoesNotHang) {
    // Repeated because a race between starting and stopping may show only now and then. Each round
    // also needs the port to be free again after the one before.
    for (int i = 0; i < 20; ++i) {
        QVWebServer s("");
        ASSERT_TRUE(s.init(&owner, false));
        ASSERT_TRUE(s.start()) << i;
        s.stop();
    }
    // The fixture's own server must still be able to start after the last round.
    Start(false);
}

}  // namespace
