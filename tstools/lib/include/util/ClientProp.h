// The client side of the property functions, over a uClient.
#pragma once

#include <string>
#include <string_view>

#include "util/uClient.h"

namespace util {

// Each call waits 2 seconds for its answer. Failures of the exchange
// itself (nothing sent, no answer, another "seqnb") pass through as the
// client throws them; an answer key of the wrong JSON type raises the JSON
// library's type error.
class ClientProp {
public:
    // The client is opened and owned by the caller.
    explicit ClientProp(uClient& client) : client(client) {}

    // The server's whole tree as text; false when the answer has no "all".
    bool GetAll(std::string& text) const;
    // One property's text; false when the answer has no "value".
    bool Get(std::string_view name, std::string& value) const;
    // Changes one property; the answer's "succ", false without one.
    bool Put(std::string_view name, std::string_view value) const;

private:
    uClient& client;
};

}  // namespace util
