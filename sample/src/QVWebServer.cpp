// The HTTP control interface over libevent's evhttp.
#include "QVWebServer.h"

#include <event2/buffer.h>
#include <event2/event.h>
#include <event2/http.h>
#include <event2/keyvalq_struct.h>
#include <event2/thread.h>
#include <strings.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "qv/osutil.h"

using nlohmann::json;

namespace {

struct table_entry {
    const char* extension;
    const char* content_type;
};

const table_entry content_type_table[] = {
    {"txt", "text/plain"},
    {"c", "text/plain"},
    {"h", "text/plain"},
    {"html", "text/html"},
    {"htm", "text/htm"},
    {"js", "application/javascript"},
    {"css", "text/css"},
    {"gif", "image/gif"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"png", "image/png"},
    {"ico", "image/x-icon"},
    {"pdf", "application/pdf"},
    {"ps", "application/postscript"},
    {"svg", "image/svg+xml"},
    {"json", "application/json"},
    {"otf", "application/x-font-opentype"},
    {nullptr, nullptr},
};

bool StartsWith(const std::string& text, const char* prefix) { return text.compare(0, std::strlen(prefix), prefix) == 0; }

// Texts that are not UTF-8 (file names are bytes) are replaced, not thrown.
std::string Dump(const json& body) { return body.dump(-1, ' ', false, json::error_handler_t::replace); }

void RequestCallback(evhttp_request* req, void* context) {
    if (context == nullptr) {
        evhttp_send_error(req, HTTP_NOTFOUND, nullptr);
        return;
    }
    static_cast<QVWebServer*>(context)->onRequest(req);
}

void UsePthreads() {
    // Without this, a loop break from another thread does not wake epoll.
    static const int once = evthread_use_pthreads();
    (void)once;
}

}  // namespace

const char* bool_to_string(bool value) { return value ? "true" : "false"; }

const char* ContentTypeOf(const std::string& name) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos) return "application/misc";
    const char* ext = name.c_str() + dot + 1;
    for (const table_entry* row = content_type_table; row->extension; ++row)
        if (strcasecmp(row->extension, ext) == 0) return row->content_type;
    return "application/misc";
}

bool ParseRouteNumber(const char* text, int* value) {
    const char* p = text;
    if (*p == '+' || *p == '-') ++p;
    if (*p < '0' || *p > '9') return false;
    errno = 0;
    long n = std::strtol(text, nullptr, 10);
    if (errno == ERANGE || n <= INT_MIN || n > INT_MAX) return false;
    *value = static_cast<int>(n);
    return true;
}

QVWebServer::QVWebServer(std::string rootPath) : m_szRootPath(std::move(rootPath)) {}

QVWebServer::~QVWebServer() { stop(); }

bool QVWebServer::init(IQVRemoteControlCallback* callback, bool useAuthorization) {
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    m_pICallback = callback;
    m_auth.Enable(useAuthorization);
    return true;
}

bool QVWebServer::start() {
    if (m_pEvent != nullptr) return false;
    UsePthreads();
    m_pEvent = event_base_new();
    if (m_pEvent == nullptr) return false;
    m_pServer = evhttp_new(m_pEvent);
    if (m_pServer == nullptr) {
        FreeLoop();
        return false;
    }
    DbgText("\n");
    DbgText("Run HTTP server on address=ANY & port=%d...\n", kPort);
    DbgText("Commands:\n");
    DbgText("   /mixers - return list of title engines\n");
    DbgText("   /get_warning - return error info\n");
    DbgText("   /mixer/N - create mixer on title engine with number N (1, 2, 3...)\n");
    DbgText("   /state - return playback state (0=none, 1=black, 2,3=movie, 5=transition, 10-19=live0..live9)\n");
    DbgText("   /black - show black screen\n");
    DbgText("   /lives - return list of live inputs\n");
    DbgText("   /live/N - show line input number N (1, 2, 3...)\n");
    DbgText("   /files - return list of files for playback\n");
    DbgText("   /play/filename - play file with specified file name\n");
    DbgText("\n");
    if (!m_auth.Enabled())
        DbgText("WARNING: authorization is off: anyone who reaches port %d can control playout\n", kPort);

    if (evhttp_bind_socket(m_pServer, "0.0.0.0", kPort) != 0) {
        DbgText("QVWebServer::start ERROR - can't bind port %d: %s\n", kPort, std::strerror(errno));
        FreeLoop();
        return false;
    }
    // Every method reaches the router, which answers what it does not serve
    // with 405 rather than leaving the connection hanging.
    evhttp_set_allowed_methods(m_pServer, EVHTTP_REQ_GET | EVHTTP_REQ_POST | EVHTTP_REQ_HEAD | EVHTTP_REQ_PUT |
                                              EVHTTP_REQ_DELETE | EVHTTP_REQ_OPTIONS | EVHTTP_REQ_TRACE |
                                              EVHTTP_REQ_CONNECT | EVHTTP_REQ_PATCH);
    evhttp_set_max_body_size(m_pServer, kMaxBodyBytes);
    evhttp_set_max_headers_size(m_pServer, kMaxHeaderBytes);
    evhttp_set_gencb(m_pServer, RequestCallback, this);
    event_base* base = m_pEvent;
    m_thread = std::thread([base] { event_base_dispatch(base); });
    return true;
}

void QVWebServer::stop() {
    {
        std::lock_guard<std::recursive_mutex> lock(m_cs);
        m_pICallback = nullptr;
    }
    // m_cs is not held here: a handler waiting for it must be able to finish
    // before the loop can end.
    FreeLoop();
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    m_archive.Close();
}

void QVWebServer::FreeLoop() {
    if (m_pEvent == nullptr) return;
    // loopexit, not loopbreak: it queues an event, so it also ends a loop
    // that has not started running yet.
    event_base_loopexit(m_pEvent, nullptr);
    if (m_thread.joinable()) m_thread.join();
    if (m_pServer != nullptr) evhttp_free(m_pServer);
    event_base_free(m_pEvent);
    m_pServer = nullptr;
    m_pEvent = nullptr;
}

void QVWebServer::onRequest(evhttp_request* req) {
    try {
        std::lock_guard<std::recursive_mutex> lock(m_cs);
        Route(req);
    } catch (const std::exception& e) {
        DbgText("QVWebServer::onRequest ERROR - %s\n", e.what());
        evhttp_send_error(req, HTTP_INTERNAL, nullptr);
    } catch (...) {
        DbgText("QVWebServer::onRequest ERROR - unexpected exception\n");
        evhttp_send_error(req, HTTP_INTERNAL, nullptr);
    }
}

void QVWebServer::Route(evhttp_request* req) {
    const EUserRole role = checkAuthenticate(req);
    // Routes look at the path alone; a query never changes the route.
    const evhttp_uri* uri = evhttp_request_get_evhttp_uri(req);
    const char* rawPath = uri ? evhttp_uri_get_path(uri) : nullptr;
    const std::string path = rawPath ? rawPath : "";
    switch (evhttp_request_get_command(req)) {
    case EVHTTP_REQ_GET:
        RouteGet(req, path, role);
        break;
    case EVHTTP_REQ_POST:
        DbgText("POST request '%s'\n", rawPath ? rawPath : "NULL");
        RoutePost(req, path, role);
        break;
    default: {
        // evhttp_send_error would drop the Allow header; build the reply here.
        std::unique_ptr<evbuffer, decltype(&evbuffer_free)> out(evbuffer_new(), evbuffer_free);
        if (!out) throw std::bad_alloc();
        evbuffer_add_printf(out.get(), "Method Not Allowed\n");
        evhttp_add_header(evhttp_request_get_output_headers(req), "Allow", "GET, POST");
        AddCommonHeaders(req, "text/plain", false);
        evhttp_send_reply(req, 405, "Method Not Allowed", out.get());
        break;
    }
    }
}

void QVWebServer::RouteGet(evhttp_request* req, const std::string& path, EUserRole role) {
    if (!StartsWith(path, "/state")) DbgText("GET request '%s'\n", evhttp_request_get_uri(req));

    // Each route: its prefix, the role it needs, and what it does.
    auto need = [&](EUserRole needed) {
        if (role >= needed) return true;
        sendUnauthorizedJson(req);
        return false;
    };
    auto answer = [&](bool ok) {
        if (!ok) evhttp_send_error(req, HTTP_NOTFOUND, nullptr);
    };
    int number = 0;
    if (path == "/") {
        answer(sendFile(req, "/index.html"));
    } else if (StartsWith(path, "/mixers")) {
        if (need(eRoleViewer)) answer(sendMixers(req));
    } else if (StartsWith(path, "/get_warning")) {
        if (need(eRoleViewer)) answer(sendWarningMessage(req));
    } else if (StartsWith(path, "/mixer")) {
        if (!StartsWith(path, "/mixer/") || !ParseRouteNumber(path.c_str() + 7, &number))
            answer(false);
        else if (need(eRoleAdmin))
            answer(createMixer(req, number));
    } else if (StartsWith(path, "/state")) {
        if (need(eRoleViewer)) answer(sendState(req));
    } else if (StartsWith(path, "/black")) {
        if (need(eRoleUser)) answer(showBlack(req));
    } else if (StartsWith(path, "/lives")) {
        if (need(eRoleViewer)) answer(sendLives(req));
    } else if (StartsWith(path, "/live")) {
        if (!StartsWith(path, "/live/") || !ParseRouteNumber(path.c_str() + 6, &number))
            answer(false);
        else if (need(eRoleUser))
            answer(showLive(req, number));
    } else if (StartsWith(path, "/files")) {
        if (need(eRoleViewer)) answer(sendFiles(req));
    } else if (StartsWith(path, "/play")) {
        if (need(eRoleUser)) answer(playFile(req, path.substr(StartsWith(path, "/play/") ? 6 : 5)));
    } else {
        answer(sendFile(req, path));
    }
}

void QVWebServer::RoutePost(evhttp_request* req, const std::string& path, EUserRole role) {
    if (StartsWith(path, "/auth")) {
        if (!checkUser(req)) evhttp_send_error(req, HTTP_NOTFOUND, nullptr);
        return;
    }
    if (role < eRoleAdmin) {
        evhttp_send_reply(req, 401, "Unauthorized", nullptr);
        return;
    }
    int number = 0;
    if (StartsWith(path, "/create_mixer/") && ParseRouteNumber(path.c_str() + 14, &number)) {
        if (createMixer(req, number)) return;
    }
    evhttp_send_error(req, HTTP_NOTFOUND, nullptr);
}

EUserRole QVWebServer::checkAuthenticate(evhttp_request* req) {
    // Header names are case-insensitive; evhttp_find_header compares so.
    return m_auth.RoleOf(m_auth.Enabled() ? evhttp_find_header(evhttp_request_get_input_headers(req), "Token")
                                          : nullptr);
}

bool QVWebServer::checkUser(evhttp_request* req) {
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (m_pICallback == nullptr) return false;
    evbuffer* in = evhttp_request_get_input_buffer(req);
    std::size_t length = in ? evbuffer_get_length(in) : 0;
    if (length == 0) return false;
    std::string body(length, '\0');
    if (evbuffer_copyout(in, body.data(), length) != static_cast<ev_ssize_t>(length)) return false;
    const auto credentials = WebAuthentication::ParseLogin(body);
    if (!credentials) return false;

    EUserRole role = m_pICallback->checkUser(credentials->login, credentials->paswd);
    if (role == eRoleNone) {
        evhttp_send_reply(req, 401, "Unauthorized", nullptr);
        return true;
    }
    const sTokenInfo& token = m_auth.Issue(credentials->login, role);
    // No origin header: a page of another site must not read a token.
    SendJson(req, json{{"role", static_cast<int>(role)}, {"token", token.m_strGuid}}, false);
    return true;
}

void QVWebServer::AddCommonHeaders(evhttp_request* req, const char* contentType, bool withOrigin) {
    evkeyvalq* headers = evhttp_request_get_output_headers(req);
    evhttp_add_header(headers, "Server", m_strServerName.c_str());
    evhttp_add_header(headers, "Content-Type", contentType);
    if (withOrigin && m_AccessControlAllowOriginal) evhttp_add_header(headers, "Access-Control-Allow-Origin", "*");
}

void QVWebServer::SendJson(evhttp_request* req, const json& body, bool withOrigin) {
    std::string text = Dump(body);
    std::unique_ptr<evbuffer, decltype(&evbuffer_free)> out(evbuffer_new(), evbuffer_free);
    if (!out) throw std::bad_alloc();
    evbuffer_add(out.get(), text.data(), text.size());
    AddCommonHeaders(req, "application/json", withOrigin);
    evhttp_send_reply(req, HTTP_OK, "OK", out.get());
}

void QVWebServer::sendUnauthorizedJson(evhttp_request* req) {
    std::unique_ptr<evbuffer, decltype(&evbuffer_free)> out(evbuffer_new(), evbuffer_free);
    if (!out) throw std::bad_alloc();
    evbuffer_add(out.get(), "null", 4);
    AddCommonHeaders(req, "application/json", true);
    evhttp_send_reply(req, 401, "Unauthorized", out.get());
}

void QVWebServer::SendCommandResult(evhttp_request* req, bool ok) {
    if (ok)
        evhttp_send_reply(req, HTTP_OK, "OK", nullptr);
    else
        evhttp_send_reply(req, HTTP_INTERNAL, "Can't execute the request", nullptr);
}

bool QVWebServer::sendMixers(evhttp_request* req) {
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (m_pICallback == nullptr) return false;
    json list = json::array();
    int number = 1;
    for (const sMixerInfo& m : m_pICallback->getMixers()) {
        char fps[64];
        std::snprintf(fps, sizeof fps, "%f", m.fRate);
        list.push_back({{"dx", m.nDX},
                        {"dy", m.nDY},
                        {"field_order", static_cast<int>(m.eFieldOrder)},
                        {"fps", fps},
                        {"name", m.strName},
                        {"number", number++}});
    }
    SendJson(req, list, true);
    return true;
}

bool QVWebServer::sendLives(evhttp_request* req) {
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (m_pICallback == nullptr) return false;
    json list = json::array();
    for (const sLiveInfo& l : m_pICallback->getLives()) list.push_back({{"name", l.strName}, {"number", l.nIndex}});
    SendJson(req, list, true);
    return true;
}

bool QVWebServer::sendFiles(evhttp_request* req) {
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (m_pICallback == nullptr) return false;
    json list = json::array();
    for (const sFileInfo& f : m_pICallback->getFiles()) list.push_back({{"name", f.strName}, {"number", f.nIndex}});
    SendJson(req, list, true);
    return true;
}

bool QVWebServer::sendWarningMessage(evhttp_request* req) {
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (m_pICallback == nullptr) return false;
    SendJson(req, json{{"warning", m_pICallback->getMessage()}}, true);
    return true;
}

bool QVWebServer::sendState(evhttp_request* req) {
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (m_pICallback == nullptr) return false;
    std::string text = std::to_string(static_cast<int>(m_pICallback->onGetState()));
    std::unique_ptr<evbuffer, decltype(&evbuffer_free)> out(evbuffer_new(), evbuffer_free);
    if (!out) throw std::bad_alloc();
    evbuffer_add(out.get(), text.data(), text.size());
    AddCommonHeaders(req, "text/plain", true);
    evhttp_send_reply(req, HTTP_OK, "OK", out.get());
    return true;
}

bool QVWebServer::createMixer(evhttp_request* req, int number) {
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (m_pICallback == nullptr) return false;
    SendCommandResult(req, m_pICallback->onCreateMixer(number - 1));
    return true;
}

bool QVWebServer::showBlack(evhttp_request* req) {
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (m_pICallback == nullptr) return false;
    SendCommandResult(req, m_pICallback->onShowBlack());
    return true;
}

bool QVWebServer::showLive(evhttp_request* req, int number) {
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (m_pICallback == nullptr) return false;
    SendCommandResult(req, m_pICallback->onShowLive(number - 1));
    return true;
}

bool QVWebServer::playFile(evhttp_request* req, const std::string& encodedName) {
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (m_pICallback == nullptr) return false;
    std::size_t length = 0;
    std::unique_ptr<char, decltype(&std::free)> name(evhttp_uridecode(encodedName.c_str(), 0, &length), std::free);
    if (!name) throw std::bad_alloc();
    // An escaped NUL would cut the name short of what the client asked for.
    if (std::strlen(name.get()) != length) {
        DbgText("QVWebServer::playFile ERROR - the name holds a NUL\n");
        SendCommandResult(req, false);
        return true;
    }
    SendCommandResult(req, m_pICallback->onPlayFile(name.get()));
    return true;
}

bool QVWebServer::sendFile(evhttp_request* req, const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(m_cs);
    if (m_pICallback == nullptr || path.empty()) return false;
    if (!m_archive.Open()) return false;
    const auto file = m_archive.Find(path);
    if (!file) return false;

    std::unique_ptr<evbuffer, decltype(&evbuffer_free)> out(evbuffer_new(), evbuffer_free);
    if (!out) throw std::bad_alloc();
    evbuffer_add(out.get(), file->bytes.data(), file->bytes.size());
    AddCommonHeaders(req, ContentTypeOf(file->name), true);
    evhttp_send_reply(req, HTTP_OK, "OK", out.get());
    return true;
}
