// Reading the JSON-lines journals that simulations and fakes write.
#pragma once

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "qvtest/process.h"

namespace vptest {

using nlohmann::json;

// The journal's lines of event `ev` (all when empty) that match `where`.
inline std::vector<json> Journal(const std::string& path, const std::string& ev = "",
                                 const std::function<bool(const json&)>& where = {}) {
    std::vector<json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        json l = json::parse(line);
        if (!ev.empty() && l.value("ev", "") != ev) continue;
        if (where && !where(l)) continue;
        lines.push_back(std::move(l));
    }
    return lines;
}

inline auto Named(const std::string& name) {
    return [name](const json& l) { return l.contains("name") && l["name"] == name; };
}

inline void WriteJson(const std::string& path, const json& j) { qvtest::WriteFile(path, j.dump()); }

}  // namespace vptest
