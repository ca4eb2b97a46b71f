// The toolkit module's class table: what its four exports serve.
#include "qv/QVComClassFactory.h"
#include "CDiagCounters.h"
#include "CQVCPUPriorityHolder.h"
#include "CQVClientSharedRAM.h"
#include "CQVClientSharedRAMMgr.h"
#include "CQVLockedMemory.h"
#include "CQVRAMClientFifoMgr.h"
#include "CQVRAMServerFifoMgr.h"
#include "CQVRWPriorityHolder.h"
#include "CQVResourceCallbacksMgr.h"
#include "CQVResourceClient.h"
#include "CQVResourceHolder.h"
#include "CQVResourceHolderInternalFrThr.h"
#include "CQVResourceServer.h"
#include "CQVServerSharedRAM.h"
#include "CQVServerSharedRAMMgr.h"
#include "CQVToolkitDriver.h"
#include "CResourcesOwnersInfoCollection.h"
#include "qvtk/QVToolkitIds.h"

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
    {&CLINFO_QVClientSharedRAM,               &QVComCreator<CQVClientSharedRAM>::CreateClassFactory},
    {&CLINFO_QVClientSharedRAMMgr,            &QVComCreator<CQVClientSharedRAMMgr>::CreateClassFactory},
    {&CLINFO_QVRAMClientFifoMgr,              &QVComCreator<CQVRAMClientFifoMgr>::CreateClassFactory},
    {&CLINFO_QVServerSharedRAM,               &QVComCreator<CQVServerSharedRAM>::CreateClassFactory},
    {&CLINFO_QVServerSharedRAMMgr,            &QVComCreator<CQVServerSharedRAMMgr>::CreateClassFactory},
    {&CLINFO_QVCPUPriorityHolder,             &QVComCreator<CQVCPUPriorityHolder>::CreateClassFactory},
    {&CLINFO_QVLockedMemory,                  &QVComCreator<CQVLockedMemory>::CreateClassFactory},
    {&CLINFO_QVRAMServerFifoMgr,              &QVComCreator<CQVRAMServerFifoMgr>::CreateClassFactory},
    {&CLINFO_NULL,                            nullptr},
};
// The last row, CLINFO_NULL with a null creator, ends the table and is left out of the count: 18
// rows give 17. A walk bounded by this number therefore never meets the null creator. The
// subtraction relies on that row staying last and single; a class added below it would push the
// null row inside the count and leave the new class outside. The division follows the array by
// itself, so the number here needs no edit when rows change.
const unsigned int g_cQVComObjectEntries = sizeof g_QVComObjectEntries / sizeof g_QVComObjectEntries[0] - 1;
// Adding or dropping a class stops the build here until the 18 and the message are changed with
// it, so the class set cannot change unnoticed. Only the number of rows is checked: swapping two
// rows, or pairing an identifier with another class's creator, still compiles.
static_assert(sizeof g_QVComObjectEntries / sizeof g_QVComObjectEntries[0] == 18, "17 class rows and the end");

}  // namespace qv
