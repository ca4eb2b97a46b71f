// Set-up files of the simulations and their failure switches.
#pragma once

#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "qv/status.h"

namespace qvsim {

// A set-up file that cannot be read or does not say what it must.
struct SetupError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The JSON object in the file that the environment variable `envName`
// names; an empty object when the variable is unset or empty. Throws
// SetupError naming the variable and the file.
nlohmann::json LoadSetup(const char* envName);

// Parses a JSON text; throws SetupError naming `what` when it is not a JSON
// object.
nlohmann::json ParseSetup(std::string_view text, const std::string& what);

// A status as the set-up writes it: a number (negative, or the unsigned
// 32-bit pattern) or a text "0x8000_4005"-style hexadecimal.
HRESULT ParseStatus(const nlohmann::json& value);

// Typed reads that name the key in their error.
int GetInt(const nlohmann::json& object, const char* key, int fallback);
double GetDouble(const nlohmann::json& object, const char* key, double fallback);
bool GetBool(const nlohmann::json& object, const char* key, bool fallback);
std::string GetString(const nlohmann::json& object, const char* key, const std::string& fallback);
const nlohmann::json& GetObject(const nlohmann::json& object, const char* key);
const nlohmann::json& GetArray(const nlohmann::json& object, const char* key);

// Calls that fail on purpose. Each entry maps a call name to a status, or
// to {"status": s, "after": n, "count": m}: the first n calls succeed, then
// m calls fail (all later calls when count is absent).
class FailSwitches {
public:
    FailSwitches() = default;
    explicit FailSwitches(const nlohmann::json& spec);
    FailSwitches(const FailSwitches& other);
    FailSwitches& operator=(const FailSwitches& other);

    // S_OK, or the status this call is to fail with. Counts the call.
    HRESULT Check(std::string_view call);
    bool Has(std::string_view call) const;

private:
    struct Entry {
        HRESULT status = 0;
        long long after = 0;
        long long count = -1; // -1: for ever
        long long calls = 0;
    };
    mutable std::mutex m_guard;
    std::map<std::string, Entry, std::less<>> m_entries;
};

} // namespace qvsim
