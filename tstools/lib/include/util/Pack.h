// The property protocol's message encoding: one JSON value as CBOR.
#pragma once

#include <cstddef>

#include <nlohmann/json.hpp>

#include "util/VBuff.h"

namespace util {

// The CBOR bytes of `value` (maps with their keys in ascending order,
// integers in their shortest form). Throws Panic with the encoder's text.
VBuff Pack(const nlohmann::json& value);

// The deepest nesting of arrays and maps Unpack takes; the protocol's
// messages are flat maps.
inline constexpr std::size_t kUnpackDepth = 32;

// Decodes one CBOR item that must fill `bytes` exactly; tagged items and
// items nested deeper than kUnpackDepth are refused. Throws Panic with the
// decoder's text.
nlohmann::json Unpack(const VBuff& bytes);

}  // namespace util
