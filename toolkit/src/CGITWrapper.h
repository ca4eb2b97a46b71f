// Access to the process-wide global interface table: objects registered
// under 32-bit cookies that any thread of the process may resolve.
#pragma once

#include <cstdint>
#include <memory>

#include "qv/IQVUnknown.h"

// Toolkit objects keep their references to other components as cookies of
// this table rather than as interface pointers. The table holds one
// reference per cookie until the cookie is deleted. Cookies start at 100001
// in every process; 0 means none and is never handed out.
//
// The table's mutex is a leaf: it is never held while a registered object
// runs (QueryInterface and Release are called after it is let go), so an
// object's final release may use the table, and callers may hold locks of
// their own around any of these calls.
class CGITWrapper {
public:
    class CGITWrapperOsContext;

    // Throws std::bad_alloc when the context cannot be made.
    CGITWrapper();
    ~CGITWrapper();
    CGITWrapper(const CGITWrapper&) = default;
    CGITWrapper& operator=(const CGITWrapper&) = default;

    // Registers object's identity and stores its new cookie in cookie.
    // E_INVALIDARG when cookie is not 0, E_POINTER for a null object, the
    // object's own status when it does not answer IQVUnknown, E_OUTOFMEMORY
    // when the table cannot grow (cookie unchanged, nothing registered).
    HRESULT CreateGITEntry(qv::IQVUnknown* object, std::uint32_t& cookie);

    // Asks the object registered under cookie for iid (one added reference
    // on success, the caller's to release) and returns its status;
    // E_INVALIDARG for cookie 0 or a cookie not in the table (out untouched).
    HRESULT GetInterfaceFromGlobal(std::uint32_t cookie, const qv::IID& iid, void** out) const;

    // Removes the entry, drops the table's reference and sets cookie to 0.
    // A cookie of 0 or one not in the table is left alone. Always S_OK.
    HRESULT DeleteGITEntry(std::uint32_t& cookie);

    // S_OK after a successful construction.
    HRESULT ConstructionStatus() const { return m_hrConstruct; }

private:
    std::shared_ptr<CGITWrapperOsContext> m_pContext;
    HRESULT m_hrConstruct = E_OUTOFMEMORY;
};
