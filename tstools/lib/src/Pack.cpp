// The property protocol's message encoding: one JSON value as CBOR.
#include "util/Pack.h"

#include "util/Panic.h"

namespace util {

VBuff Pack(const nlohmann::json& value) {
    try {
        VBuff bytes;
        nlohmann::json::to_cbor(value, bytes);
        return bytes;
    } catch (const nlohmann::json::exception& e) {
        Panic::Fatal(e.what());
    }
}

nlohmann::json Unpack(const VBuff& bytes) {
    try {
        return nlohmann::json::from_cbor(bytes.begin(), bytes.end(), /*strict=*/true,
                                         /*allow_exceptions=*/true, nlohmann::json::cbor_tag_handler_t::error);
    } catch (const nlohmann::json::exception& e) {
        Panic::Fatal(e.what());
    }
}

}  // namespace util
