// Interfaces of the resource holder: the identity in whose name a client
// locks resources on resource servers.
#pragma once

#include <cstdint>

#include "qv/IQVUnknown.h"
#include "qv/QVBSTR.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// Texts are runtime strings: texts passed in are copied, texts handed out
// are new copies the caller frees with qv::QVSysFreeString (null for an
// empty text).

struct IQVResourceHolder : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVResourceHolder;

    // A new callback object of this holder bound to server, which must
    // answer IQVResourceServerCallBack (else that query's status). One per
    // lock granted. E_POINTER for a null server or out.
    virtual HRESULT GetResourceCallBack(qv::IQVUnknown* server, qv::IQVUnknown** callback) = 0;
    // S_OK when callback belongs to this holder, S_FALSE when it belongs to
    // another; the status of a failing query otherwise.
    virtual HRESULT IsYourResourceCallBack(qv::IQVUnknown* callback) = 0;
    // Asks every server this holder holds locks on to unlock everything of
    // it, and waits up to 200 ms for them to do so. S_OK; S_FALSE (with a
    // text on standard error) when they did not, and the callbacks they
    // still keep are forgotten.
    virtual HRESULT FreeAllResources() = 0;

protected:
    ~IQVResourceHolder() = default;
};

struct IQVResourceHolderEx : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVResourceHolderEx;

    // Registers the application's IQVResourceClientCallBack, replacing the
    // one set before. E_POINTER for null; the status of the query when the
    // object does not answer it; nothing changes on failure.
    virtual HRESULT SetClientCallBack(qv::IQVUnknown* callback) = 0;

protected:
    ~IQVResourceHolderEx() = default;
};

struct IQVResourceHolderInfo : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVResourceHolderInfo;

    // Replaces the additional information (null empties it). S_OK.
    virtual HRESULT SetAddInfo(qv::QVBSTR text) = 0;

protected:
    ~IQVResourceHolderInfo() = default;
};

struct IQVResourceHolderInfo2 : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVResourceHolderInfo2;

    // The holder's GUID, name ("[\\host-Linux] " and the program's path),
    // process id and additional information. E_POINTER for any null pointer.
    virtual HRESULT GetResourceHolderInfo(qv::GUID* guid, qv::QVBSTR* name, std::uint32_t* processId,
                                          qv::QVBSTR* addInfo) = 0;

protected:
    ~IQVResourceHolderInfo2() = default;
};

struct IQVResourceHolderInfo3 : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVResourceHolderInfo3;

    // Replaces the description: a GUID other than GUID_NULL replaces the
    // holder's, the process id is always replaced, null texts empty their
    // fields. S_OK.
    virtual HRESULT SetResourceHolderInfo(qv::GUID guid, qv::QVBSTR name, std::uint32_t processId,
                                          qv::QVBSTR addInfo) = 0;

protected:
    ~IQVResourceHolderInfo3() = default;
};

// The internal holder's own operations, used by the holder a client creates.
struct IQVResourceHolderInternalFrThr : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVResourceHolderInternalFrThr;

    // Waits up to 80 ms for the holder's locks to go, then frees them all
    // (FreeAllResources), with a text on standard error when locks remained
    // or went late. Always S_OK.
    virtual HRESULT FreeAllResourcesFinal() = 0;
    // Registers the holder in the global interface table and stores the
    // cookie. *cookie must be 0 on entry (else E_INVALIDARG); E_POINTER for
    // null.
    virtual HRESULT GetSelfCookie(std::uint32_t* cookie) = 0;

protected:
    ~IQVResourceHolderInternalFrThr() = default;
};

}  // namespace qvtk
