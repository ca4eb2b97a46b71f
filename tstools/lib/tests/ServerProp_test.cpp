// The property functions and the server's call rules, run in process
// (no socket): the answers a tool's tree gives to each kind of request.
#include "util/ServerProp.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "util/Pack.h"
#include "util/Panic.h"
#include "loglines.h"

namespace {

using nlohmann::json;

// The generator's tree: region 7, zone 5 on.
struct Tree {
    // Members initialise in declaration order, so server and props already exist when prop
    // receives them. The variables region and z5 stand first and are therefore destroyed last,
    // after the Prop objects that were given their addresses.
    Tree() : prop(server, props) {
        // Ownership of the Prop moves into props, while the variable stays here, so a test can
        // compare what a request reports with the variable itself.
        props.Add(std::make_unique<util::Prop>("region_id", &region));
        props.Add(std::make_unique<util::Prop>("z5", &z5));
    }
    // Hands the request to the server as JSON, without packing. The sender counts as trusted
    // unless a test says otherwise, because PutProp is refused for others.
    json Call(const json& request, bool trusted = true) { return server.exec_function(request, trusted); }

    std::uint16_t region = 7;
    std::uint8_t z5 = 1;
    util::uServer server;
    util::Props props{"Zonecaster"};
    util::ServerProp prop;
};

// One request with its complete answer. The two are compared as whole JSON values, so a surplus
// key in the answer fails as much as a missing one.
struct Case {
    const char* why;
    json request;
    json answer;
};

TEST(ServerProp, AnswersByFunction) {
    // The JSON library's message when a value that is not text is read as a string. The actual
    // type is appended: "null" for an absent key, "number" for 1.
    const std::string type_error = "[json.exception.type_error.302] type must be string, but is ";
    const Case kCases[] = {
        {"listing", {{"function", "GetPropAll"}, {"seqnb", 1}},
         {{"all", "Zonecaster.region_id=7\nZonecaster.z5=1"}, {"seqnb", 1}}},
        {"one value", {{"function", "GetProp"}, {"name", "region_id"}, {"seqnb", 2}}, {{"value", "7"}, {"seqnb", 2}}},
        {"names are below the root", {{"function", "GetProp"}, {"name", "Zonecaster.region_id"}, {"seqnb", 3}},
         {{"seqnb", 3}}},
        {"unknown name: no value, no error", {{"function", "GetProp"}, {"name", "z99"}, {"seqnb", 4}}, {{"seqnb", 4}}},
        {"no name", {{"function", "GetProp"}, {"seqnb", 5}}, {{"error", type_error + "null"}, {"seqnb", 5}}},
        {"numeric value", {{"function", "PutProp"}, {"name", "z5"}, {"value", 1}, {"seqnb", 6}},
         {{"error", type_error + "number"}, {"seqnb", 6}}},
        {"value checked before the name", {{"function", "PutProp"}, {"name", "nope"}, {"seqnb", 7}},
         {{"error", type_error + "null"}, {"seqnb", 7}}},
        {"out of range", {{"function", "PutProp"}, {"name", "region_id"}, {"value", "70000"}, {"seqnb", 8}},
         {{"succ", false}, {"seqnb", 8}}},
        {"unknown function", {{"function", "Nope"}, {"seqnb", 3}}, {{"error", "unknown function"}, {"seqnb", 3}}},
        {"no seqnb", {{"function", "$ping"}}, {{"seqnb", nullptr}}},
        {"seqnb of any type is copied", {{"function", "$ping"}, {"seqnb", "x"}}, {{"seqnb", "x"}}},
        {"unknown service opens nothing", {{"function", "$subscribe"}, {"service", "none"}, {"client", 5}, {"seqnb", 9}},
         {{"seqnb", 9}}},
        {"unsubscribe without subscription", {{"function", "$unsubscribe"}, {"client", 5}, {"seqnb", 10}},
         {{"seqnb", 10}}},
    };
    for (const auto& c : kCases) {
        // A fresh tree for each case, so that no request can depend on what an earlier one stored.
        Tree tree;
        EXPECT_EQ(tree.Call(c.request), c.answer) << c.why;
        // None of these requests may change a variable. The value 70000 does not fit 16 bits, and
        // cut down it would be stored as 70000 - 65536 = 4464, so an unchanged 7 proves that the
        // range is checked before storing.
        EXPECT_EQ(tree.region, 7) << c.why;
        EXPECT_EQ(tree.z5, 1) << c.why;
    }
}

TEST(ServerProp, PutChangesTheBoundVariable) {
    Tree tree;
    // The expected value stands in its own parentheses because the preprocessor would otherwise
    // split the macro argument at the commas inside the braces.
    EXPECT_EQ(tree.Call({{"function", "PutProp"}, {"name", "z5"}, {"value", "0"}, {"seqnb", 1}}),
              (json{{"succ", true}, {"seqnb", 1}}));
    EXPECT_EQ(tree.z5, 0);
    // Leading digits are enough: "12abc" stores 12 and counts as a success.
    EXPECT_EQ(tree.Call({{"function", "PutProp"}, {"name", "region_id"}, {"value", "12abc"}, {"seqnb", 2}}),
              (json{{"succ", true}, {"seqnb", 2}}));
    EXPECT_EQ(tree.region, 12);
    // Without a leading digit nothing is stored, so z5 keeps the 0 from the first request.
    EXPECT_EQ(tree.Call({{"function", "PutProp"}, {"name", "z5"}, {"value", "x"}, {"seqnb", 3}}),
              (json{{"succ", false}, {"seqnb", 3}}));
    EXPECT_EQ(tree.z5, 0);
}

// The refusal comes back as an ordinary answer with its seqnb, leaves the variable alone and
// writes one log line.
TEST(ServerProp, PutFromAnUntrustedSenderIsRefused) {
    Tree tree;
    tstest::LogLines log;
    EXPECT_EQ(tree.Call({{"function", "PutProp"}, {"name", "z5"}, {"value", "0"}, {"seqnb", 1}}, false),
              (json{{"error", "access denied"}, {"seqnb", 1}}));
    EXPECT_EQ(tree.z5, 1);
    EXPECT_EQ(log.Count("uServer refused PutProp from "), 1u);
    // Reading stays open to everyone.
    EXPECT_EQ(tree.Call({{"function", "GetProp"}, {"name", "z5"}, {"seqnb", 2}}, false),
              (json{{"value", "1"}, {"seqnb", 2}}));
}

// Answer works on packed bytes and throws for these requests, where exec_function would hand back
// an error object for a failed handler.
TEST(ServerProp, RequestsThatGetNoAnswer) {
    Tree tree;
    // An array has no named members, so adding "seqnb" to this result throws.
    tree.server.Register("Array", [](json&) { return json::array({1}); });
    const json kSilent[] = {
        json::array({"function", "$ping"}),   // not a map
        json("$ping"),
        json{{"seqnb", 1}},                   // no function
        json{{"function", 5}, {"seqnb", 1}},  // function not text
        json{{"function", "Array"}, {"seqnb", 1}},  // a result that cannot take "seqnb"
        json{{"function", "$ping"}, {"seqnb", std::string("\xc3\x28")}},  // not UTF-8
    };
    // The streamed text is evaluated only if the expectation fails.
    for (const auto& request : kSilent)
        EXPECT_THROW(tree.server.Answer(util::Pack(request), true), std::exception) << request.dump(-1, ' ', true);
}

// An exception from a handler does not leave exec_function. Its what() text becomes "error", and
// the seqnb is still copied, so the caller can match the failure to its request.
TEST(ServerProp, HandlerFailuresBecomeErrors) {
    Tree tree;
    tree.server.Register("Throws", [](json&) -> json { throw std::runtime_error("broken"); });
    // A null handler is accepted at registration. Calling the empty std::function throws
    // std::bad_function_call, which takes the same way into the answer as the handler above.
    tree.server.Register("Empty", nullptr);
    EXPECT_EQ(tree.Call({{"function", "Throws"}, {"seqnb", 1}}), (json{{"error", "broken"}, {"seqnb", 1}}));
    EXPECT_EQ(tree.Call({{"function", "Empty"}, {"seqnb", 2}}), (json{{"error", "bad_function_call"}, {"seqnb", 2}}));
}

TEST(ServerProp, DuplicateNamesKeepTheFirst) {
    Tree tree;
    tstest::LogLines log;
    // The ServerProp inside Tree registered GetPropAll first, so this second handler is logged and
    // dropped, and the call below still lists the tree.
    tree.server.Register("GetPropAll", [](json&) { return json{{"all", "other"}}; });
    EXPECT_TRUE(log.Has(3, "uServer ignored duplicate function GetPropAll"));
    EXPECT_EQ(tree.Call({{"function", "GetPropAll"}, {"seqnb", 1}})["all"], "Zonecaster.region_id=7\nZonecaster.z5=1");
}

TEST(ServerProp, TrustedSenders) {
    util::uServer server;
    auto address = [](const char* text) {
        // make_unique zeroes the storage, which is large and aligned enough for an address of any
        // family. The temporary pointer lives to the end of the full expression, so get() stays
        // valid during the Trusted call.
        auto storage = std::make_unique<sockaddr_storage>();
        auto& in = reinterpret_cast<sockaddr_in&>(*storage);
        in.sin_family = AF_INET;
        inet_pton(AF_INET, text, &in.sin_addr);
        return storage;
    };
    EXPECT_TRUE(server.Trusted(address("127.0.0.1").get()));
    EXPECT_TRUE(server.Trusted(address("127.255.0.9").get()));
    EXPECT_FALSE(server.Trusted(address("10.0.0.2").get()));
    EXPECT_FALSE(server.Trusted(nullptr));
}

}  // namespace
