// Properties: typed access to bound variables and their text forms.
#include "util/Prop.h"

#include "util/FromString.h"

#include "AtomicValue.h"

#include <cstdio>
#include <cstring>

namespace util {

namespace {

// A bool's storage is handled as its byte, so that a byte other than 0 or 1
// (which a getter may leave in staging) is still read without undefined
// behaviour, as "true".
template <class T>
using Stored = std::conditional_t<std::is_same_v<T, bool>, uint8_t, T>;

// "%f" prints six decimals, so 0.5 becomes "0.500000". A double near 1e300 needs over 300
// characters, so the length reported by the first pass sizes a second one.
std::string FormatFloating(double v) {
    char small[64];
    const int n = std::snprintf(small, sizeof small, "%f", v);
    if (n < 0) return {};
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    // The extra byte takes the terminator that snprintf writes, and the resize below cuts it off
    // again.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%f", v);
    text.resize(static_cast<size_t>(n));
    return text;
}

// The text of a plain (non-String) value held at `at`.
std::string Format(VType type, const void* at) {
    return detail::WithType(type, [at](auto tag) -> std::string {
        using T = typename decltype(tag)::type;
        // bool counts as an integral type too, so it has to be tested before the integral
        // branches.
        if constexpr (std::is_same_v<T, bool>) {
            return detail::Load<uint8_t>(at) != 0 ? "true" : "false";
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            return std::to_string(static_cast<long long>(detail::Load<T>(at)));
        } else if constexpr (std::is_integral_v<T>) {
            return std::to_string(static_cast<unsigned long long>(detail::Load<T>(at)));
        } else if constexpr (std::is_floating_point_v<T>) {
            return FormatFloating(static_cast<double>(detail::Load<T>(at)));
        } else if constexpr (std::is_same_v<T, std::string>) {
            return *static_cast<const std::string*>(at);
        } else {
            // The types left over are ranges with min and max: 3 to 7 prints as "3, 7", and an
            // empty range keeps the comma but shows no numbers.
            const T range = detail::Load<T>(at);
            if (range.empty()) return ", ";
            return std::to_string(range.min) + ", " + std::to_string(range.max);
        }
    });
}

}  // namespace

// For a String this is the size of the std::string object, not the length of its text. An unknown
// type gives 0.
uint32_t Prop::size() const {
    if (!detail::KnownType(static_cast<uint8_t>(m_type))) return 0;
    return detail::WithType(m_type, [](auto tag) -> uint32_t {
        return static_cast<uint32_t>(sizeof(typename decltype(tag)::type));
    });
}

uint32_t Prop::get(void* dest) const {
    // A getter takes the place of m_target as the source and writes into dest itself.
    if (getter) {
        getter(dest);
        return size();
    }
    if (!detail::KnownType(static_cast<uint8_t>(m_type))) return 0;
    detail::WithType(m_type, [&](auto tag) {
        using T = typename decltype(tag)::type;
        if constexpr (std::is_same_v<T, std::string>) {
            *static_cast<std::string*>(dest) = *static_cast<const std::string*>(m_target);
        } else {
            // The value passes through a local and memcpy, so dest needs no particular alignment.
            const Stored<T> value = detail::Load<Stored<T>>(m_target);
            std::memcpy(dest, &value, sizeof value);
        }
    });
    return size();
}

// Writes to m_target without looking at read_only or setter; set makes those checks first. For a
// String, src must point to a std::string.
uint32_t Prop::put(const void* src) {
    if (!detail::KnownType(static_cast<uint8_t>(m_type))) return 0;
    detail::WithType(m_type, [&](auto tag) {
        using T = typename decltype(tag)::type;
        if constexpr (std::is_same_v<T, std::string>) {
            *static_cast<std::string*>(m_target) = *static_cast<const std::string*>(src);
        } else if constexpr (std::is_same_v<T, bool>) {
            // The owner reads a bool: only 0 or 1 may land in it.
            uint8_t byte;
            std::memcpy(&byte, src, 1);
            // Folds a source byte such as 2 to 1.
            detail::Store<uint8_t>(m_target, byte != 0);
        } else {
            T value;
            std::memcpy(&value, src, sizeof value);
            detail::Store<T>(m_target, value);
        }
    });
    return size();
}

// Returns 0 when nothing was accepted: the property is read-only, the setter said no, or the type
// is unknown. With a setter, m_target is not written here; storing is left to the setter.
uint32_t Prop::set(const void* src) {
    if (read_only) return 0;
    if (setter) return setter(*this, src) ? size() : 0;
    return put(src);
}

std::string Prop::to_string() const {
    if (!detail::KnownType(static_cast<uint8_t>(m_type))) return {};
    if (!getter) return Format(m_type, m_target);
    // A String needs a constructed std::string to receive it, so it gets a local one instead of
    // m_staging.
    if (m_type == VType::String) {
        std::string fresh;
        getter(&fresh);
        return fresh;
    }
    getter(m_staging);
    return Format(m_type, m_staging);
}

bool Prop::from_string(const std::string_view& text) {
    if (read_only) return false;
    const auto code = static_cast<uint8_t>(m_type);
    // With no setter the text is parsed straight into the bound variable.
    if (!setter) return as<bool>(xFromString{text}, code, m_target);
    if (m_type == VType::String) {
        const std::string value(text);
        return setter(*this, &value);
    }
    // Parsing into m_staging first means the setter is called only with a value that parsed.
    // to_string uses the same buffer, so its content lasts until the next of either call.
    if (!as<bool>(xFromString{text}, code, m_staging)) return false;
    return setter(*this, m_staging);
}

}  // namespace util
