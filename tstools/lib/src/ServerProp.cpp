// The property functions of a tool: its property tree served by a uServer.
#include "util/ServerProp.h"

namespace util {

// Registers three request handlers that read and write the property tree as text. Each handler
// captures this, so the object must stay alive and in place as long as the server can call them.
ServerProp::ServerProp(uServer& server, Props& tree) : props(tree) {
    server.Register("GetPropAll", [this](nlohmann::json&) {
        nlohmann::json answer;
        answer["all"] = props.to_string();
        return answer;
    });
    server.Register("GetProp", [this](nlohmann::json& request) {
        const std::string name = request["name"].get<std::string>();
        nlohmann::json answer = nlohmann::json::object();
        // An unknown name is answered with an empty object, without "value".
        if (const Prop* prop = props.Find(name)) answer["value"] = prop->to_string();
        return answer;
    });
    server.Register(
        "PutProp",
        [this](nlohmann::json& request) {
            const std::string name = request["name"].get<std::string>();
            const std::string value = request["value"].get<std::string>();
            nlohmann::json answer = nlohmann::json::object();
            // "succ" is false for a read-only property or text that does not parse, and absent
            // when the name is unknown.
            if (Prop* prop = props.Find(name)) answer["succ"] = prop->from_string(value);
            return answer;
        },
        /*changes_state=*/true);
}

}  // namespace util
