// The real vigilplay with the simulated board manager and movie reader:
// start and stop, listings, roles, and what the API's commands put on air.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "VigilplayRun.h"

namespace fs = std::filesystem;
using vptest::Get;
using vptest::HttpReply;
using vptest::json;
using vptest::Named;
using vptest::Request;

namespace {

using E2E = vptest::VigilplayRun;

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Positions of each text in `text`, in the order given; npos for a missing one.
bool InOrder(const std::string& text, const std::vector<std::string>& parts) {
    // The position moves past each hit, so parts cannot overlap and a part named twice must occur
    // twice. Other text may lie between them, and an empty list is in order.
    std::size_t at = 0;
    for (const std::string& p : parts) {
        at = text.find(p, at);
        if (at == std::string::npos) return false;
        at += p.size();
    }
    return true;
}

// The parameter is the number of the signal that is sent to the server.
class E2EStop : public E2E, public testing::WithParamInterface<int> {};

TEST_P(E2EStop, ASignalStopsTheServerOnceAndExitsZero) {
    Start();
    auto result = Stop(GetParam());
    EXPECT_FALSE(result.timedOut);
    // Signal 0 together with exit code 0 means the program caught the signal and left by itself; a
    // process killed by it would report the signal's number.
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitCode, 0);
    // A second "stop #1" would mean that the shutdown ran twice, for instance once from the signal
    // and once from a destructor.
    EXPECT_EQ(Count(result.out, "KXServer::stop #1"), 1u) << result.out;
    EXPECT_TRUE(InOrder(result.out, {"KXServer::start #1", "KXServer::start #2", "KXServer::start #9",
                                     "KXServer::work #1", "KXServer::work #9", "KXServer::stop #1",
                                     "KXServer::stop #2", "KXServer::stop #3", "KXServer::stop #9"}))
        << result.out;
    // Every log line carries the local time of day.
    std::regex stamped(R"(^\d\d:\d\d:\d\d\.\d\d\d: KXServer::stop #9$)");
    bool found = false;
    std::istringstream lines(result.out);
    // regex_match has to cover the whole string, so the output is tested line by line; getline
    // takes the newline off.
    for (std::string line; std::getline(lines, line);) found = found || std::regex_match(line, stamped);
    EXPECT_TRUE(found) << result.out;
    EXPECT_EQ(EngineLines("manager_released").size(), 1u);
    EXPECT_EQ(EngineLines("violation").size(), 0u) << "nothing leaked or misused";
}

// gtest allows only letters, digits and underscores in these names and needs them to be distinct,
// hence words instead of the signal numbers.
INSTANTIATE_TEST_SUITE_P(Signals, E2EStop, testing::Values(SIGINT, SIGTERM),
                         [](const auto& info) { return info.param == SIGINT ? "SIGINT" : "SIGTERM"; });

TEST_F(E2E, StopAfterPlayingEndsEveryThreadAndReader) {
    AddMovie("clip.vmov", {{"frames", 10}});
    Start();
    ASSERT_EQ(Get("/mixer/1").status, 200);
    ASSERT_EQ(Get("/play/clip.vmov").status, 200);
    // The stop has to meet a movie that is really playing, with its reader open, so the test waits
    // for the end of the transition first.
    ASSERT_TRUE(WaitState(2));
    auto result = Stop(SIGTERM);
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    EXPECT_EQ(result.signal, 0);
    auto released = ReaderLines("reader_released");
    // back() on an empty vector is undefined, so there must be at least one release before the
    // last one is looked at.
    ASSERT_FALSE(released.empty());
    EXPECT_EQ(released.back()["live"], 0) << "no reader outlives the server";
    EXPECT_EQ(EngineLines("violation").size(), 0u);
}

// The signal setting is read from /proc instead of provoking a broken connection, whose timing a
// test cannot control.
TEST_F(E2E, AClientThatHangsUpCannotEndTheServerWithSigpipe) {
    Start();
    std::ifstream status("/proc/" + std::to_string(program->Pid()) + "/status");
    // Starts at 0, so a status file that cannot be read or has no such line fails the check
    // instead of passing it.
    unsigned long long ignored = 0;
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, 7, "SigIgn:") == 0) ignored = std::strtoull(line.c_str() + 7, nullptr, 16);
    // The mask is hexadecimal, with signal n at bit n - 1. SIGPIPE is 13 on Linux, so its bit is
    // 12 and the mask must contain 0x1000.
    EXPECT_TRUE((ignored >> (SIGPIPE - 1)) & 1) << "a write to a closed connection would end the process";
}

TEST_F(E2E, WithoutTheBoardManagerTheServerDoesNotStart) {
    registerModules = false;
    // Start(false) is used where the server is not meant to come up; the test then waits for the
    // exit itself.
    Start(false);
    auto result = WaitExit(std::chrono::seconds(20));
    ASSERT_TRUE(result);
    // Only the low eight bits of an exit status reach the parent, so a status of -1 reads as 255
    // here.
    EXPECT_EQ(result->exitCode, 255);
    EXPECT_NE(result->out.find("Can't start server !!!"), std::string::npos) << result->out;
}

TEST_F(E2E, ATakenPortKeepsTheServerFromStarting) {
    // The test takes port 8015, the server's own, before starting it.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(8015);
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    // An earlier case's server may have left connections on the port in
    // TIME_WAIT; they do not keep a listener off it, and ours is what must
    // keep the server off.
    const int on = 1;
    ASSERT_EQ(setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on), 0);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << std::strerror(errno);
    // Binding alone would not be enough: with SO_REUSEADDR set on both sockets, Linux lets a
    // second one bind to the same port as long as neither is listening.
    ASSERT_EQ(listen(fd, 1), 0);
    Start(false);
    auto result = WaitExit(std::chrono::seconds(20));
    // Closed before the ASSERT, which may leave the test early; a descriptor still listening would
    // keep later cases off the port.
    close(fd);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->exitCode, 255);
    EXPECT_NE(result->out.find("Can't start server !!!"), std::string::npos) << result->out;
}

// Whatever the arguments, the program prints one line and starts nothing:
// no configuration read, no board manager created, no port opened.
class E2EArguments : public E2E, public testing::WithParamInterface<std::vector<std::string>> {};

// True only if the connection is actively refused, meaning that nothing listens there. A failure
// for another reason counts as false, and so does a successful connection.
bool Port8015Refused() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(8015);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // errno is looked at right after connect and before close, which could overwrite it.
    bool refused = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 && errno == ECONNREFUSED;
    close(fd);
    return refused;
}

TEST_P(E2EArguments, AnyArgumentGetsTheUsageAndExitStatusTwo) {
    // The world a mistaken start would serve from: modules registered and no
    // config.json, so the server would come up with authorization off.
    config.reset();
    // The arguments have to be in place before Start, which launches the program.
    args = GetParam();
    Start(false);
    // A server would keep running; the bound is what shows it did not.
    auto result = WaitExit(std::chrono::seconds(10));
    ASSERT_TRUE(result) << "vigilplay kept running with arguments";
    EXPECT_EQ(result->signal, 0);
    EXPECT_EQ(result->exitCode, 2);
    EXPECT_EQ(result->err, "usage: vigilplay (takes no arguments; reads config.json)\n");
    EXPECT_EQ(result->out, "") << "nothing is logged: no configuration parsed, no server started";
    // The journal file comes into being with the simulated board manager, so its absence shows
    // that none was created.
    EXPECT_FALSE(fs::exists(engineJournal)) << "the board manager was created";
    EXPECT_TRUE(Port8015Refused());
}

std::string ArgumentsName(const testing::TestParamInfo<std::vector<std::string>>& info) {
    // The names go by position and must follow the order of the values below. A sixth value needs
    // a sixth name, or the index runs past the array. The arguments themselves cannot serve, as
    // gtest does not accept dashes or an empty name.
    static const char* const names[] = {"Help", "ShortHelp", "Empty", "AFileName", "TwoWords"};
    return names[info.index];
}

// The third case passes a single empty string, which is still an argument and must be refused like
// the others.
INSTANTIATE_TEST_SUITE_P(Arguments, E2EArguments,
                         testing::Values(std::vector<std::string>{"--help"}, std::vector<std::string>{"-h"},
                                         std::vector<std::string>{""}, std::vector<std::string>{"config.json"},
                                         std::vector<std::string>{"--port", "9000"}),
                         ArgumentsName);

TEST_F(E2E, WithoutConfigJsonTheServerStartsOnDefaults) {
    config.reset();
    Start();
    EXPECT_EQ(Get("/state").body, "0");
    EXPECT_EQ(Get("/mixers").status, 200);
    auto result = Stop();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.out.find("ERROR=101"), std::string::npos) << result.out;
    // The server logs its working directory with symbolic links resolved, so the expected path
    // goes through canonical as well.
    EXPECT_NE(result.out.find("pathVideo='" + fs::canonical(work).string() + "/video'"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("WARNING: authorization is off"), std::string::npos);
}

TEST_F(E2E, ListingsFollowTheBoards) {
    // Two boards with three engines, of which "Broken" lacks an interface and must be left out.
    // The mixers are numbered across the boards without a gap, so "Interlaced" on the second board
    // is number 2.
    boards = json::array({
        {{"name", "KX460 #0"},
         {"engines", json::array({
                         {{"name", "Program"},
                          {"fps", 25},
                          {"live_inputs", json::array({
                                              {{"name", "SDI 1"}, {"flags", 1 | 4}, {"z", 100}},
                                              {{"name", "{5C8E1F3A-0B2D-4C6E-9A7F-112233445566}"},
                                               {"flags", 1 | 4},
                                               {"z", 101}},
                                              {{"name", "Audio only"}, {"flags", 1 | 2}, {"z", 102}},
                                              {{"name", "NDI feed"}, {"flags", 512 | 4}, {"z", 103}},
                                          })}},
                         {{"name", "Broken"}, {"missing", json::array({"IQVTitleSurfaceBackground"})}},
                     })}},
        {{"name", "KX460 #1"},
         {"engines", json::array({{{"name", "Interlaced"}, {"fps", 50}, {"field_order", "upper"}}})}},
    });
    // "b" is created before "a" so that the names are not simply made in sorted order; the listing
    // is compared with the folder's own order, whatever that is.
    AddMovie("b.vmov", {{"frames", 5}});
    AddMovie("a.vmov", {{"frames", 5}});
    fs::create_directories(video + "/folder");
    ASSERT_EQ(mkfifo((video + "/pipe").c_str(), 0600), 0);
    // The link to a.vmov counts as a regular file because status() follows links. With a.vmov and
    // b.vmov that makes three entries; the folder, the pipe and the dangling link drop out.
    fs::create_symlink(video + "/a.vmov", video + "/link.vmov");
    fs::create_symlink(video + "/missing", video + "/dangling");
    Start();

    HttpReply mixers = Get("/mixers");
    EXPECT_EQ(mixers.status, 200);
    // Compared as text, so the frame rate must be a string with six decimals. An engine without a
    // field order reports -1, and one marked "upper" reports 1.
    EXPECT_EQ(mixers.body,
              R"([{"dx":1920,"dy":1080,"field_order":-1,"fps":"25.000000","name":"Program","number":1},)"
              R"({"dx":1920,"dy":1080,"field_order":1,"fps":"50.000000","name":"Interlaced","number":2}])");
    EXPECT_EQ(mixers.Header("Server"), "KXExt Sample");
    EXPECT_EQ(mixers.Header("Content-Type"), "application/json");
    EXPECT_EQ(mixers.Header("Access-Control-Allow-Origin"), "*");

    EXPECT_EQ(Get("/state").body, "0") << "no mixer yet";
    EXPECT_EQ(Get("/lives").body, "[]") << "no mixer, no live inputs";
    EXPECT_EQ(Get("/get_warning").body, R"({"warning":""})");

    // Regular files only, in the folder's own order.
    std::vector<std::string> expect;
    for (const auto& e : fs::directory_iterator(video))
        if (fs::is_regular_file(e.status())) expect.push_back(e.path().filename().string());
    json files = json::parse(Get("/files").body);
    ASSERT_EQ(files.size(), expect.size()) << files.dump();
    // The fixed number guards against the loop above and the server making the same mistake, which
    // comparing the two lists alone would not show.
    ASSERT_EQ(files.size(), 3u) << files.dump();
    for (std::size_t i = 0; i < expect.size(); ++i) {
        EXPECT_EQ(files[i]["name"], expect[i]);
        // The API counts from 1 and the loop from 0.
        EXPECT_EQ(files[i]["number"], i + 1);
    }

    ASSERT_EQ(Get("/mixer/1").status, 200);
    // Two of the four inputs are left out: the one whose name is a braced GUID and the one without
    // flag 4. The numbers close up behind them, so "NDI feed" is 2 although it stands fourth.
    EXPECT_EQ(Get("/lives").body, R"([{"name":"SDI 1","number":1},{"name":"NDI feed","number":2}])");
    EXPECT_EQ(Get("/mixer/3").status, 500) << "two engines listed";
    EXPECT_EQ(Get("/state").body, "0") << "a failed create drops the old mixer";

    auto result = Stop();
    EXPECT_NE(result.out.find("KXServer::Init #2 QueryInterface(&IQVTitleSurfaceBackground) ERROR"),
              std::string::npos)
        << result.out;
    // The number 3 in the request is index 2 in the log, and with two engines only 0 and 1 are in
    // range.
    EXPECT_NE(result.out.find("KXServer::onCreateMixer ERROR - bad TE index=2 < size=2 !!!"), std::string::npos);
}

TEST_F(E2E, AMissingMovieFolderListsNothing) {
    config = json{{"video", "./nowhere"}};
    Start();
    // A folder that cannot be scanned is logged and answered with an empty list, so the server
    // keeps running and can be stopped in the usual way.
    EXPECT_EQ(Get("/files").body, "[]");
    auto result = Stop();
    EXPECT_NE(result.out.find("Exception on scan folder"), std::string::npos) << result.out;
}

TEST_F(E2E, RolesAndLoginWithAuthorizationOn) {
    // The hash comes from openssl and not from the program under test, so the login is checked
    // against an independent implementation of the crypt format.
    auto hash = qvtest::Run({"openssl", "passwd", "-6", "-salt", "e2esalt", "-stdin"}, {.input = "hashed-pw\n"});
    ASSERT_EQ(hash.exitCode, 0);
    // The newline that openssl prints must go, or it would become part of the stored password.
    std::string adminHash = hash.out.substr(0, hash.out.find('\n'));
    // Two users have plain passwords and the admin a hashed one, so one run covers both ways of
    // comparing.
    config = json{{"authorization", true},
                  {"users", json::array({{{"login", "viewer"}, {"paswd", "pv"}, {"role", 1}},
                                         {{"login", "user"}, {"paswd", "pu"}, {"role", 2}},
                                         {{"login", "admin"}, {"paswd", adminHash}, {"role", 3}}})}};
    AddMovie("clip.vmov", {{"frames", 5}});
    Start();

    // The two codes separate the causes: 404 for a body that does not parse or lacks a field, 401
    // for a complete one with wrong credentials. An unknown login gets the same 401 as a wrong
    // password.
    struct Login {
        const char* body;
        int status;
    } logins[] = {
        {"{", 404},
        {R"({"login":"user"})", 404},
        {R"({"login":"user","paswd":"wrong"})", 401},
        {R"({"login":"ghost","paswd":"pu"})", 401},
        {R"({"login":"admin","paswd":")", 404},
    };
    for (const Login& l : logins) EXPECT_EQ(Request("POST", "/auth", "", l.body).status, l.status) << l.body;
    // Sends the stored hash as if it were the password. It would be accepted if the stored text
    // were ever compared directly.
    std::string plainHash = R"({"login":"admin","paswd":")" + adminHash + R"("})";
    EXPECT_EQ(Request("POST", "/auth", "", plainHash).status, 401) << "the hash is not the password";

    // Both arrays are indexed by role number. Slot 0 stands for a client that has not logged in
    // and stays empty.
    std::string token[4];
    const char* credentials[4] = {nullptr, R"({"login":"viewer","paswd":"pv"})", R"({"login":"user","paswd":"pu"})",
                                  R"({"login":"admin","paswd":"hashed-pw"})"};
    for (int role = 1; role <= 3; ++role) {
        HttpReply r = Request("POST", "/auth", "", credentials[role]);
        ASSERT_EQ(r.status, 200) << credentials[role];
        json reply = json::parse(r.body);
        EXPECT_EQ(reply["role"], role);
        token[role] = reply["token"].get<std::string>();
        // A token is a GUID in braces, in upper-case hexadecimal digits grouped 8-4-4-4-12.
        EXPECT_TRUE(std::regex_match(token[role], std::regex(R"(^\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\}$)")));
        // The header must be missing here, while ListingsFollowTheBoards receives it with "*".
        EXPECT_FALSE(r.Has("Access-Control-Allow-Origin"));
    }

    // Each route, in an order that leaves the commands something to act on.
    struct Route {
        const char* method;
        const char* target;
        int needs;
    } routes[] = {
        {"GET", "/", 0},          {"GET", "/mixers", 1},     {"GET", "/get_warning", 1},
        {"GET", "/mixer/1", 3},   {"POST", "/create_mixer/1", 3}, {"GET", "/state", 1},
        {"GET", "/lives", 1},     {"GET", "/files", 1},      {"GET", "/live/1", 2},
        {"GET", "/black", 2},     {"GET", "/play/clip.vmov", 2},
    };
    for (const Route& r : routes) {
        // Roles go upwards, so a route is first tried by those it must refuse. For a route that
        // needs 3, the first three requests expect 401 and the last one gets through.
        for (int role = 0; role <= 3; ++role) {
            std::string header = role ? "Token: " + token[role] + "\r\n" : "";
            // A command refused for a running transition is past the role
            // check already; waiting for quiet keeps each answer the role's.
            const std::string admin = "Token: " + token[3] + "\r\n";
            // The state is asked for with the admin token because /state itself needs a role;
            // without a token the answer would be a 401 and not a state.
            qvtest::WaitFor([&] { return State(admin) != 5; }, std::chrono::seconds(10));
            int status = Request(r.method, r.target, header).status;
            std::string what = std::string(r.method) + " " + r.target + " as role " + std::to_string(role);
            if (role >= r.needs) {
                // Only the role check is under test, so any status except 401 will do; what a
                // command answers beyond that depends on the mixer.
                EXPECT_NE(status, 401) << what;
            } else {
                EXPECT_EQ(status, 401) << what;
            }
        }
    }
}

}  // namespace
