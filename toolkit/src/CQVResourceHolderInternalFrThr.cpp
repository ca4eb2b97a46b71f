// The internal resource holder: callbacks, the application's callback, the
// description, and giving every lock up.
#include "CQVResourceHolderInternalFrThr.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "CDroppedCookies.h"
#include "qv/QVComObject.h"
#include "qv/QVSmartPtr.h"
#include "CQVResourceCallBack.h"
#include "qvtk/IQVResourceCallBack.h"
#include "qvtk/IQVResourceServer.h"
#include "QVToolkitPlatform.h"

namespace qvtk {

namespace {

// Texts handed out: a new copy, null for an empty one.
qv::QVBSTR CopyOrNull(const qv::QVComBSTR& text) { return text.Length() == 0 ? nullptr : text.Copy(); }

void Output(const std::string& text) { QVOutputDebugString(text.c_str()); }

}  // namespace

// The GUID exists from construction on, before FinalConstruct runs. It is the holder's identity:
// callbacks and wrappers are matched to a holder by comparing it.
CQVResourceHolderInternalFrThr::CQVResourceHolderInternalFrThr() : m_Guid(QVCreateGuid()) {}

// The name is the host prefix joined directly to the program path, with no separator added here. A
// std::invalid_argument from building it becomes E_INVALIDARG, and creation fails.
HRESULT CQVResourceHolderInternalFrThr::FinalConstruct() {
    m_uProcessId = QVGetCurrentProcessID();
    try {
        m_Name.Attach(UTF8toQVComBSTR(GetComputerNameForResourceHolder() + QVGetCurrentProcessPath()));
    } catch (const std::invalid_argument&) {
        return E_INVALIDARG;
    }
    return S_OK;
}

// Only the application's callback is left to revoke. A bound callback keeps the holder alive, so
// none can still be bound when this runs.
void CQVResourceHolderInternalFrThr::FinalRelease() { m_GIT.DeleteGITEntry(m_uClientCallBackCookie); }

// Makes a callback bound to this holder and server. The output is cleared before the server is
// checked, so a caller that passes a null server still gets a null callback back.
HRESULT CQVResourceHolderInternalFrThr::GetResourceCallBack(qv::IQVUnknown* server, qv::IQVUnknown** callback) {
    if (callback == nullptr) return E_POINTER;
    *callback = nullptr;
    if (server == nullptr) return E_POINTER;
    qv::QVComObject<CQVResourceCallBack>* made = nullptr;
    HRESULT hr = qv::QVComObject<CQVResourceCallBack>::CreateInstance(&made);
    if (FAILED(hr)) return hr;
    try {
        hr = made->FinalConstruct2(this, server);
        // This query takes the first reference, the one the caller receives. Until it succeeds
        // nobody owns the new object.
        if (SUCCEEDED(hr)) hr = made->NonDelegatingQueryInterface(qv::IID_IQVUnknown, reinterpret_cast<void**>(callback));
    } catch (...) {
        hr = E_OUTOFMEMORY;
    }
    if (FAILED(hr) || *callback == nullptr) {
        *callback = nullptr;
        // With no reference handed out, no Release would ever destroy the object, so it is deleted
        // directly. A query that succeeds but yields null ends here too, as E_NOINTERFACE.
        delete made;
        return FAILED(hr) ? hr : E_NOINTERFACE;
    }
    return S_OK;
}

// Compares GUIDs, not object addresses: S_OK for a match, S_FALSE for another holder's callback, a
// failure status when the object cannot be asked. After SetResourceHolderInfo has changed the
// GUID, the new one is what counts.
HRESULT CQVResourceHolderInternalFrThr::IsYourResourceCallBack(qv::IQVUnknown* callback) {
    if (callback == nullptr) return E_POINTER;
    qv::QVSmartPtr<IQVResourceCallBack> resourceCallBack;
    HRESULT hr = callback->QueryInterface(&resourceCallBack);
    if (FAILED(hr)) return hr;
    if (!resourceCallBack) return E_NOINTERFACE;
    qv::GUID guid;
    hr = resourceCallBack->GetResourceHolderGuid(&guid);
    if (FAILED(hr)) return hr;
    return guid == Guid() ? S_OK : S_FALSE;
}

// Works in three steps: resolve the servers under the lock, ask each to unlock with the lock let
// go, then wait for the callbacks to take themselves out of the list. S_OK means the list ran
// empty, S_FALSE that callbacks had to be struck off. An empty list returns at once, with no
// server asked.
HRESULT CQVResourceHolderInternalFrThr::FreeAllResources() {
    std::vector<qv::QVSmartPtr<IQVResourceServerCallBack>> servers;
    {
        std::lock_guard lock(*this);
        if (m_CallBacks.empty()) return S_OK;
        try {
            // One per callback: a server with several locks of ours is
            // asked once for each of them.
            servers.reserve(m_CallBacks.size());
            for (CQVResourceCallBack* callback : m_CallBacks) {
                if (callback->ServerCookie() == 0) continue;
                qv::QVSmartPtr<IQVResourceServerCallBack> server;
                if (m_GIT.GetInterfaceFromGlobal(callback->ServerCookie(), IQVResourceServerCallBack::__uuid,
                                                 reinterpret_cast<void**>(&server)) == S_OK &&
                    server)
                    servers.push_back(std::move(server));
            }
        } catch (const std::bad_alloc&) {
            for (CQVResourceCallBack* callback : m_CallBacks) m_GIT.DeleteGITEntry(callback->ServerCookie());
            m_CallBacks.clear();
            return S_FALSE;
        }
    }

    // The lock must be free here: a server that drops a callback comes back into RemoveCallBack,
    // which takes it. The references are then let go, so the wait below does not itself keep a
    // server alive.
    for (auto& server : servers) server->QVUnlockAllResources(ControllingUnknown());
    servers.clear();

    const std::uint64_t start = GetPerformanceCounterInMS();
    // Each poll takes the lock only for the count, which leaves callbacks on other threads room to
    // remove themselves. If the list empties after 10 ms the result is S_OK without a message,
    // after 60 ms S_OK with the warning, and if it is still filled past 199 ms, S_FALSE with the
    // error.
    while (CallBackCount() != 0 && GetPerformanceCounterInMS() - start <= kUnlockWaitMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::uint64_t elapsed = GetPerformanceCounterInMS() - start;

    if (CallBackCount() == 0) {
        if (elapsed > kSlowUnlockMs)
            Output(fmt::format("\n!!! Warning. CQVResourceHolder::FreeAllResources() -- Server Does Unlock "
                               "Resources after: {} milliseconds !!!\n\n",
                               elapsed));
        return S_OK;
    }

    Output(fmt::format("\n!!! Error. CQVResourceHolder::FreeAllResources() -- Server Does not Unlock Resources "
                       "during: {} milliseconds !!!\n\n",
                       elapsed));
    // The servers still own these callbacks; we only stop keeping the
    // servers alive through them.
    CDroppedCookies dropped(m_GIT);
    // Taken after dropped is declared, so it is released before dropped is destroyed.
    std::lock_guard lock(*this);
    for (CQVResourceCallBack* callback : m_CallBacks) dropped.Drop(callback->ServerCookie());
    m_CallBacks.clear();
    return S_FALSE;
}

// Null is refused, so this call can replace the application's callback but not clear it.
HRESULT CQVResourceHolderInternalFrThr::SetClientCallBack(qv::IQVUnknown* callback) {
    if (callback == nullptr) return E_POINTER;
    qv::QVSmartPtr<IQVResourceClientCallBack> client;
    HRESULT hr = callback->QueryInterface(&client);
    if (FAILED(hr)) return hr;
    if (!client) return E_NOINTERFACE;
    std::uint32_t fresh = 0;
    // The new callback is registered before the old one is touched: if this fails, the old one
    // stays in use.
    hr = m_GIT.CreateGITEntry(client, fresh);
    if (FAILED(hr)) return hr;
    std::uint32_t old;
    {
        std::lock_guard lock(*this);
        old = std::exchange(m_uClientCallBackCookie, fresh);
    }
    // The application's object may run its own code as it goes.
    m_GIT.DeleteGITEntry(old);
    return S_OK;
}

HRESULT CQVResourceHolderInternalFrThr::SetAddInfo(qv::QVBSTR text) {
    std::lock_guard lock(*this);
    return m_AddInfo.AssignBSTR(text);
}

// Strings are copied into owning locals first. If the second copy fails, the first is freed and
// none of the four outputs has been written. On success Detach passes both strings to the caller,
// and an empty text arrives as null.
HRESULT CQVResourceHolderInternalFrThr::GetResourceHolderInfo(qv::GUID* guid, qv::QVBSTR* name,
                                                              std::uint32_t* processId, qv::QVBSTR* addInfo) {
    if (guid == nullptr || name == nullptr || processId == nullptr || addInfo == nullptr) return E_POINTER;
    std::lock_guard lock(*this);
    qv::QVComBSTR nameCopy, addInfoCopy;
    try {
        nameCopy.Attach(CopyOrNull(m_Name));
        addInfoCopy.Attach(CopyOrNull(m_AddInfo));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    *guid = m_Guid;
    *processId = m_uProcessId;
    *name = nameCopy.Detach();
    *addInfo = addInfoCopy.Detach();
    return S_OK;
}

HRESULT CQVResourceHolderInternalFrThr::SetResourceHolderInfo(qv::GUID guid, qv::QVBSTR name,
                                                              std::uint32_t processId, qv::QVBSTR addInfo) {
    std::lock_guard lock(*this);
    // Both copies are made before anything changes.
    qv::QVComBSTR nameCopy, addInfoCopy;
    if (FAILED(nameCopy.AssignBSTR(name)) || FAILED(addInfoCopy.AssignBSTR(addInfo))) return E_OUTOFMEMORY;
    // A null GUID means keep the present one, while the process id below is overwritten whatever
    // its value.
    if (!(guid == qv::GUID_NULL)) m_Guid = guid;
    m_uProcessId = processId;
    // This compares pointers, not text: an equal text in another buffer still replaces the stored
    // one.
    if (name != static_cast<qv::QVBSTR>(m_Name)) m_Name = std::move(nameCopy);
    if (addInfo != static_cast<qv::QVBSTR>(m_AddInfo)) m_AddInfo = std::move(addInfoCopy);
    return S_OK;
}

// First gives locks the chance to go by themselves, asking no server, then falls back on
// FreeAllResources. The answer is S_OK even when locks remained; what happened shows in the debug
// output alone.
HRESULT CQVResourceHolderInternalFrThr::FreeAllResourcesFinal() {
    int sleeps = 0;
    std::size_t remaining;
    {
        std::unique_lock lock(*this);
        // The lock is let go for each sleep, or no callback could remove itself in the meantime.
        // If the list is found empty after the second sleep, the warning reports 2 x 20 = 40 ms;
        // if it was empty from the start, nothing is written.
        while (!m_CallBacks.empty() && sleeps < kFinalSleeps) {
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(kFinalSleepMs));
            lock.lock();
            ++sleeps;
        }
        remaining = m_CallBacks.size();
    }
    if (remaining == 0 && sleeps > 0)
        Output(fmt::format("\n!!! Warning. CQVResourceHolder::FreeAllResourcesFinal() -- Resources unlocked after: "
                           "{} milliseconds !!!\n\n",
                           kFinalSleepMs * sleeps));
    if (remaining != 0)
        Output(fmt::format("\n!!! Error. CQVResourceHolder::FreeAllResourcesFinal() -- {} Resources are still "
                           "Locked !!!\n\n",
                           remaining));
    // Returns at once if the list is empty by now. Otherwise it may add its own wait to the 80 ms
    // already spent.
    FreeAllResources();
    return S_OK;
}

// Registers the controlling unknown, so an aggregated holder is reached through its outer object.
// The caller owns the cookie and must revoke it, as the facade does in its FinalRelease.
HRESULT CQVResourceHolderInternalFrThr::GetSelfCookie(std::uint32_t* cookie) {
    if (cookie == nullptr) return E_POINTER;
    return m_GIT.CreateGITEntry(ControllingUnknown(), *cookie);
}

qv::GUID CQVResourceHolderInternalFrThr::Guid() {
    std::lock_guard lock(*this);
    return m_Guid;
}

HRESULT CQVResourceHolderInternalFrThr::AddCallBack(CQVResourceCallBack* callback) {
    std::lock_guard lock(*this);
    try {
        m_CallBacks.push_back(callback);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

// The callback may already be missing, because FreeAllResources clears the list while servers
// still own the objects. The cookie is swapped for 0 under the lock, so a second call gets 0 and
// cannot revoke the same entry again.
std::uint32_t CQVResourceHolderInternalFrThr::RemoveCallBack(CQVResourceCallBack* callback) {
    std::lock_guard lock(*this);
    auto it = std::find(m_CallBacks.begin(), m_CallBacks.end(), callback);
    if (it != m_CallBacks.end()) m_CallBacks.erase(it);
    return std::exchange(callback->ServerCookie(), 0);
}

void CQVResourceHolderInternalFrThr::NotifyClient(std::int32_t number) {
    qv::QVSmartPtr<IQVResourceClientCallBack> client;
    {
        std::lock_guard lock(*this);
        if (m_uClientCallBackCookie == 0) return;
        // Resolved under the lock, so that SetClientCallBack cannot swap and revoke the cookie
        // between reading and using it.
        if (m_GIT.GetInterfaceFromGlobal(m_uClientCallBackCookie, IQVResourceClientCallBack::__uuid,
                                         reinterpret_cast<void**>(&client)) != S_OK)
            return;
    }
    // Called with the lock let go: the application may answer by calling this holder, for instance
    // to free its resources. The local reference keeps its object alive even if it is replaced
    // meanwhile.
    if (client) client->OnTryUnlockResource(static_cast<std::uint32_t>(number));
}

std::size_t CQVResourceHolderInternalFrThr::CallBackCount() {
    std::lock_guard lock(*this);
    return m_CallBacks.size();
}

}  // namespace qvtk
