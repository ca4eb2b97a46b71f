// The property protocol's message encoding: one JSON value as CBOR.
#include "util/Pack.h"

#include <string>

#include "util/Panic.h"

namespace util {
namespace {

using DomParser = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;

// The decoder's own parser with a nesting bound. The decoder descends one
// call per level and its cost grows faster than the depth, so a single
// datagram of nested arrays would hold the server's thread for seconds;
// refusing at the first level too deep stops the descent at once.
class BoundedParser : public DomParser {
public:
    explicit BoundedParser(nlohmann::json& result) : DomParser(result, /*allow_exceptions=*/true) {}

    bool start_object(std::size_t size) { return Enter() && DomParser::start_object(size); }
    bool start_array(std::size_t size) { return Enter() && DomParser::start_array(size); }
    bool end_object() {
        --depth_;
        return DomParser::end_object();
    }
    bool end_array() {
        --depth_;
        return DomParser::end_array();
    }

    bool too_deep() const { return too_deep_; }

private:
    bool Enter() {
        if (++depth_ <= kUnpackDepth) return true;
        too_deep_ = true;
        return false;
    }

    std::size_t depth_ = 0;
    bool too_deep_ = false;
};

}  // namespace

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
    nlohmann::json result;
    BoundedParser parser(result);
    bool complete = false;
    try {
        // Strict: the item must fill the bytes; tags are refused.
        complete = nlohmann::json::sax_parse(bytes.begin(), bytes.end(), &parser, nlohmann::json::input_format_t::cbor,
                                             /*strict=*/true);
    } catch (const nlohmann::json::exception& e) {
        Panic::Fatal(e.what());
    }
    if (parser.too_deep())
        Panic::Fatal("CBOR item nested deeper than " + std::to_string(kUnpackDepth) + " levels");
    if (!complete) Panic::Fatal("CBOR item not decoded");
    return result;
}

}  // namespace util
