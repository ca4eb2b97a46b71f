// Runtime strings as the simulations take and hand them out.
#pragma once

#include <string>

#include "qv/QVBSTR.h"

namespace qvsim {

// The caller's text. False for a handle that is not a runtime string block
// (no tag before it): the callee must neither read nor free it. A null
// handle is the empty text.
bool ReadString(qv::QVBSTR s, std::string* text);

// A new block the caller frees with QVSysFreeString; null for empty text
// when `nullWhenEmpty`.
qv::QVBSTR MakeString(const std::string& text, bool nullWhenEmpty = false);

} // namespace qvsim
