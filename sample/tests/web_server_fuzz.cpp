// Fuzz target: the playout server's HTTP handling in process. Any bytes are
// one client connection to the router, through libevent's HTTP parser set
// up as the server sets it up, over a socket pair: method, URL, headers,
// body, routes and login. Every answer must carry a status the server or
// libevent gives, no route may run for a client without the role it needs,
// and the server must still answer afterwards.
//
// Input: one flags byte, then the client's bytes.
//   bit 0     authorization on
//   bits 1-2  with authorization, the role a login made before the bytes
//             got (0 none, 1 viewer, 2 user, 3 admin); "@TOKEN@" in the
//             bytes stands for its token
#include "Password.h"
#include "QVWebServer.h"

// The page archive the program carries, compiled in here as well; it comes
// after the header, whose declarations give it C linkage.
#include "web_web_zip.c"

#include <event2/buffer.h>
#include <event2/event.h>
#include <event2/http.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The server's log lines are formatted, so their arguments are checked,
// and then dropped.
void DbgText(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
}

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// As Require, saying first what was wrong and what the server answered.
void Require(bool condition, const char* what, const std::string& reply) {
    if (condition) return;
    const int shown = static_cast<int>(std::min<std::size_t>(reply.size(), 2000));
    std::fprintf(stderr, "%s; the server answered:\n%.*s\n", what, shown, reply.data());
    __builtin_trap();
}

// The owner: fixed lists, and the role each call needs noted as it runs.
// Passwords are checked as the program checks them, one of them hashed
// ("secret", at the fewest rounds crypt allows, to keep logins quick).
class Owner : public IQVRemoteControlCallback {
public:
    EUserRole checkUser(const std::string& login, const std::string& paswd) override {
        struct User {
            const char* login;
            const char* paswd;
            EUserRole role;
        };
        static constexpr User kUsers[] = {
            {"viewer", "look", eRoleViewer},
            {"user", "play", eRoleUser},
            {"admin",
             "$6$rounds=1000$fuzzsalt$VaozQpX6.rHlYgQ8XkQuQwnkNdGdaeCOvmZC4qxWknLh/"
             "eg/UKI7XrlNFcouj7rjYRe.I0VJYPdKlgC8OexQQ0",
             eRoleAdmin}};
        for (const User& u : kUsers)
            if (login == u.login && CheckPassword(u.paswd, paswd)) return u.role;
        return eRoleNone;
    }
    std::vector<sMixerInfo> getMixers() override {
        Need(eRoleViewer);
        return {{"Program", 1920, 1080, 25.0, eUpperFieldFirst}, {"Pr\xFFview", 1280, 720, 59.94, eProgressive}};
    }
    bool onCreateMixer(int index) override {
        Need(eRoleAdmin);
        return index == 0;
    }
    std::vector<sLiveInfo> getLives() override {
        Need(eRoleViewer);
        return {{1, "SDI 1"}, {2, "SDI \"2\""}};
    }
    std::vector<sFileInfo> getFiles() override {
        Need(eRoleViewer);
        return {{1, "Colour bars.vmov", "00:00:10:00"}, {2, "caf\xC3\xA9 50%.vmov", ""}};
    }
    EMixerState onGetState() override {
        Need(eRoleViewer);
        return eMixerNone;
    }
    bool onShowBlack() override {
        Need(eRoleUser);
        return true;
    }
    bool onShowLive(int index) override {
        Need(eRoleUser);
        return index >= -1 && index < 2;
    }
    bool onPlayFile(const char* name) override {
        Need(eRoleUser);
        return std::strcmp(name, "Colour bars.vmov") == 0;
    }
    std::string getMessage() override {
        Need(eRoleViewer);
        return "no warning";
    }
    void resetMessage() override {}

    // The highest role any call needed since the last Reset.
    EUserRole needed = eRoleNone;
    void Reset() { needed = eRoleNone; }

private:
    void Need(EUserRole role) {
        if (role > needed) needed = role;
    }
};

void RequestCallback(evhttp_request* req, void* server) { static_cast<QVWebServer*>(server)->onRequest(req); }

// libevent's parser as QVWebServer::start sets it up, listening on a local
// socket at an address the kernel picks, so nothing reaches the network.
struct Loop {
    Loop() {
        base = event_base_new();
        Require(base != nullptr);
        http = evhttp_new(base);
        Require(http != nullptr);
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        Require(listener >= 0);
        address.sun_family = AF_UNIX;
        // Only the family: the kernel binds a fresh abstract name.
        Require(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(sa_family_t)) == 0);
        Require(::listen(listener, 16) == 0);
        length = sizeof address;
        Require(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0);
        Require(evhttp_accept_socket(http, listener) == 0);
        evhttp_set_allowed_methods(http, EVHTTP_REQ_GET | EVHTTP_REQ_POST | EVHTTP_REQ_HEAD | EVHTTP_REQ_PUT |
                                             EVHTTP_REQ_DELETE | EVHTTP_REQ_OPTIONS | EVHTTP_REQ_TRACE |
                                             EVHTTP_REQ_CONNECT | EVHTTP_REQ_PATCH);
        evhttp_set_max_body_size(http, QVWebServer::kMaxBodyBytes);
        evhttp_set_max_headers_size(http, QVWebServer::kMaxHeaderBytes);
    }
    event_base* base = nullptr;
    evhttp* http = nullptr;
    sockaddr_un address{};
    socklen_t length = 0;
};

// One client connection: sends `request`, half-closes, and returns all the
// server wrote until it closed its end. The loop runs one turn at a time
// in between, so neither side waits for the other.
std::string Exchange(Loop& loop, std::string_view request) {
    const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    Require(client >= 0);
    Require(::connect(client, reinterpret_cast<const sockaddr*>(&loop.address), loop.length) == 0);

    std::string reply;
    std::size_t sent = 0;
    bool shut = false;
    for (;;) {
        if (sent < request.size()) {
            const ssize_t n = ::send(client, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n > 0) sent += static_cast<std::size_t>(n);
            // The server may close before it has read everything.
            else if (n < 0 && errno != EAGAIN && errno != EINTR) sent = request.size();
        }
        if (sent == request.size() && !shut) {
            ::shutdown(client, SHUT_WR);
            shut = true;
        }
        event_base_loop(loop.base, EVLOOP_NONBLOCK);
        char buffer[65536];
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got > 0) {
            reply.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            break;  // the server closed the connection
        }
    }
    ::close(client);
    return reply;
}

// "HTTP/x.y NNN" at `at`, the status's offset in *status: libevent answers
// in the version the request named, whatever it was, each number cut to a
// signed byte ("HTTP/1.-1").
bool StatusLineAt(const std::string& reply, std::size_t at, std::size_t* status = nullptr) {
    if (reply.compare(at, 5, "HTTP/") != 0) return false;
    std::size_t i = at + 5;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < reply.size() && reply[i] >= '0' && reply[i] <= '9') ++i;
        return i - from;
    };
    auto version = [&] {
        if (i < reply.size() && reply[i] == '-') ++i;
        return digits();
    };
    if (version() == 0 || i >= reply.size() || reply[i++] != '.' || version() == 0) return false;
    if (i >= reply.size() || reply[i++] != ' ') return false;
    if (status) *status = i;
    return digits() == 3;
}

// The status codes of every answer in `reply`.
std::vector<int> Statuses(const std::string& reply) {
    std::vector<int> statuses;
    for (std::size_t at = 0; at < reply.size();) {
        std::size_t status = 0;
        if (StatusLineAt(reply, at, &status)) statuses.push_back(std::atoi(reply.c_str() + status));
        const std::size_t line = reply.find("\r\n", at);
        if (line == std::string::npos) break;
        at = line + 2;
    }
    return statuses;
}

bool KnownStatus(int status) {
    switch (status) {
    case 100:  // libevent: go on with the body ("Expect: 100-continue")
    case 200:  // served
    case 400:  // libevent: a request it cannot parse
    case 401:  // no token, or a role too low
    case 404:  // no such route, file or entity
    case 405:  // a method the router does not serve
    case 413:  // libevent: headers or body past their limits
    case 417:  // libevent: an "Expect" it does not know
    case 500:  // a command refused
    case 501:  // libevent: a method it does not know
        return true;
    default:
        return false;
    }
}

std::string LoginToken(Loop& loop, EUserRole role) {
    static const char* const kBodies[] = {"", R"({"login":"viewer","paswd":"look"})",
                                          R"({"login":"user","paswd":"play"})",
                                          R"({"login":"admin","paswd":"secret"})"};
    const std::string body = kBodies[role];
    const std::string reply = Exchange(
        loop, "POST /auth HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    const std::size_t at = reply.find("\"token\":\"");
    Require(at != std::string::npos);
    const std::string token = reply.substr(at + 9, 38);
    Require(token.size() == 38 && token.front() == '{' && token.back() == '}');
    return token;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Loop* loop = new Loop;
    static Owner* owner = new Owner;
    if (size < 1 || size > 256 * 1024) return 0;
    const bool authorization = (data[0] & 1) != 0;
    const auto preLogin = static_cast<EUserRole>(authorization ? (data[0] >> 1) & 3 : 0);
    // Without authorization every request acts as an admin's.
    const EUserRole allowed = authorization ? preLogin : eRoleAdmin;

    // A server of its own for each input: a fresh token list.
    QVWebServer server("/");
    server.init(owner, authorization);
    evhttp_set_gencb(loop->http, RequestCallback, &server);

    std::string token;
    if (preLogin != eRoleNone) token = LoginToken(*loop, preLogin);
    std::string request(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (std::size_t at = 0; (at = request.find("@TOKEN@", at)) != std::string::npos; at += token.size())
        request.replace(at, 7, token);

    owner->Reset();
    const std::string reply = Exchange(*loop, request);
    for (int status : Statuses(reply)) Require(KnownStatus(status), "a status nobody gives", reply);
    Require(reply.empty() || StatusLineAt(reply, 0), "an answer that is no HTTP", reply);
    // Tokens are random, so no request reaches more than the login gave.
    Require(owner->needed <= allowed, "a route ran for a client without the role it needs", reply);

    // Whatever came before, the server still answers.
    const std::string after =
        Exchange(*loop, "GET /state HTTP/1.1\r\nToken: " + token + "\r\nConnection: close\r\n\r\n");
    Require(Statuses(after) == std::vector<int>{allowed >= eRoleViewer ? 200 : 401}, "no longer serving", after);
    server.stop();
    return 0;
}
