// Fuzz target: any datagram through the property server's decoder, its
// function calls (the property functions included) and its encoder.
#include "util/Log.h"
#include "util/Pack.h"
#include "util/ServerProp.h"
#include "util/uServer.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// A tool's tree behind a server that is never opened: no socket, no thread.
struct Tool {
    Tool() {
        props.Add(std::make_unique<util::Prop>("region_id", &region));
        props.Add(std::make_unique<util::Prop>("z5", &z5));
        props.Add(std::make_unique<util::Prop>("gain", &gain));
        props.Add(std::make_unique<util::Prop>("label", &label));
        server.Register(&tick);
    }
    std::uint16_t region = 7;
    std::uint8_t z5 = 1;
    double gain = 0.5;
    std::string label = "x";
    util::uStreamProvider tick{"tick"};
    util::uServer server;
    util::Props props{"Zonecaster"};
    util::ServerProp prop{server, props};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Tool* tool = [] {
        util::Log::open("/dev/null");
        return new Tool;
    }();
    // The server never takes more than this from one datagram.
    if (size > 4096) return 0;
    const util::VBuff datagram(data, data + size);
    nlohmann::json request;
    try {
        request = util::Unpack(datagram);
    } catch (const std::exception&) {
        return 0;
    }
    // What decoded re-encodes stably (bytes, not values: NaN is not equal
    // to itself).
    const util::VBuff packed = util::Pack(request);
    Require(util::Pack(util::Unpack(packed)) == packed);
    try {
        const util::VBuff answer = tool->server.Answer(datagram, (size & 1) != 0);
        const nlohmann::json decoded = util::Unpack(answer);
        Require(decoded.is_object() && decoded.contains("seqnb"));
        Require(request.is_object() && request.at("function").is_string());
    } catch (const std::exception&) {
        // Requests that get no answer.
    }
    return 0;
}
