// Interfaces of the per-lock callback that a resource server keeps, and of
// the application's own callback behind a holder.
#pragma once

#include <cstdint>

#include "qv/IQVUnknown.h"
#include "qv/QVBSTR.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

struct IQVResourceCallBack : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVResourceCallBack;

    // The GUID of the holder the callback belongs to. E_POINTER for null.
    virtual HRESULT GetResourceHolderGuid(qv::GUID* guid) = 0;
    // S_OK while the holder lives.
    virtual HRESULT TestIfAlive() = 0;
    // Passes the server's wish to have number back to the application's
    // callback, if one is set, with no lock of the holder held. Always S_OK.
    virtual HRESULT TryUnlockResource(std::int32_t number) = 0;

protected:
    ~IQVResourceCallBack() = default;
};

struct IQVResourceCallBackInfo : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVResourceCallBackInfo;

    // The holder's description, as IQVResourceHolderInfo2 gives it.
    virtual HRESULT GetResourceCallBackInfo(qv::GUID* guid, qv::QVBSTR* name, std::uint32_t* processId,
                                            qv::QVBSTR* addInfo) = 0;

protected:
    ~IQVResourceCallBackInfo() = default;
};

// Implemented by the application that owns a holder; no toolkit class
// implements it.
struct IQVResourceClientCallBack : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVResourceClientCallBack;

    // A server wants number back. The application decides whether and when
    // to unlock; it may call the server from inside this call.
    virtual HRESULT OnTryUnlockResource(std::uint32_t number) = 0;

protected:
    ~IQVResourceClientCallBack() = default;
};

}  // namespace qvtk
