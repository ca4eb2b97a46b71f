// The list a server manager keeps of the objects it made, to find them by
// GUID: the one shape of the server FIFO and shared RAM managers.
#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

#include "qv/QVComObject.h"
#include "qv/QVSmartPtr.h"
#include "qv/guid.h"

namespace qvtk {

// The list holds plain pointers, no references: each object holds one on
// its manager and takes itself off the list (Remove) as its last reference
// goes, under the manager's own mutex. The list is guarded by that mutex
// too, so Find adds its reference under the same lock the last release
// decides under: an object found is never one that has started to end.
//
// Item is the class of the objects (made as qv::QVComObject<Item>), with
// GetIdGuid(qv::GUID*); Interface the interface through which its
// IQVUnknown is asked for; Manager the owner, whose lock() is recursive.
template <class Item, class Interface, class Manager>
class CListedObjects {
public:
    explicit CListedObjects(Manager& manager) : m_mutex(manager) {}
    CListedObjects(const CListedObjects&) = delete;
    CListedObjects& operator=(const CListedObjects&) = delete;

    // Makes an object, runs setUp(object) (its FinalConstruct2) and lists it.
    // The status of a failed creation or set-up (the object is dropped,
    // which undoes what the set-up did), E_OUTOFMEMORY when the list cannot
    // grow; *out is the new object's IQVUnknown after S_OK, null otherwise.
    template <class SetUp>
    HRESULT Create(qv::IQVUnknown** out, SetUp&& setUp) {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        qv::QVComObject<Item>* object = nullptr;
        if (HRESULT hr = qv::QVComObject<Item>::CreateInstance(&object); hr != S_OK) return hr;
        // Dropping this reference on a failure runs the object's final
        // release, which undoes whatever part of the set-up was done.
        qv::QVSmartPtr<qv::IQVUnknown> created(object->GetNonDelegatingUnknown());
        if (HRESULT hr = setUp(object); hr != S_OK) return hr;

        bool listed = false;
        {
            std::lock_guard guard(m_mutex);
            try {
                m_items.push_back(object);
                listed = true;
            } catch (...) {
            }
        }
        if (!listed) return E_OUTOFMEMORY;
        *out = created.Detach();
        return S_OK;
    }

    // The listed object of GUID `id` as IQVUnknown: E_FAIL when none is.
    HRESULT Find(const qv::GUID& id, qv::IQVUnknown** out) {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        Item* found = nullptr;
        {
            std::lock_guard guard(m_mutex);
            for (Item* candidate : m_items) {
                qv::GUID candidateId{};
                if (candidate->GetIdGuid(&candidateId) == S_OK && candidateId == id) {
                    candidate->NonDelegatingAddRef();
                    found = candidate;
                    break;
                }
            }
        }
        if (found == nullptr) return E_FAIL;
        // Our reference goes only after the caller's is taken, and outside
        // the list's lock.
        const HRESULT hr =
            static_cast<Interface*>(found)->QueryInterface(qv::IID_IQVUnknown, reinterpret_cast<void**>(out));
        found->NonDelegatingRelease();
        return hr;
    }

    // Takes off the entry that is `item` itself (never another object of
    // the same GUID).
    void Remove(const Item* item) {
        std::lock_guard guard(m_mutex);
        m_items.erase(std::remove(m_items.begin(), m_items.end(), item), m_items.end());
    }

private:
    Manager& m_mutex;
    std::vector<Item*> m_items;
};

}  // namespace qvtk
