// A small blocking HTTP/1.1 client for the tests: one request per
// connection, the raw reply parsed into status, headers and body.
#pragma once

#include <map>
#include <string>
#include <strings.h>

namespace vptest {

struct CaseLess {
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

struct HttpReply {
    int status = 0;  // 0: no reply (refused, timed out, closed early)
    std::string reason;
    std::map<std::string, std::string, CaseLess> headers;
    std::string body;
    bool Has(const std::string& name) const { return headers.count(name) != 0; }
    std::string Header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

// Sends `method target` with the extra header lines (each "Name: value\r\n")
// and the body to 127.0.0.1:port, and reads the reply until the server
// closes the connection or the bound of `timeoutMs` passes.
HttpReply Request(const std::string& method, const std::string& target, const std::string& extraHeaders = "",
                  const std::string& body = "", int port = 8015, int timeoutMs = 5000);

inline HttpReply Get(const std::string& target, const std::string& extraHeaders = "") {
    return Request("GET", target, extraHeaders);
}

// Writes raw bytes and returns whatever comes back before the server closes
// or the bound passes.
std::string RawExchange(const std::string& bytes, int port = 8015, int timeoutMs = 5000);

struct RawReply {
    std::string bytes;
    bool closed = false;  // the server closed (or reset) before the bound passed
};
// RawExchange that also tells a closed connection from one left open.
RawReply RawSession(const std::string& bytes, int port = 8015, int timeoutMs = 5000);

}  // namespace vptest
