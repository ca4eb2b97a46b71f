// A program whose main returns while a validation pass still runs: the
// pass must end before the process does.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "qv/QVComClassFactory.h"
#include "qv/QVSmartPtr.h"
#include "CQVResourceCallbacksMgr.h"
#include "CQVResourceServer.h"
#include "qvtk/IQVResourceCallBack.h"
#include "qvtk/IQVResourceHolder.h"

using namespace qvtk;

namespace {

// Set by main just before it returns and polled by the validation thread, hence atomic.
std::atomic<bool> g_MainReturned{false};

// Its liveness test outlasts the caller's wait and main itself.
class SlowCallBack : public IQVResourceCallBack, public IQVResourceCallBackInfo {
public:
    HRESULT QueryInterface(const qv::IID& iid, void** out) override {
        *out = nullptr;
        if (iid == qv::IID_IQVUnknown || iid == IQVResourceCallBack::__uuid)
            *out = static_cast<IQVResourceCallBack*>(this);
        else if (iid == IQVResourceCallBackInfo::__uuid)
            *out = static_cast<IQVResourceCallBackInfo*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    std::uint32_t AddRef() override { return ++m_Refs; }
    std::uint32_t Release() override {
        const std::uint32_t left = --m_Refs;
        if (left == 0) delete this;
        return left;
    }
    HRESULT GetResourceHolderGuid(qv::GUID* guid) override {
        *guid = qv::GUID_NULL;
        return S_OK;
    }
    HRESULT TestIfAlive() override {
        // Waits in steps of 10 ms for main to finish, at most 1000 of them, so about 10 s. The
        // further 200 ms put the end of the test well after main's return, when the process is
        // already on its way out.
        for (int i = 0; i < 1000 && !g_MainReturned; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::printf("pass ended\n");
        // Flushed at once, so the line does not depend on the buffers being written at process
        // exit.
        std::fflush(stdout);
        return S_OK;
    }
    HRESULT TryUnlockResource(std::int32_t) override { return S_OK; }
    HRESULT GetResourceCallBackInfo(qv::GUID* guid, qv::QVBSTR* name, std::uint32_t* processId,
                                    qv::QVBSTR* addInfo) override {
        *guid = qv::GUID_NULL;
        *name = nullptr;
        *processId = 0;
        *addInfo = nullptr;
        return S_OK;
    }

private:
    // Private, so that outside code cannot delete the object and Release is the one way it ends.
    virtual ~SlowCallBack() = default;
    std::atomic<std::uint32_t> m_Refs{1};
};

// Lives as a static in main, so it is not counted: AddRef and Release do nothing, and
// QueryInterface can hand out the pointer without taking a reference.
class SlowHolder : public IQVResourceHolder {
public:
    HRESULT QueryInterface(const qv::IID& iid, void** out) override {
        *out = nullptr;
        if (!(iid == qv::IID_IQVUnknown) && !(iid == IQVResourceHolder::__uuid)) return E_NOINTERFACE;
        *out = this;
        return S_OK;
    }
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }
    HRESULT GetResourceCallBack(qv::IQVUnknown*, qv::IQVUnknown** callback) override {
        *callback = static_cast<IQVResourceCallBack*>(new SlowCallBack);
        return S_OK;
    }
    HRESULT IsYourResourceCallBack(qv::IQVUnknown*) override { return S_FALSE; }
    HRESULT FreeAllResources() override { return S_OK; }
};

// Makes an object through its class factory and returns the only reference the helper holds to it;
// the factory is released on return.
template <class Class, class Interface>
qv::QVSmartPtr<Interface> Create() {
    qv::QVSmartPtr<qv::IQVClassFactory> factory;
    qv::QVSmartPtr<Interface> object;
    qv::QVComCreator<Class>::CreateClassFactory(qv::IID_IQVClassFactory, reinterpret_cast<void**>(&factory));
    factory->CreateInstance(nullptr, Interface::__uuid, reinterpret_cast<void**>(&object));
    return object;
}

}  // namespace

int main() {
    // Static, so the holder does not vanish with main's stack frame while the pass is still
    // running.
    static SlowHolder holder;
    auto server = Create<CQVResourceServer, IQVResourceServer>();
    auto manager = Create<CQVResourceCallbacksMgr, IQVResourceCallbacksMgr>();
    manager->SetResourceServerCallback(server);
    {
        qv::QVSmartPtr<IQVResourceCallbackWrapper> wrapper;
        // Exit code 2 marks a failed setup, which the calling test sees as different from the 0 it
        // expects.
        if (manager->GetCallbackWrapper(&holder, &wrapper, nullptr) != S_OK) return 2;
    }
    // The callback is waiting for a flag that is set only further down, so this call has to give
    // up at its deadline while the pass goes on. If it waited for the end, "pass ended" would be
    // printed first.
    manager->ValidateCallbacks();
    std::printf("main returned\n");
    std::fflush(stdout);
    // Set after the first line has been flushed, which fixes the order of the two lines in the
    // output.
    g_MainReturned = true;
    return 0;
}
