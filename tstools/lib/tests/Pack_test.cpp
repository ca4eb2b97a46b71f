// Property protocol messages: CBOR bytes checked against a second encoder
// (Python's cbor2), and the strictness of the decoder.
#include "util/Pack.h"
#include "util/Panic.h"

#include <gtest/gtest.h>

#include <string>

#include "peer.h"

namespace {

using nlohmann::json;
using tstest::Bytes;
using tstest::Hex;

TEST(Pack, PingRequestAndAnswerBytes) {
    // The request a client sends first and the server's answer to it.
    const json request = {{"function", "$ping"}, {"seqnb", 0}};
    EXPECT_EQ(Hex(util::Pack(request)), "a26866756e6374696f6e652470696e67657365716e6200");
    EXPECT_EQ(Hex(util::Pack(json{{"seqnb", 0}})), "a1657365716e6200");
}

// Each line: a Python literal. cbor2 encodes it (dict keys sorted by their
// bytes, as our maps keep them); we decode, re-encode and must give the same
// bytes, and cbor2 must read our bytes back to the same value.
const char kRoundTrip[] = R"(
import cbor2, sys
for line in sys.stdin:
    value = eval(line)
    if isinstance(value, dict):
        value = dict(sorted(value.items(), key=lambda kv: kv[0].encode()))
    print(cbor2.dumps(value).hex())
)";

TEST(Pack, AgreesWithCbor2) {
    const char* kValues[] = {
        R"({"function": "PutProp", "name": "z5", "value": "0", "seqnb": 255})",
        R"({"all": "Zonecaster.region_id=7\nZonecaster.z5=1", "seqnb": 3})",
        R"({"error": "unknown function", "seqnb": None})",
        R"({"succ": False, "seqnb": 23})",   // 23 is the last one-byte integer
        R"({"seqnb": 24, "server": 65535})",  // 24 takes a second byte
        R"({"seqnb": 256, "b": -1, "a": -500})",
        R"({"z": [1, "x", {"k": True}, b"\x00\xff"], "seqnb": 4294967296})",
        R"({"long": "x" * 300})",
        R"({"deepest": eval("[" * 31 + "0" + "]" * 31)})",  // the map and 31 arrays: the deepest taken
    };
    std::string input;
    for (const char* v : kValues) input += std::string(v) + "\n";
    const auto theirs = tstest::Lines(tstest::RunPython(kRoundTrip, input));
    ASSERT_EQ(theirs.size(), std::size(kValues));
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        const auto raw = Bytes(theirs[i]);
        const util::VBuff bytes(raw.begin(), raw.end());
        const json value = util::Unpack(bytes);
        EXPECT_EQ(Hex(util::Pack(value)), theirs[i]) << kValues[i];
    }
}

TEST(Pack, DecoderIsStrict) {
    const std::pair<const char*, const char*> kRefused[] = {
        {"", "empty"},
        {"a1657365716e6200ff", "a byte after the item"},
        {"c0a0", "a tagged item"},
        {"d9d9f7a0", "the self-describing tag"},
        {"a1657365716e", "cut inside a key"},
        {"7b4000000000000000", "a declared 2^62-byte text"},
        {"9b4000000000000000", "a declared 2^62-item array"},
        {"1f", "a reserved additional value"},
    };
    for (const auto& [hex, why] : kRefused) {
        const auto raw = Bytes(hex);
        EXPECT_THROW(util::Unpack(util::VBuff(raw.begin(), raw.end())), util::Panic) << why;
    }
}

// Nesting beyond the bound is refused before the decoder descends further,
// whatever follows: a 4 KiB datagram of nested arrays must cost no more than
// a flat one.
TEST(Pack, DecoderRefusesNestingPastTheBound) {
    // `levels` times `level`, then `inner`.
    const auto nested = [](std::size_t levels, const std::string& level, const std::string& inner) {
        std::string bytes;
        for (std::size_t i = 0; i < levels; ++i) bytes += level;
        return bytes + inner;
    };
    const std::string array = "\x81";       // an array of one item
    const std::string map = "\xa1\x61\x61";  // a map of one item, its key "a"
    const std::pair<std::string, const char*> kRefused[] = {
        {nested(util::kUnpackDepth + 1, array, std::string(1, '\0')), "one array too many"},
        {nested(util::kUnpackDepth + 1, map, ""), "one map too many, cut short after it"},
        {nested(4095, array, std::string(1, '\0')), "a whole datagram of arrays"},
        {nested(4095, array, ""), "a whole datagram of arrays, never closed"},
    };
    for (const auto& [bytes, why] : kRefused) {
        try {
            util::Unpack(util::VBuff(bytes.begin(), bytes.end()));
            ADD_FAILURE() << why << ": decoded";
        } catch (const util::Panic& e) {
            EXPECT_NE(std::string(e.what()).find("nested deeper than 32 levels"), std::string::npos)
                << why << ": " << e.what();
        }
    }
    // The deepest item taken, of maps this time (arrays meet cbor2 above).
    const std::string deepest = nested(util::kUnpackDepth, map, std::string(1, '\0'));
    EXPECT_NO_THROW(util::Unpack(util::VBuff(deepest.begin(), deepest.end())));
}

TEST(Pack, DecoderTextNamesTheFault) {
    const auto raw = Bytes("a1657365716e6200ff");
    try {
        util::Unpack(util::VBuff(raw.begin(), raw.end()));
        FAIL() << "trailing byte accepted";
    } catch (const util::Panic& e) {
        EXPECT_NE(std::string(e.what()).find("parse_error"), std::string::npos) << e.what();
    }
}

}  // namespace
