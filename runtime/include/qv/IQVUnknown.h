// The base interface of every component, and the class factory interface.
#pragma once

#include <cstdint>

#include "qv/guid.h"
#include "qv/status.h"

namespace qv {

// Slot order QueryInterface, AddRef, Release is a contract between modules.
// No virtual destructor: an object is only ever ended through Release.
struct IQVUnknown {
    static constexpr IID __uuid = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

    // Stores a referenced pointer for iid in *out and returns S_OK, or
    // returns E_NOINTERFACE with *out null; a null out gives E_POINTER.
    virtual HRESULT QueryInterface(const IID& iid, void** out) = 0;
    // Both return the new count; it carries no meaning beyond diagnostics.
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

    template <class T>
    HRESULT QueryInterface(T** out) {
        return QueryInterface(T::__uuid, reinterpret_cast<void**>(out));
    }

protected:
    ~IQVUnknown() = default;
};

inline constexpr IID IID_IQVUnknown = IQVUnknown::__uuid;

struct IQVClassFactory : IQVUnknown {
    static constexpr IID __uuid = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

    // Creates one object of the factory's class and returns its interface
    // iid in *out (null on every failure). A non-null outer aggregates the
    // new object and then iid must be IID_IQVUnknown (else
    // CLASS_E_NOAGGREGATION). E_POINTER for a null out, E_OUTOFMEMORY when
    // construction throws, the class's own status when its set-up fails.
    virtual HRESULT CreateInstance(IQVUnknown* outer, const IID& iid, void** out) = 0;
    // Non-zero counts the module up, zero counts it down; always S_OK.
    virtual HRESULT LockServer(int lock) = 0;

protected:
    ~IQVClassFactory() = default;
};

inline constexpr IID IID_IQVClassFactory = IQVClassFactory::__uuid;

// Answered only through an aggregated marshaler.
inline constexpr IID IID_IQVMarshal = {0x00000003, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

}  // namespace qv
