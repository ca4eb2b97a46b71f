// The HTTP control interface: routes, token login and the embedded page,
// on one libevent loop thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "Config.h"
#include "IQVRemoteControlCallback.h"
#include "WebArchive.h"
#include "WebAuthentication.h"

struct event_base;
struct evhttp;
struct evhttp_request;

class QVWebServer {
public:
    static constexpr int kPort = 8015;
    // Bodies beyond this are refused by libevent (413) before any handler
    // sees them; the only body we read is a login.
    static constexpr std::size_t kMaxBodyBytes = 16 * 1024;
    // The request line and the header lines, counted without their line
    // ends; a longer head is refused before any handler sees it.
    static constexpr std::size_t kMaxHeaderBytes = 16 * 1024;

    explicit QVWebServer(std::string rootPath);
    virtual ~QVWebServer();
    QVWebServer(const QVWebServer&) = delete;
    QVWebServer& operator=(const QVWebServer&) = delete;

    // Sets the owner the routes call and whether requests need a token.
    bool init(IQVRemoteControlCallback* callback, bool useAuthorization);
    // Listens on 0.0.0.0:8015 and starts the loop thread. False when libevent
    // cannot be set up or the port cannot be bound.
    bool start();
    // Clears the callback, ends the loop thread and frees everything.
    // Safe to call twice; the destructor calls it.
    void stop();

    // The lock every handler runs under. Whoever changes what the callback
    // reads while the server already serves takes it too.
    std::unique_lock<std::recursive_mutex> Guard() { return std::unique_lock<std::recursive_mutex>(m_cs); }

    // The router. Never throws: a fault in a handler becomes a 500.
    void onRequest(evhttp_request* req);

private:
    void Route(evhttp_request* req);
    void RouteGet(evhttp_request* req, const std::string& path, EUserRole role);
    void RoutePost(evhttp_request* req, const std::string& path, EUserRole role);

    EUserRole checkAuthenticate(evhttp_request* req);
    bool checkUser(evhttp_request* req);
    bool sendFile(evhttp_request* req, const std::string& path);
    bool sendMixers(evhttp_request* req);
    bool createMixer(evhttp_request* req, int number);
    bool sendState(evhttp_request* req);
    bool showBlack(evhttp_request* req);
    bool sendLives(evhttp_request* req);
    bool showLive(evhttp_request* req, int number);
    bool sendFiles(evhttp_request* req);
    bool playFile(evhttp_request* req, const std::string& encodedName);
    bool sendWarningMessage(evhttp_request* req);
    void sendUnauthorizedJson(evhttp_request* req);

    void SendJson(evhttp_request* req, const nlohmann::json& body, bool withOrigin);
    void SendCommandResult(evhttp_request* req, bool ok);
    void AddCommonHeaders(evhttp_request* req, const char* contentType, bool withOrigin);
    // Ends the loop thread and frees the libevent objects.
    void FreeLoop();

    std::string m_szRootPath;
    WebAuthentication m_auth;
    WebArchive m_archive;
    IQVRemoteControlCallback* m_pICallback = nullptr;
    std::thread m_thread;
    std::recursive_mutex m_cs;
    std::string m_strServerName = "KXExt Sample";
    event_base* m_pEvent = nullptr;
    evhttp* m_pServer = nullptr;
    bool m_AccessControlAllowOriginal = true;
};

const char* bool_to_string(bool value);

// The content type the page's files are served with, by the text after the
// last "." of the name (case does not matter); "application/misc" for
// anything else.
const char* ContentTypeOf(const std::string& name);

// Reads a decimal int at the start of `text` the way the routes take their
// numbers: an optional sign and digits, whatever follows ignored. False for
// no digits or a value outside [INT_MIN + 1, INT_MAX] (the routes subtract 1).
bool ParseRouteNumber(const char* text, int* value);
