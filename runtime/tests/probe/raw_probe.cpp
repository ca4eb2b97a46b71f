// A plain library, not a component module: one creator export and a count
// of the objects it made that are still alive.
#include <atomic>
#include <dlfcn.h>

#include "IProbe.h"

namespace {

std::atomic<int> g_live{0};

class Probe final : public IProbe {
public:
    Probe() { ++g_live; }

    HRESULT QueryInterface(const qv::IID& iid, void** out) override {
        if (out == nullptr) return E_POINTER;
        if (iid == qv::IID_IQVUnknown || iid == IProbe::__uuid) {
            AddRef();
            *out = static_cast<IProbe*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return ++m_count; }
    std::uint32_t Release() override {
        std::uint32_t left = --m_count;
        if (left == 0) delete this;
        return left;
    }
    const char* Where() override {
        Dl_info info{};
        return dladdr(reinterpret_cast<void*>(&g_live), &info) != 0 ? info.dli_fname : "";
    }

private:
    ~Probe() { --g_live; }
    std::atomic<std::uint32_t> m_count{1};
};

}  // namespace

extern "C" __attribute__((visibility("default"))) qv::IQVUnknown* CreateProbe() { return new Probe; }

extern "C" __attribute__((visibility("default"))) int ProbeLive() { return g_live.load(); }
