// The base of every component object and factory: lock, count, outer unknown.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "qv/IQVUnknown.h"

namespace qv {

// The inner unknown that lets an outer object own an aggregated one. Same
// slot order and signatures as IQVUnknown.
struct IQVNonDelegatingUnknown {
    virtual HRESULT NonDelegatingQueryInterface(const IID& iid, void** out) = 0;
    virtual std::uint32_t NonDelegatingAddRef() = 0;
    virtual std::uint32_t NonDelegatingRelease() = 0;

protected:
    ~IQVNonDelegatingUnknown() = default;
};

// The object is its own recursive mutex: class code locks it around its own
// state. Counting and queries never take it.
//
// The object's identity, the pointer answered for IID_IQVUnknown, is a small
// IQVUnknown of its own whose three operations are the non-delegating ones.
// Callers in any module hold and call it as a plain IQVUnknown, so no
// pointer is ever called through an interface type it does not have.
//
// The count counts references handed out through the non-delegating unknown
// and, unless the object is aggregated, through all of its interfaces. An
// aggregated object passes every public QueryInterface/AddRef/Release to its
// outer unknown, so its own count only holds the outer object's reference.
class QVUnknown : public std::recursive_mutex, public IQVNonDelegatingUnknown {
public:
    QVUnknown() = default;
    QVUnknown(const QVUnknown&) = delete;
    QVUnknown& operator=(const QVUnknown&) = delete;
    virtual ~QVUnknown();

    // Answers IID_IQVUnknown with the non-delegating unknown (the object's
    // identity), IID_IQVMarshal through an aggregated marshaler when one is
    // set; anything else gives E_NOINTERFACE with *out null. A null out
    // gives E_POINTER. Class maps answer their own interfaces, then call this.
    HRESULT NonDelegatingQueryInterface(const IID& iid, void** out) override;
    // Returns the new count, or 1 once the count has wrapped.
    std::uint32_t NonDelegatingAddRef() override;
    // Destroys the object when the count reaches zero and returns 0. A
    // release without a matching reference returns 1 and destroys nothing.
    std::uint32_t NonDelegatingRelease() override;

    // Bracket construction and destruction steps; never destroy.
    void InternalAddRef() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    void InternalRelease() { m_RefCount.fetch_sub(1, std::memory_order_acq_rel); }

    // The identity: the non-delegating unknown seen as an IQVUnknown.
    IQVUnknown* GetNonDelegatingUnknown() { return &m_Identity; }

protected:
    // Where the public IQVUnknown operations go: the outer object when
    // aggregated, else null, meaning this object's own non-delegating ones.
    // Written only during creation.
    IQVUnknown* m_pOuter = nullptr;
    std::atomic<std::int32_t> m_RefCount{0};
    // Owned reference on an aggregated marshaler (its identity pointer);
    // nothing in the runtime sets it.
    IQVUnknown* m_pMarshaler = nullptr;

    // The three public operations of a component, routed as aggregation wants.
    HRESULT OuterQueryInterface(const IID& iid, void** out) {
        return m_pOuter ? m_pOuter->QueryInterface(iid, out) : NonDelegatingQueryInterface(iid, out);
    }
    std::uint32_t OuterAddRef() { return m_pOuter ? m_pOuter->AddRef() : NonDelegatingAddRef(); }
    std::uint32_t OuterRelease() { return m_pOuter ? m_pOuter->Release() : NonDelegatingRelease(); }

    // Hands out one interface of this object: AddRef through the interface
    // (which reaches the outer object when aggregated), then *out = it.
    static HRESULT ReturnInterface(IQVUnknown* view, void** out) {
        view->AddRef();
        *out = view;
        return S_OK;
    }

    void ReleaseMarshaler();

private:
    class Identity final : public IQVUnknown {
    public:
        explicit Identity(QVUnknown* owner) : m_pOwner(owner) {}
        HRESULT QueryInterface(const IID& iid, void** out) override {
            return m_pOwner->NonDelegatingQueryInterface(iid, out);
        }
        std::uint32_t AddRef() override { return m_pOwner->NonDelegatingAddRef(); }
        std::uint32_t Release() override { return m_pOwner->NonDelegatingRelease(); }

    private:
        QVUnknown* m_pOwner;
    };

    Identity m_Identity{this};

    friend struct QVUnknownAccess;
};

// Creation-time access to the fields that only the templates may set.
struct QVUnknownAccess {
    static void SetOuter(QVUnknown& object, IQVUnknown* outer) { object.m_pOuter = outer; }
    static std::int32_t RefCount(const QVUnknown& object) {
        return object.m_RefCount.load(std::memory_order_relaxed);
    }
};

}  // namespace qv
