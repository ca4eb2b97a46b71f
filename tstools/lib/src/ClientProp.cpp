// The client side of the property functions, over a uClient.
#include "util/ClientProp.h"

namespace util {
namespace {

constexpr int kWait = 2;

}  // namespace

bool ClientProp::GetAll(std::string& text) const {
    const nlohmann::json answer = client.CallFunction("GetPropAll", nlohmann::json::object(), kWait);
    const auto all = answer.find("all");
    if (all == answer.end()) return false;
    text = all->get<std::string>();
    return true;
}

bool ClientProp::Get(std::string_view name, std::string& value) const {
    const nlohmann::json answer = client.CallFunction("GetProp", {{"name", name}}, kWait);
    const auto found = answer.find("value");
    if (found == answer.end()) return false;
    value = found->get<std::string>();
    return true;
}

bool ClientProp::Put(std::string_view name, std::string_view value) const {
    const nlohmann::json answer = client.CallFunction("PutProp", {{"name", name}, {"value", value}}, kWait);
    const auto succ = answer.find("succ");
    return succ != answer.end() && succ->get<bool>();
}

}  // namespace util
