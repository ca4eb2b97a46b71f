// The registry-report component.
#include "CQVToolkitDriver.h"

#include <cstring>

#include "CQVToolkitDrv.h"

namespace qvtk {

HRESULT CQVToolkitDriver::IsQVToolkitDriverOpened() {
    return QVToolkitDrv.is_QVToolkitDrvOpened() ? S_OK : S_FALSE;
}

HRESULT CQVToolkitDriver::GetLockedMemoryStats(QVTollkitMemoryStats* stats) {
    if (stats == nullptr) return E_POINTER;
    std::memset(stats, 0, sizeof *stats);
    QVTollkitMemStats registry;
    if (const HRESULT hr = QVToolkitDrv.qvtkt_get_stats_mem(&registry); hr != S_OK) return hr;
    static_assert(sizeof registry == sizeof *stats);
    std::memcpy(stats, &registry, sizeof *stats);
    return S_OK;
}

}  // namespace qvtk
