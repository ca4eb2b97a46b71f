// The toolkit module's class table: what its four exports serve.
#include "qv/QVComClassFactory.h"
#include "qvtk/CQVLockedMemory.h"
#include "qvtk/CQVToolkitDriver.h"
#include "qvtk/QVToolkitIds.h"

#include "qvtk/CQVClientSharedRAM.h"
#include "qvtk/CQVClientSharedRAMMgr.h"
#include "qvtk/CQVRAMClientFifoMgr.h"
#include "qvtk/CQVRAMServerFifoMgr.h"
#include "qvtk/CQVServerSharedRAM.h"
#include "qvtk/CQVServerSharedRAMMgr.h"

namespace {

// The creator of a row whose class this module does not serve yet: no
// factory, so no creation can ever look like a success.
HRESULT ClassNotAvailable(const qv::GUID&, void** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace

namespace qv {

using namespace qvtk;

// Row order is part of the module's contract: registration and lookup walk
// it from the top.
const QVComObjectEntry g_QVComObjectEntries[] = {
    {&CLINFO_QVResourceCallbacksMgr,          &ClassNotAvailable},
    {&CLINFO_QVResourcesOwnersInfoCollection, &ClassNotAvailable},
    {&CLINFO_QVResourceHolderInternalFrThr,   &ClassNotAvailable},
    {&CLINFO_QVResourceHolder,                &ClassNotAvailable},
    {&CLINFO_QVToolkitDriver,                 &QVComCreator<CQVToolkitDriver>::CreateClassFactory},
    {&CLINFO_QVResourceClient,                &ClassNotAvailable},
    {&CLINFO_QVRWPriorityHolder,              &ClassNotAvailable},
    {&CLINFO_QVResourceServer,                &ClassNotAvailable},
    {&CLINFO_DiagCounters,                    &ClassNotAvailable},
    {&CLINFO_QVClientSharedRAM,               &QVComCreator<CQVClientSharedRAM>::CreateClassFactory},
    {&CLINFO_QVClientSharedRAMMgr,            &QVComCreator<CQVClientSharedRAMMgr>::CreateClassFactory},
    {&CLINFO_QVRAMClientFifoMgr,              &QVComCreator<CQVRAMClientFifoMgr>::CreateClassFactory},
    {&CLINFO_QVServerSharedRAM,               &QVComCreator<CQVServerSharedRAM>::CreateClassFactory},
    {&CLINFO_QVServerSharedRAMMgr,            &QVComCreator<CQVServerSharedRAMMgr>::CreateClassFactory},
    {&CLINFO_QVCPUPriorityHolder,             &ClassNotAvailable},
    {&CLINFO_QVLockedMemory,                  &QVComCreator<CQVLockedMemory>::CreateClassFactory},
    {&CLINFO_QVRAMServerFifoMgr,              &QVComCreator<CQVRAMServerFifoMgr>::CreateClassFactory},
    {&CLINFO_NULL,                            nullptr},
};
const unsigned int g_cQVComObjectEntries = sizeof g_QVComObjectEntries / sizeof g_QVComObjectEntries[0] - 1;
static_assert(sizeof g_QVComObjectEntries / sizeof g_QVComObjectEntries[0] == 18, "17 class rows and the end");

}  // namespace qv
