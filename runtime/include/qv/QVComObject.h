// The most-derived component object: routing of the public unknown, creation
// steps and the destruction sequence.
#pragma once

#include "qv/QVComObjectRoot.h"

namespace qv {

template <class T>
class QVComObject final : public T {
public:
    // Counted last, so a throwing constructor leaves the module count alone.
    QVComObject() { g_QVModule.fetch_add(1, std::memory_order_relaxed); }

    ~QVComObject() override {
        // Held at 2 while FinalRelease runs: a reference it takes and drops
        // cannot destroy the object a second time.
        this->InternalAddRef();
        try {
            this->FinalRelease();
        } catch (...) {
            // Nothing can report from here; the object ends all the same.
        }
        this->ReleaseMarshaler();
        this->InternalRelease();
        g_QVModule.fetch_sub(1, std::memory_order_relaxed);
    }

    // Every interface view of T reaches these three; they go to the outer
    // object when aggregated, else to this object's non-delegating unknown.
    HRESULT QueryInterface(const IID& iid, void** out) override { return this->OuterQueryInterface(iid, out); }
    std::uint32_t AddRef() override { return this->OuterAddRef(); }
    std::uint32_t Release() override { return this->OuterRelease(); }

    // Allocation, construction and final construction, shared by the factory
    // and by direct creation: the object at count 0, or null with the
    // failure in hr.
    static QVComObject* Construct(IQVUnknown* outer, HRESULT& hr) {
        QVComObject* object;
        try {
            object = new QVComObject();
        } catch (...) {
            hr = E_OUTOFMEMORY;
            return nullptr;
        }
        QVUnknownAccess::SetOuter(*object, outer);
        object->InternalAddRef();
        try {
            hr = object->FinalConstruct();
        } catch (...) {
            delete object;
            hr = E_OUTOFMEMORY;
            return nullptr;
        }
        object->InternalRelease();
        if (hr != S_OK) {
            delete object;
            return nullptr;
        }
        return object;
    }

    // For classes that their owners create directly. The object comes back
    // at count 0: the owner runs its own second step, then queries the
    // interface it needs (the first reference), or deletes the object.
    static HRESULT CreateInstance(QVComObject** out) {
        if (!out) return E_POINTER;
        HRESULT hr;
        *out = Construct(nullptr, hr);
        return hr;
    }
};

}  // namespace qv
