// Interfaces of a shared RAM block and of the manager that creates blocks.
#pragma once

#include <cstdint>

#include "qv/IQVUnknown.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// A run of plain bytes named by a GUID, in the section "RAMS_" + the GUID's
// text, so that other mappings, here or in another process, reach the same
// bytes. Nothing guards the bytes: their users agree on that themselves.
struct IQVServerSharedRAM : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVServerSharedRAM;

    // E_POINTER for null. The zero GUID for a block nobody set up.
    virtual HRESULT GetIdGuid(qv::GUID* id) = 0;
    // This object's own mapping and its size (null and 0 for a block
    // nobody set up). E_POINTER when either is null.
    virtual HRESULT GetParameters(std::uint8_t** data, int* size) = 0;

protected:
    ~IQVServerSharedRAM() = default;
};

// Creates blocks and finds its live ones by GUID.
struct IQVServerSharedRAMMgr : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVServerSharedRAMMgr;

    // CreateServerSharedRAMEx with lock 0.
    virtual HRESULT CreateServerSharedRAM(const qv::GUID& id, int size, qv::IQVUnknown** block) = 0;
    // A new block of size bytes named id (the zero GUID: a new random one),
    // its pages locked in memory when lock is non-zero. E_POINTER for a null
    // out, E_INVALIDARG for a size below 1, E_OUTOFMEMORY when the object,
    // the list or the section cannot be made, also when id is already
    // served here or by another process.
    virtual HRESULT CreateServerSharedRAMEx(const qv::GUID& id, int size, qv::IQVUnknown** block, int lock) = 0;
    // A live block of this manager; E_FAIL and a null *block when none has id.
    virtual HRESULT GetSharedRAMByGUID(const qv::GUID& id, qv::IQVUnknown** block) = 0;

protected:
    ~IQVServerSharedRAMMgr() = default;
};

}  // namespace qvtk
