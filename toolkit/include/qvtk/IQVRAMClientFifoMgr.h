// Interfaces of the client FIFO manager, in a 32-bit-size and a 64-bit-size
// form.
#pragma once

#include "qv/IQVUnknown.h"
#include "qv/QVBSTR.h"
#include "qvtk/QVToolkitIds.h"

namespace qvtk {

// The manager works with a server FIFO manager of the same process. Each
// CreateClientFifo has it make a server FIFO of the opposite direction and
// attaches a new client FIFO to it: the two are the ends of one FIFO.
//
// ConnectPearMgr(peer): peer must be a server FIFO manager; it is kept for
// the manager's life. E_INVALIDARG for null or when already connected.
// ConnectLocalHost and ConnectRemoteHost: components are never made in
// another process on this platform; E_NOTIMPL.
//
// CreateClientFifo(writer, maxRingSize, minRingSize, sizeFloor, ringSize,
// fifo): tries ring sizes from maxRingSize down in 1 MiB steps, not below
// minRingSize, and keeps the first that works; the size in *ringSize and
// the client end (writing for a non-zero writer) in *fifo. E_POINTER for a
// null out; E_INVALIDARG for a negative size, maxRingSize < minRingSize,
// minRingSize < sizeFloor, or an unconnected manager; E_OUTOFMEMORY when no
// size worked; any other failure of the peer as it came.

struct IQVRAMClientFifoMgr : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVRAMClientFifoMgr;

    virtual HRESULT ConnectRemoteHost(qv::QVBSTR host, const qv::CLSID& peer) = 0;
    virtual HRESULT ConnectLocalHost(const qv::CLSID& peer) = 0;
    virtual HRESULT ConnectPearMgr(qv::IQVUnknown* peer) = 0;
    virtual HRESULT CreateClientFifo(int writer, int maxRingSize, int minRingSize, int sizeFloor, int* ringSize,
                                     qv::IQVUnknown** fifo) = 0;

protected:
    ~IQVRAMClientFifoMgr() = default;
};

struct IQVRAMClientFifoMgr2 : qv::IQVUnknown {
    static constexpr qv::IID __uuid = IID_IQVRAMClientFifoMgr2;

    virtual HRESULT ConnectRemoteHost(qv::QVBSTR host, const qv::CLSID& peer) = 0;
    virtual HRESULT ConnectLocalHost(const qv::CLSID& peer) = 0;
    virtual HRESULT ConnectPearMgr(qv::IQVUnknown* peer) = 0;
    virtual HRESULT CreateClientFifo(int writer, long maxRingSize, long minRingSize, long sizeFloor,
                                     long* ringSize, qv::IQVUnknown** fifo) = 0;

protected:
    ~IQVRAMClientFifoMgr2() = default;
};

}  // namespace qvtk
