// Status codes of every component operation in the tree, in one place.
#pragma once

#include <cstdint>

// A component result: zero or positive is success, negative is failure.
typedef std::int32_t HRESULT;

namespace qv::status_detail {
constexpr HRESULT Code(std::uint32_t bits) { return static_cast<HRESULT>(bits); }
}  // namespace qv::status_detail

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;

inline constexpr HRESULT E_NOTIMPL = qv::status_detail::Code(0x80004001u);      // not implemented
inline constexpr HRESULT E_NOINTERFACE = qv::status_detail::Code(0x80004002u);  // no such interface
inline constexpr HRESULT E_POINTER = qv::status_detail::Code(0x80004003u);      // null pointer
inline constexpr HRESULT E_FAIL = qv::status_detail::Code(0x80004005u);         // unspecified failure
inline constexpr HRESULT E_PENDING = qv::status_detail::Code(0x8000000Au);      // data not yet available

inline constexpr HRESULT CLASS_E_NOAGGREGATION = qv::status_detail::Code(0x80040110u);      // aggregation refused
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = qv::status_detail::Code(0x80040111u);  // class not available
inline constexpr HRESULT SELFREG_E_CLASS = qv::status_detail::Code(0x80040201u);            // registration failed

inline constexpr HRESULT E_CLASSNOTREGISTERED = qv::status_detail::Code(0x80070002u);  // no registration link
inline constexpr HRESULT E_ACCESSDENIED = qv::status_detail::Code(0x80070005u);        // already open
inline constexpr HRESULT E_OUTOFMEMORY = qv::status_detail::Code(0x8007000Eu);         // out of memory, or any throw
inline constexpr HRESULT E_INVALIDARG = qv::status_detail::Code(0x80070057u);          // invalid argument
inline constexpr HRESULT E_INVALID_DATATYPE = qv::status_detail::Code(0x8007070Cu);    // unsupported data layout
inline constexpr HRESULT E_NOT_VALID_STATE = qv::status_detail::Code(0x8007139Fu);     // not initialised

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
