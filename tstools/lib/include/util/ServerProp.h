// The property functions of a tool: its property tree served by a uServer.
#pragma once

#include "util/Props.h"
#include "util/uServer.h"

namespace util {

// Registers on the server, in this order:
//   "GetPropAll"           -> {"all": the tree's text form};
//   "GetProp" {name}       -> {"value": the property's text};
//   "PutProp" {name,value} -> {"succ": whether from_string took the text};
// names are paths below the root, values are always JSON strings. An
// unknown name answers no "value" or "succ"; a missing or non-string key
// raises the JSON library's type error (the server answers its text).
// "PutProp" changes state, so the server takes it only from trusted senders.
//
// The handlers run on the server's receiving thread and take no lock: the
// variables bound to the tree must be accessed atomically by their owner,
// and the server must be closed before this object or the tree goes.
class ServerProp {
public:
    // Both must outlive this object; the tree may still be empty.
    ServerProp(uServer& server, Props& props);

private:
    Props& props;
};

}  // namespace util
