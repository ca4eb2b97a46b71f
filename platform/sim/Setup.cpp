// Reading set-up files and failure switches.
#include "Setup.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qvsim {

// Turns set-up JSON into typed values and scripted call failures. LoadSetup finds the file through
// the environment and hands its text to ParseSetup; the Get functions and ParseStatus then read
// single values out of the object. FailSwitches is built from one such value and afterwards only
// counts calls. A value of the wrong kind or range ends in a SetupError, while a missing or null
// key gives the fallback.
nlohmann::json ParseSetup(std::string_view text, const std::string& what)
{
    nlohmann::json setup;
    try {
        setup = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw SetupError(what + ": not valid JSON: " + e.what());
    }
    // Valid JSON may also be a bare array or number, on which the key lookups of the Get functions
    // would not work.
    if (!setup.is_object())
        throw SetupError(what + ": the set-up must be a JSON object");
    return setup;
}

nlohmann::json LoadSetup(const char* envName)
{
    const char* path = std::getenv(envName);
    if (path == nullptr || *path == '\0')
        return nlohmann::json::object();
    std::string what = std::string(envName) + "=" + path;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw SetupError(what + ": cannot read the set-up file");
    std::ostringstream text;
    text << in.rdbuf();
    return ParseSetup(text.str(), what);
}

namespace {

[[noreturn]] void Wrong(const char* key, const char* kind)
{
    throw SetupError(std::string("set-up key \"") + key + "\" must be " + kind);
}

} // namespace

HRESULT ParseStatus(const nlohmann::json& value)
{
    if (value.is_number_integer()) {
        // Past 2^63 a signed read comes back negative; test the unsigned first.
        const bool huge = value.is_number_unsigned() && value.get<unsigned long long>() > UINT32_MAX;
        // Both spellings of a failure status pass the range test: -2147467259 and 2147500037 have
        // the same low 32 bits and give 0x80004005.
        long long v = value.get<long long>();
        if (huge || v < INT32_MIN || v > static_cast<long long>(UINT32_MAX))
            throw SetupError("a status must fit in 32 bits: " + value.dump());
        return static_cast<HRESULT>(static_cast<std::uint32_t>(v));
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        char* end = nullptr;
        // strtoull sets errno on overflow but never clears it, so an old value would make a good
        // text fail.
        errno = 0;
        // Base 0 takes the base from the prefix: "0x10" is 16, "10" is 10 and "010" is 8. "-1"
        // wraps to the largest unsigned value and fails the range test. The empty text needs its
        // own test, since for it *end is already the terminator.
        unsigned long long v = std::strtoull(text.c_str(), &end, 0);
        if (text.empty() || *end != '\0' || errno != 0 || v > UINT32_MAX)
            throw SetupError("a status text must be a 32-bit number such as \"0x80004005\": \"" + text + "\"");
        return static_cast<HRESULT>(static_cast<std::uint32_t>(v));
    }
    throw SetupError("a status must be a number or a hexadecimal text: " + value.dump());
}

// Only JSON integers pass: 3.0 is refused although it is whole, and 3000000000 is refused because
// it does not fit in an int.
int GetInt(const nlohmann::json& object, const char* key, int fallback)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    if (!it->is_number_integer())
        Wrong(key, "an integer");
    // Past 2^63 a signed read comes back negative; test the unsigned first.
    const bool huge = it->is_number_unsigned() && it->get<unsigned long long>() > INT32_MAX;
    long long v = it->get<long long>();
    if (huge || v < INT32_MIN || v > INT32_MAX)
        Wrong(key, "a 32-bit integer");
    return static_cast<int>(v);
}

double GetDouble(const nlohmann::json& object, const char* key, double fallback)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    if (!it->is_number())
        Wrong(key, "a number");
    return it->get<double>();
}

bool GetBool(const nlohmann::json& object, const char* key, bool fallback)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    if (!it->is_boolean())
        Wrong(key, "true or false");
    return it->get<bool>();
}

std::string GetString(const nlohmann::json& object, const char* key, const std::string& fallback)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    if (!it->is_string())
        Wrong(key, "a text");
    return it->get<std::string>();
}

// The result refers into the caller's object, or to a shared empty one, so it must not outlive the
// object passed in; GetArray works the same way.
const nlohmann::json& GetObject(const nlohmann::json& object, const char* key)
{
    static const nlohmann::json empty = nlohmann::json::object();
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return empty;
    if (!it->is_object())
        Wrong(key, "an object");
    return *it;
}

const nlohmann::json& GetArray(const nlohmann::json& object, const char* key)
{
    static const nlohmann::json empty = nlohmann::json::array();
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return empty;
    if (!it->is_array())
        Wrong(key, "an array");
    return *it;
}

FailSwitches::FailSwitches(const nlohmann::json& spec)
{
    if (spec.is_null())
        return;
    if (!spec.is_object())
        throw SetupError("\"fail\" must map call names to statuses");
    for (auto it = spec.begin(); it != spec.end(); ++it) {
        Entry e;
        if (it->is_object()) {
            auto status = it->find("status");
            if (status == it->end())
                throw SetupError("fail switch \"" + it.key() + "\" needs a \"status\"");
            e.status = ParseStatus(*status);
            e.after = GetInt(*it, "after", 0);
            e.count = GetInt(*it, "count", -1);
        } else {
            e.status = ParseStatus(*it);
        }
        // Check reports success as S_OK, which is zero, so an entry with status 0 could never be
        // seen to fail.
        if (e.status == 0)
            throw SetupError("fail switch \"" + it.key() + "\" must name a non-zero status");
        m_entries[it.key()] = e;
    }
}

// The call counts are copied with the entries, so a copy carries on from where the other stands
// and then counts on its own.
FailSwitches::FailSwitches(const FailSwitches& other)
{
    std::lock_guard<std::mutex> lock(other.m_guard);
    m_entries = other.m_entries;
}

FailSwitches& FailSwitches::operator=(const FailSwitches& other)
{
    // Assigning to itself would lock the same mutex twice. scoped_lock takes the two mutexes
    // without deadlock even when another thread assigns the other way round.
    if (this != &other) {
        std::scoped_lock lock(m_guard, other.m_guard);
        m_entries = other.m_entries;
    }
    return *this;
}

// Calls are numbered from 0 for each entry. With after 2 and count 3, calls 0 and 1 succeed, 2 to
// 4 return the status, and from 5 on they succeed again. A count of 0 never fails and a negative
// one never stops failing. Names without an entry are not counted.
HRESULT FailSwitches::Check(std::string_view call)
{
    std::lock_guard<std::mutex> lock(m_guard);
    auto it = m_entries.find(call);
    if (it == m_entries.end())
        return S_OK;
    Entry& e = it->second;
    long long n = e.calls++;
    if (n < e.after)
        return S_OK;
    if (e.count >= 0 && n >= e.after + e.count)
        return S_OK;
    return e.status;
}

bool FailSwitches::Has(std::string_view call) const
{
    std::lock_guard<std::mutex> lock(m_guard);
    return m_entries.find(call) != m_entries.end();
}

} // namespace qvsim
