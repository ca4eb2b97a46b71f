// The toolkit module's class table: what its four exports serve.
#include "qv/QVComClassFactory.h"
#include "qvtk/CDiagCounters.h"
#include "qvtk/CQVCPUPriorityHolder.h"
#include "qvtk/CQVLockedMemory.h"
#include "qvtk/CQVRWPriorityHolder.h"
#include "qvtk/CQVResourceCallbacksMgr.h"
#include "qvtk/CQVResourceClient.h"
#include "qvtk/CQVResourceHolder.h"
#include "qvtk/CQVResourceHolderInternalFrThr.h"
#include "qvtk/CQVResourceServer.h"
#include "qvtk/CQVToolkitDriver.h"
#include "qvtk/CResourcesOwnersInfoCollection.h"
#include "qvtk/QVToolkitIds.h"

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
    {&CLINFO_QVResourceCallbacksMgr,          &QVComCreator<CQVResourceCallbacksMgr>::CreateClassFactory},
    {&CLINFO_QVResourcesOwnersInfoCollection, &QVComCreator<CResourcesOwnersInfoCollection>::CreateClassFactory},
    {&CLINFO_QVResourceHolderInternalFrThr,   &QVComCreator<CQVResourceHolderInternalFrThr>::CreateClassFactory},
    {&CLINFO_QVResourceHolder,                &QVComCreator<CQVResourceHolder>::CreateClassFactory},
    {&CLINFO_QVToolkitDriver,                 &QVComCreator<CQVToolkitDriver>::CreateClassFactory},
    {&CLINFO_QVResourceClient,                &QVComCreator<CQVResourceClient>::CreateClassFactory},
    {&CLINFO_QVRWPriorityHolder,              &QVComCreator<CQVRWPriorityHolder>::CreateClassFactory},
    {&CLINFO_QVResourceServer,                &QVComCreator<CQVResourceServer>::CreateClassFactory},
    {&CLINFO_DiagCounters,                    &QVComCreator<CDiagCounters>::CreateClassFactory},
    {&CLINFO_QVClientSharedRAM,               &ClassNotAvailable},
    {&CLINFO_QVClientSharedRAMMgr,            &ClassNotAvailable},
    {&CLINFO_QVRAMClientFifoMgr,              &ClassNotAvailable},
    {&CLINFO_QVServerSharedRAM,               &ClassNotAvailable},
    {&CLINFO_QVServerSharedRAMMgr,            &ClassNotAvailable},
    {&CLINFO_QVCPUPriorityHolder,             &QVComCreator<CQVCPUPriorityHolder>::CreateClassFactory},
    {&CLINFO_QVLockedMemory,                  &QVComCreator<CQVLockedMemory>::CreateClassFactory},
    {&CLINFO_QVRAMServerFifoMgr,              &ClassNotAvailable},
    {&CLINFO_NULL,                            nullptr},
};
const unsigned int g_cQVComObjectEntries = sizeof g_QVComObjectEntries / sizeof g_QVComObjectEntries[0] - 1;
static_assert(sizeof g_QVComObjectEntries / sizeof g_QVComObjectEntries[0] == 18, "17 class rows and the end");

}  // namespace qv
