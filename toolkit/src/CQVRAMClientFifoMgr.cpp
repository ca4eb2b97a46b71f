// The client FIFO manager.
#include "CQVRAMClientFifoMgr.h"

#include <string>

#include "qv/QVComObject.h"
#include "qv/QVSmartPtr.h"
#include "CQVRAMClientFifo.h"
#include "qvtk/IQVRAMServerFifo.h"
#include "qvtk/IQVRAMServerFifoMgr.h"
#include "QVToolkitPlatform.h"

namespace qvtk {

namespace {
constexpr long kRingSizeStep = 0x100000;  // 1 MiB
}

void CQVRAMClientFifoMgr::FinalRelease() { m_Peer.Drop(); }

HRESULT CQVRAMClientFifoMgr::ConnectRemoteHost(qv::QVBSTR host, const qv::CLSID& peer) {
    return m_Peer.ConnectNew(
        [&](void** object) {
            try {
                return QVCoCreateInstanceRemote(QVBSTRtoUTF8(host).c_str(), peer, nullptr, qv::IID_IQVUnknown, object);
            } catch (...) {
                return E_OUTOFMEMORY;
            }
        },
        IQVRAMServerFifoMgr::__uuid);
}

HRESULT CQVRAMClientFifoMgr::ConnectLocalHost(const qv::CLSID& peer) {
    return m_Peer.ConnectNew(
        [&](void** object) { return QVCoCreateInstanceLocal(peer, nullptr, qv::IID_IQVUnknown, object); },
        IQVRAMServerFifoMgr::__uuid);
}

HRESULT CQVRAMClientFifoMgr::ConnectPearMgr(qv::IQVUnknown* peer) {
    return m_Peer.Connect(peer, IQVRAMServerFifoMgr::__uuid);
}

HRESULT CQVRAMClientFifoMgr::CreateClientFifo(int writer, int maxRingSize, int minRingSize, int sizeFloor,
                                              int* ringSize, qv::IQVUnknown** fifo) {
    if (ringSize == nullptr || fifo == nullptr) return E_POINTER;
    long obtained = 0;
    const HRESULT hr = CreateClientFifo(writer, static_cast<long>(maxRingSize), static_cast<long>(minRingSize),
                                        static_cast<long>(sizeFloor), &obtained, fifo);
    // Never more than maxRingSize, so it fits.
    *ringSize = static_cast<int>(obtained);
    return hr;
}

HRESULT CQVRAMClientFifoMgr::CreateClientFifo(int writer, long maxRingSize, long minRingSize, long sizeFloor,
                                              long* ringSize, qv::IQVUnknown** fifo) {
    if (ringSize == nullptr || fifo == nullptr) return E_POINTER;
    *fifo = nullptr;
    if (maxRingSize < 0 || minRingSize < 0 || sizeFloor < 0 || maxRingSize < minRingSize || minRingSize < sizeFloor)
        return E_INVALIDARG;
    *ringSize = 0;
    qv::QVSmartPtr<IQVRAMServerFifoMgr2> peer;
    if (HRESULT hr = m_Peer.Peer(IQVRAMServerFifoMgr2::__uuid, reinterpret_cast<void**>(&peer)); FAILED(hr))
        return hr;

    // Sizes stay at or above minRingSize >= 0, so the step never wraps.
    for (long size = maxRingSize; size >= minRingSize; size -= kRingSizeStep) {
        qv::QVComObject<CQVRAMClientFifo>* client = nullptr;
        if (HRESULT hr = qv::QVComObject<CQVRAMClientFifo>::CreateInstance(&client); hr != S_OK) return hr;
        // Dropping it, with the server FIFO's references below, ends both
        // halves of a pair that did not come together.
        qv::QVSmartPtr<qv::IQVUnknown> created(client->GetNonDelegatingUnknown());

        qv::QVSmartPtr<qv::IQVUnknown> server;
        const HRESULT made = peer->CreateServerFifo(writer == 0 ? 1 : 0, size, &server);
        if (made == E_OUTOFMEMORY) continue;
        if (FAILED(made)) return made;
        if (!server) return E_POINTER;
        qv::QVSmartPtr<IQVRAMServerFifo> serverFifo;
        if (HRESULT hr = server->QueryInterface(IQVRAMServerFifo::__uuid, reinterpret_cast<void**>(&serverFifo));
            FAILED(hr))
            return hr;
        if (!serverFifo) return E_NOINTERFACE;
        if (FAILED(client->FinalConstruct2(writer, size, serverFifo))) continue;

        *fifo = created.Detach();
        *ringSize = size;
        return S_OK;
    }
    return E_OUTOFMEMORY;
}

}  // namespace qvtk
