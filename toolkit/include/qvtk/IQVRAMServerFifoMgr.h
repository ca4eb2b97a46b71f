// Interfaces of the server FIFO manager, in a 32-bit-size and a 64-bit-size
// family.
#pragma once

#include "qv/IQVUnknown.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// Every creation gives a FIFO with a new random GUID whose ring is a new
// section of size bytes: the writing end for a non-zero writer, the reading
// end otherwise. With lock, the ring's pages are locked in memory.
// E_POINTER for a null out, E_INVALIDARG for a size below 1, E_OUTOFMEMORY
// when the object, the list or the section cannot be made.

struct IQVRAMServerFifoMgr : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVRAMServerFifoMgr;

    virtual HRESULT CreateServerFifo(int writer, int size, qv::IQVUnknown** fifo) = 0;
    // A live FIFO of this manager; E_FAIL and a null *fifo when none has id.
    virtual HRESULT GetFifoByGUID(const qv::GUID& id, qv::IQVUnknown** fifo) = 0;

protected:
    ~IQVRAMServerFifoMgr() = default;
};

struct IQVRAMServerFifoMgrEx : IQVRAMServerFifoMgr {
    static constexpr qv::IID __uuid = IID_IQVRAMServerFifoMgrEx;

    virtual HRESULT CreateServerFifoEx(int writer, int size, qv::IQVUnknown** fifo, int lock) = 0;

protected:
    ~IQVRAMServerFifoMgrEx() = default;
};

struct IQVRAMServerFifoMgr2 : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVRAMServerFifoMgr2;

    virtual HRESULT CreateServerFifo(int writer, long size, qv::IQVUnknown** fifo) = 0;
    virtual HRESULT GetFifoByGUID(const qv::GUID& id, qv::IQVUnknown** fifo) = 0;

protected:
    ~IQVRAMServerFifoMgr2() = default;
};

struct IQVRAMServerFifoMgrEx2 : IQVRAMServerFifoMgr2 {
    static constexpr qv::IID __uuid = IID_IQVRAMServerFifoMgrEx2;

    virtual HRESULT CreateServerFifoEx(int writer, long size, qv::IQVUnknown** fifo, int lock) = 0;

protected:
    ~IQVRAMServerFifoMgrEx2() = default;
};

}  // namespace qvtk
