// The property protocol's message encoding: one JSON value as CBOR.
#pragma once

#include <nlohmann/json.hpp>

#include "util/VBuff.h"

namespace util {

// The CBOR bytes of `value` (maps with their keys in ascending order,
// integers in their shortest form). Throws Panic with the encoder's text.
VBuff Pack(const nlohmann::json& value);

// Decodes one CBOR item that must fill `bytes` exactly; tagged items are
// refused. Throws Panic with the decoder's text.
nlohmann::json Unpack(const VBuff& bytes);

}  // namespace util
