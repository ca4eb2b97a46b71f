// The owning interface pointer, and creation of objects by class identifier.
#pragma once

#include <cstddef>
#include <string>
#include <memory>
#include <utility>

#include "qv/CLINFO.h"
#include "qv/IQVUnknown.h"

namespace qv {

// What operator-> shows. Hiding AddRef and Release behind a derived type
// would mean calling through a pointer to a type the object does not have,
// so the arrow gives the interface itself.
template <class T>
using _NoAddRefReleaseOnQVSmartPtr = T;

namespace detail {
// Steps of CoCreateInstance after the link was read: the module's
// DllGetClassObject through the module cache, its factory, the object. *out
// is null on entry and on every failure.
HRESULT CreateFromModule(const std::string& moduleFile, const CLSID& clsid, IQVUnknown* outer, const IID& iid,
                         void** out);
// The registration link's target for clsid, or empty.
std::string ServerFileOf(const CLSID& clsid);
}  // namespace detail

// A non-null m_ptr holds exactly one reference, owned by the smart pointer.
template <class T>
class QVSmartPtr {
public:
    QVSmartPtr() = default;
    QVSmartPtr(std::nullptr_t) {}
    QVSmartPtr(T* p) : m_ptr(p) {
        if (m_ptr) m_ptr->AddRef();
    }
    QVSmartPtr(const QVSmartPtr& other) : QVSmartPtr(other.m_ptr) {}
    QVSmartPtr(QVSmartPtr&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    ~QVSmartPtr() { Release(); }

    // Empties the pointer first, then releases what it held, so code run by
    // the release never sees a pointer to a dying object.
    void Release() {
        if (T* p = std::exchange(m_ptr, nullptr)) p->Release();
    }

    QVSmartPtr& operator=(std::nullptr_t) {
        Release();
        return *this;
    }
    QVSmartPtr& operator=(T* p) {
        if (p) p->AddRef();
        T* old = std::exchange(m_ptr, p);
        if (old) old->Release();
        return *this;
    }
    QVSmartPtr& operator=(const QVSmartPtr& other) { return *this = other.m_ptr; }
    QVSmartPtr& operator=(QVSmartPtr&& other) noexcept {
        // operator& is the out-parameter form; the address must not go through it.
        if (this != std::addressof(other)) {
            T* old = std::exchange(m_ptr, std::exchange(other.m_ptr, nullptr));
            if (old) old->Release();
        }
        return *this;
    }

    // Takes over a reference the caller owned.
    void Attach(T* p) {
        T* old = std::exchange(m_ptr, p);
        if (old) old->Release();
    }
    // Hands the reference to the caller.
    T* Detach() { return std::exchange(m_ptr, nullptr); }

    // A new reference for the caller; *out is null when this is empty.
    HRESULT CopyTo(T** out) const {
        if (!out) return E_POINTER;
        *out = m_ptr;
        if (m_ptr) m_ptr->AddRef();
        return S_OK;
    }

    T* get() const { return m_ptr; }
    _NoAddRefReleaseOnQVSmartPtr<T>* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    operator T*() const { return m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    bool operator!() const { return m_ptr == nullptr; }

    // For out-parameters. Whatever was held is released first, so the
    // callee's reference never overwrites one of ours.
    T** operator&() {
        Release();
        return &m_ptr;
    }

    bool operator==(const T* p) const { return m_ptr == p; }
    bool operator!=(const T* p) const { return m_ptr != p; }
    bool operator<(const T* p) const { return m_ptr < p; }
    bool operator==(const QVSmartPtr& other) const { return m_ptr == other.m_ptr; }
    bool operator!=(const QVSmartPtr& other) const { return m_ptr != other.m_ptr; }
    bool operator<(const QVSmartPtr& other) const { return m_ptr < other.m_ptr; }

    // Same object: the identities (IID_IQVUnknown answers) are equal. Two
    // empty pointers are the same; an empty one and a live one are not.
    bool IsEqualObject(IQVUnknown* other) const {
        if (!m_ptr || !other) return !m_ptr && !other;
        void* mine = nullptr;
        void* theirs = nullptr;
        if (m_ptr->QueryInterface(IID_IQVUnknown, &mine) != S_OK) return false;
        bool same = other->QueryInterface(IID_IQVUnknown, &theirs) == S_OK && mine == theirs;
        static_cast<IQVUnknown*>(mine)->Release();
        if (theirs) static_cast<IQVUnknown*>(theirs)->Release();
        return same;
    }

    // Creates an object of clsid through its registration link, aggregated
    // in outer when that is not null, and holds its T. Without a link the
    // result is E_CLASSNOTREGISTERED and the held object stays; otherwise
    // the held object is released first and the pointer is empty on any
    // failure: CLASS_E_CLASSNOTAVAILABLE when the module cannot be loaded,
    // has no DllGetClassObject or does not serve clsid, else the factory's
    // status.
    HRESULT CoCreateInstance(const CLSID& clsid, IQVUnknown* outer = nullptr) {
        std::string file = detail::ServerFileOf(clsid);
        if (file.empty()) return E_CLASSNOTREGISTERED;
        Release();
        return detail::CreateFromModule(file, clsid, outer, T::__uuid, reinterpret_cast<void**>(&m_ptr));
    }
    HRESULT CoCreateInstance(const CLINFO& info, IQVUnknown* outer = nullptr) {
        return CoCreateInstance(info.clsid, outer);
    }

private:
    T* m_ptr = nullptr;
};

}  // namespace qv
