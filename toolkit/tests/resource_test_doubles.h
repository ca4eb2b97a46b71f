// Stand-ins for the other side of the arbitration contracts: holders and
// callbacks written from the interfaces alone, with knobs for the cases a
// real holder never produces (dead callbacks, failing answers), and an
// application callback that records what it is asked.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "qv/QVSmartPtr.h"
#include "qvtk/IQVResourceCallBack.h"
#include "qvtk/IQVResourceHolder.h"
#include "qvtk/IQVResourceServer.h"

namespace resource_test {

// Live stand-in objects; every test ends with none left.
inline std::atomic<int> g_LiveDoubles{0};

// Reference counting and a query map over the one interface of Self.
template <class Self, class Interface>
class TDouble : public Interface {
public:
    TDouble() { ++g_LiveDoubles; }
    virtual ~TDouble() { --g_LiveDoubles; }

    HRESULT QueryInterface(const qv::IID& iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (!(iid == qv::IID_IQVUnknown) && !(iid == Interface::__uuid)) return E_NOINTERFACE;
        AddRef();
        *out = static_cast<Interface*>(this);
        return S_OK;
    }
    std::uint32_t AddRef() override { return ++m_Refs; }
    std::uint32_t Release() override {
        const std::uint32_t left = --m_Refs;
        if (left == 0) delete static_cast<Self*>(this);
        return left;
    }
    qv::IQVUnknown* Identity() { return this; }
    std::uint32_t Refs() const { return m_Refs; }

private:
    std::atomic<std::uint32_t> m_Refs{1};
};

// A callback as a holder would make it; alive until told otherwise.
class FakeCallBack : public TDouble<FakeCallBack, qvtk::IQVResourceCallBack> {
public:
    explicit FakeCallBack(const qv::GUID& holder) : m_Holder(holder) {}

    HRESULT GetResourceHolderGuid(qv::GUID* guid) override {
        if (guid == nullptr) return E_POINTER;
        *guid = m_Holder;
        return S_OK;
    }
    HRESULT TestIfAlive() override { return m_bAlive ? S_OK : E_FAIL; }
    HRESULT TryUnlockResource(std::int32_t number) override {
        if (m_OnTryUnlock) m_OnTryUnlock(number);
        return S_OK;
    }

    qv::GUID m_Holder;
    std::atomic<bool> m_bAlive{true};
    std::function<void(std::int32_t)> m_OnTryUnlock;
};

// A holder that tells its callbacks apart by GUID and keeps a pointer to
// each callback it made (not counted; the server owns them).
class FakeHolder : public TDouble<FakeHolder, qvtk::IQVResourceHolder> {
public:
    explicit FakeHolder(const qv::GUID& guid) : m_Guid(guid) {}

    HRESULT GetResourceCallBack(qv::IQVUnknown* server, qv::IQVUnknown** callback) override {
        if (server == nullptr || callback == nullptr) return E_POINTER;
        *callback = nullptr;
        if (FAILED(m_hrCallBack)) return m_hrCallBack;
        auto* made = new FakeCallBack(m_Guid);
        made->m_OnTryUnlock = [this](std::int32_t number) {
            {
                std::lock_guard lock(m_Mutex);
                m_TryUnlocks.push_back(number);
            }
            if (m_OnTryUnlock) m_OnTryUnlock(number);
        };
        {
            std::lock_guard lock(m_Mutex);
            m_Made.push_back(made);
        }
        *callback = made;
        return S_OK;
    }
    HRESULT IsYourResourceCallBack(qv::IQVUnknown* callback) override {
        if (m_hrIsYours != S_OK) return m_hrIsYours;
        qv::QVSmartPtr<qvtk::IQVResourceCallBack> cb;
        HRESULT hr = callback->QueryInterface(&cb);
        if (FAILED(hr)) return hr;
        qv::GUID guid;
        hr = cb->GetResourceHolderGuid(&guid);
        if (FAILED(hr)) return hr;
        return guid == m_Guid ? S_OK : S_FALSE;
    }
    HRESULT FreeAllResources() override { return S_OK; }

    std::vector<std::int32_t> TryUnlocks() {
        std::lock_guard lock(m_Mutex);
        return m_TryUnlocks;
    }

    qv::GUID m_Guid;
    HRESULT m_hrCallBack = S_OK;
    HRESULT m_hrIsYours = S_OK;
    std::function<void(std::int32_t)> m_OnTryUnlock;
    std::mutex m_Mutex;
    std::vector<FakeCallBack*> m_Made;
    std::vector<std::int32_t> m_TryUnlocks;
};

// The application's callback behind a real holder.
class ClientCallBack : public TDouble<ClientCallBack, qvtk::IQVResourceClientCallBack> {
public:
    HRESULT OnTryUnlockResource(std::uint32_t number) override {
        ++m_nCalls;
        if (m_OnTryUnlock) m_OnTryUnlock(number);
        return S_OK;
    }

    std::atomic<int> m_nCalls{0};
    std::function<void(std::uint32_t)> m_OnTryUnlock;
};

// Owns one reference of a double made with new.
template <class T>
struct Owned {
    T* p;
    explicit Owned(T* made) : p(made) {}
    ~Owned() { p->Release(); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T* operator->() const { return p; }
    qv::IQVUnknown* unk() const { return p->Identity(); }
};

}  // namespace resource_test

#include "qv/QVComClassFactory.h"

namespace resource_test {

// A new object of Class through its factory, as DllGetClassObject would
// hand it out, seen through Interface.
template <class Class, class Interface>
qv::QVSmartPtr<Interface> Create() {
    qv::QVSmartPtr<qv::IQVClassFactory> factory;
    qv::QVSmartPtr<Interface> object;
    if (qv::QVComCreator<Class>::CreateClassFactory(qv::IID_IQVClassFactory, reinterpret_cast<void**>(&factory)) ==
        S_OK)
        factory->CreateInstance(nullptr, Interface::__uuid, reinterpret_cast<void**>(&object));
    return object;
}

}  // namespace resource_test

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

namespace resource_test {

// Runs probe on another thread and waits for it, so that a lock the
// calling thread holds would keep it out. A probe still blocked after the
// bound could never finish while this thread waits for it: the process
// ends with the reason rather than hanging.
template <class Probe>
void ExpectNotBlocked(const char* what, Probe&& probe) {
    std::promise<void> finished;
    std::future<void> done = finished.get_future();
    std::thread prober([&] {
        probe();
        finished.set_value();
    });
    if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        std::fprintf(stderr, "blocked for 10 s: %s\n", what);
        std::abort();
    }
    prober.join();
}

}  // namespace resource_test
