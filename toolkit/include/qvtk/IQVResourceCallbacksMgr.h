// Interfaces of the resource callbacks manager and of the wrappers it makes
// around the holders of a server's clients.
#pragma once

#include <cstdint>

#include "qv/IQVUnknown.h"
#include "qv/QVBSTR.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// Texts are runtime strings: texts passed in are copied, texts handed out
// are new copies the caller frees with qv::QVSysFreeString.

// A snapshot of one holder's identity and description.
struct IQVResourceHolderWrapper : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVResourceHolderWrapper;

    // S_OK when other wraps the same holder (same GUID), S_FALSE when not;
    // E_POINTER for null, else the status of other's failing answer.
    virtual HRESULT IsYourResourceCallBack(IQVResourceHolderWrapper* other) = 0;
    virtual HRESULT GetResourceHolderGuid(qv::GUID* guid) = 0;
    // GUID, name and process id of the holder. The additional information
    // of a callback wrapper is the holder's, " -- " and the wrapper's own;
    // that of a holder wrapper is the holder's alone. E_POINTER for any null
    // pointer.
    virtual HRESULT GetResourceHolderInfo(qv::GUID* guid, qv::QVBSTR* name, std::uint32_t* processId,
                                          qv::QVBSTR* addInfo) = 0;
    // Replaces the wrapper's own additional information (null empties it).
    virtual HRESULT SetAddInfo2(qv::QVBSTR text) = 0;

protected:
    ~IQVResourceHolderWrapper() = default;
};

// A holder wrapper that also keeps a callback of the holder, bound to the
// server: for the holder it counts as one lock the server holds.
struct IQVResourceCallbackWrapper : IQVResourceHolderWrapper {
    static constexpr qv::IID __uuid = IID_IQVResourceCallbackWrapper;

    // Tests the callback for pass (skipped for an older pass or while
    // another test of this wrapper runs: S_OK); a vanished or dead callback
    // is dropped and S_FALSE answered, as it is once it was dropped.
    virtual HRESULT ValidateCallback(std::uint64_t pass) = 0;
    // S_OK while the callback is kept, S_FALSE once it was dropped.
    virtual HRESULT IsValid() = 0;
    // S_OK while someone beside the manager holds the wrapper.
    virtual HRESULT IsUsed() = 0;

protected:
    ~IQVResourceCallbackWrapper() = default;
};

struct IQVResourceCallbacksMgr : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVResourceCallbacksMgr;

    // A new wrapper with a snapshot of holder's IQVResourceHolderInfo2 and
    // text as its own information; not kept by the manager. E_POINTER for a
    // null holder or out, else the first failing step's status.
    virtual HRESULT GetHolderWrapper(qv::IQVUnknown* holder, IQVResourceHolderWrapper** wrapper,
                                     qv::QVBSTR text) = 0;
    // A new callback wrapper around a callback of holder bound to the
    // server callback, also kept in the manager's list. E_POINTER for a null
    // holder or out and before SetResourceServerCallback, else the first
    // failing step's status; nothing is kept on failure.
    virtual HRESULT GetCallbackWrapper(qv::IQVUnknown* holder, IQVResourceCallbackWrapper** wrapper,
                                       qv::QVBSTR text) = 0;
    // Tests every listed wrapper's callback on a thread of its own, which
    // drops the vanished and dead ones; at most one pass runs at a time,
    // and a call made meanwhile joins it. Waits until the pass ends, or at
    // most until 1000 ms after it started. S_OK; E_OUTOFMEMORY when the
    // thread cannot be started.
    virtual HRESULT ValidateCallbacks() = 0;
    // Drops from the list the wrappers nobody else holds. S_OK.
    virtual HRESULT CleanUpNotUsedCallbacks() = 0;
    // Drops every wrapper from the list. S_OK.
    virtual HRESULT ForceCleanUpAllCallbacks() = 0;
    // The server's IQVResourceServerCallBack for the callbacks of later
    // wrappers; not counted: the server keeps it alive while it uses the
    // manager. E_INVALIDARG for null.
    virtual HRESULT SetResourceServerCallback(qv::IQVUnknown* server) = 0;

protected:
    ~IQVResourceCallbacksMgr() = default;
};

}  // namespace qvtk
