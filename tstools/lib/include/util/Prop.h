// One named property bound to a variable of its owner.
#pragma once

#include "util/VRange.h"
#include "util/VType.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace util {

namespace detail {
template <class V>
constexpr VType VTypeOf() {
    if constexpr (std::is_same_v<V, bool>) {
        return VType::Bool;
    } else if constexpr (std::is_integral_v<V>) {
        static_assert(!std::is_same_v<V, char>, "plain char has no value type: use int8_t or uint8_t");
        static_assert(sizeof(V) == 1 || sizeof(V) == 2 || sizeof(V) == 4 || sizeof(V) == 8);
        constexpr bool s = std::is_signed_v<V>;
        if constexpr (sizeof(V) == 1) return s ? VType::Int8 : VType::UInt8;
        else if constexpr (sizeof(V) == 2) return s ? VType::Int16 : VType::UInt16;
        else if constexpr (sizeof(V) == 4) return s ? VType::Int32 : VType::UInt32;
        else return s ? VType::Int64 : VType::UInt64;
    } else if constexpr (std::is_same_v<V, float>) {
        return VType::Float;
    } else if constexpr (std::is_same_v<V, double>) {
        return VType::Double;
    } else if constexpr (std::is_same_v<V, std::string>) {
        return VType::String;
    } else if constexpr (std::is_same_v<V, VRange<int32_t>>) {
        return VType::RangeInt32;
    } else {
        static_assert(std::is_same_v<V, VRange<uint32_t>>, "no value type for this variable");
        return VType::RangeUInt32;
    }
}
}  // namespace detail

// A property: a name, the variable it is bound to and that variable's type.
// Values are exchanged in place (get, put, set) or as text (to_string,
// from_string).
//
// The variable belongs to the owner and must outlive the property. Every
// access to it that is not a String goes through an atomic load or store at
// its own width, so another thread may read or write it at the same time
// provided it does the same (std::atomic_ref). String properties are not
// shared that way. Concurrent calls on one property are not safe: to_string
// and from_string share the staging buffer.
class Prop {
public:
    // Takes the place of the direct store: receives the property and the
    // new value (a std::string for String) and returns whether the change is
    // accepted, having done the store itself.
    using Setter = std::function<bool(Prop& prop, const void* value)>;
    // Takes the place of the direct read: writes the value to the destination.
    using Getter = std::function<void(void* dest)>;

    template <class V>
    Prop(std::string propName, V* variable, Setter propSetter = {})
        : name(std::move(propName)),
          setter(std::move(propSetter)),
          m_target(variable),
          m_type(detail::VTypeOf<V>()) {}

    Prop(const Prop&) = delete;
    Prop& operator=(const Prop&) = delete;

    std::string name;
    // Non-zero: set and from_string refuse every change.
    unsigned char read_only = 0;
    Setter setter;
    Getter getter;

    VType type() const { return m_type; }
    void* target() const { return m_target; }
    // The size of the type: 1, 2, 4 or 8, or sizeof(std::string).
    uint32_t size() const;

    // Writes the value to dest (a std::string for String), through the getter
    // when there is one; returns the size.
    uint32_t get(void* dest) const;
    // Stores the value at src into the variable whatever read_only and the
    // setter say; returns the size.
    uint32_t put(const void* src);
    // A checked change: the size when accepted, 0 when refused (read_only,
    // or the setter said no). Without a setter it stores as put does.
    uint32_t set(const void* src);

    // Bool "true"/"false"; integers in decimal; Float and Double as printf's
    // "%f"; String unchanged; ranges "min, max", or ", " when empty.
    std::string to_string() const;
    // Parses and applies text (see util::as); true when the change was
    // accepted. Float and Double may throw std::invalid_argument or
    // std::out_of_range ("stof", "stod").
    bool from_string(const std::string_view& text);

private:
    void* m_target;
    VType m_type;
    // Parsed text waits here for the setter, and a getter's value for the
    // formatter. Eight bytes hold every type but String, which never uses it.
    alignas(8) mutable unsigned char m_staging[8] = {};
};

}  // namespace util
