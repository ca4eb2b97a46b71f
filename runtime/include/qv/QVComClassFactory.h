// The class factory of a component class, and the creator a class table stores.
#pragma once

#include "qv/QVComObject.h"

namespace qv {

// Stateless: every factory of a class behaves the same. Never aggregated.
template <class T>
class QVComClassFactory final : public QVComObjectRoot<QVComClassFactory<T>, &CLINFO_NULL>,
                                public IQVClassFactory {
public:
    // The factory is created directly, not wrapped in QVComObject, so it does its own module
    // counting and marshaler release.
    QVComClassFactory() { g_QVModule.fetch_add(1, std::memory_order_relaxed); }
    ~QVComClassFactory() override {
        this->ReleaseMarshaler();
        g_QVModule.fetch_sub(1, std::memory_order_relaxed);
    }

    HRESULT NonDelegatingQueryInterface(const IID& iid, void** out) override {
        return this->template QueryInterfaceMap<IQVClassFactory>(iid, out);
    }

    HRESULT QueryInterface(const IID& iid, void** out) override { return this->OuterQueryInterface(iid, out); }
    std::uint32_t AddRef() override { return this->OuterAddRef(); }
    std::uint32_t Release() override { return this->OuterRelease(); }

    HRESULT CreateInstance(IQVUnknown* outer, const IID& iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // An aggregated object's other interfaces route their reference calls to outer, so outer
        // must first get the non-delegating unknown.
        if (outer && !(iid == IID_IQVUnknown)) return CLASS_E_NOAGGREGATION;
        HRESULT hr;
        QVComObject<T>* object = QVComObject<T>::Construct(outer, hr);
        if (!object) return hr;
        try {
            // The object arrives at count 0 and this query takes its first reference. The public
            // QueryInterface would go to outer when aggregated.
            hr = object->NonDelegatingQueryInterface(iid, out);
        } catch (...) {
            *out = nullptr;
            hr = E_OUTOFMEMORY;
        }
        // A null *out means no reference was handed out, so no Release can end the object and it
        // is deleted here.
        if (!*out) {
            delete object;
            // Success is never paired with a null pointer: S_OK with nothing stored becomes
            // E_NOINTERFACE.
            return hr == S_OK ? E_NOINTERFACE : hr;
        }
        return hr;
    }

    HRESULT LockServer(int lock) override {
        // Any non-zero lock adds exactly one, so 5 counts like 1; each lock needs its own unlock.
        if (lock)
            g_QVModule.fetch_add(1, std::memory_order_relaxed);
        else
            g_QVModule.fetch_sub(1, std::memory_order_relaxed);
        return S_OK;
    }
};

template <class T>
class QVComCreator {
public:
    // A new factory of T for IID_IQVUnknown or IID_IQVClassFactory in *out.
    static HRESULT CreateClassFactory(const GUID& iid, void** out) {
        if (!out) return E_POINTER;
        *out = nullptr;
        // Checked before allocating, so an unsupported iid constructs nothing.
        if (!(iid == IID_IQVUnknown) && !(iid == IID_IQVClassFactory)) return E_NOINTERFACE;
        QVComClassFactory<T>* factory;
        try {
            factory = new QVComClassFactory<T>();
        } catch (...) {
            return E_OUTOFMEMORY;
        }
        HRESULT hr = factory->NonDelegatingQueryInterface(iid, out);
        // Still at count 0 after a failed query, so it is deleted directly.
        if (!*out) delete factory;
        return hr;
    }
};

}  // namespace qv
