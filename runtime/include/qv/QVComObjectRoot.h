// The base of every component class: binds it to its class-info record.
#pragma once

#include <atomic>
#include <cstdint>

#include "qv/CLINFO.h"
#include "qv/QVUnknown.h"

namespace qv {

// Live objects, live factories and server locks of this module. Each module
// carries its own; nothing decides anything on it.
extern std::atomic<std::int32_t> g_QVModule;

// A component class T derives from QVComObjectRoot<T, &its record> first,
// then from its interfaces. It overrides NonDelegatingQueryInterface with its
// interface map (usually one call of QueryInterfaceMap) and may hide the two
// final steps below with its own:
//   FinalConstruct runs after the constructor with a reference held, so the
//   object may hand itself out and take itself back; any non-zero result
//   fails the creation. FinalRelease runs before the destructor and undoes it.
template <class T, const CLINFO* info>
class QVComObjectRoot : public QVUnknown {
public:
    static const CLINFO* GetClassInfo() { return info; }

    HRESULT FinalConstruct() { return S_OK; }
    void FinalRelease() {}

protected:
    // The interface map: each of Interfaces in order, then IID_IQVUnknown and
    // the marshaler through the base. Unknown identifiers clear *out.
    template <class... Interfaces>
    HRESULT QueryInterfaceMap(const IID& iid, void** out) {
        if (!out) return E_POINTER;
        T* self = static_cast<T*>(this);
        HRESULT hr = E_NOINTERFACE;
        bool found = ((iid == Interfaces::__uuid && ((hr = ReturnInterface(static_cast<Interfaces*>(self), out)), true)) || ...);
        if (found) return hr;
        return QVUnknown::NonDelegatingQueryInterface(iid, out);
    }
};

}  // namespace qv
