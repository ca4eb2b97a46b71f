// The class table of the simulated board manager module.
#include "CKXExtMgr.h"
#include "CKXExtMgrInternal.h"
#include "qv/QVComClassFactory.h"

namespace qv {

const QVComObjectEntry g_QVComObjectEntries[] = {
    {&kxsim::CLINFO_KXExtMgr, &QVComCreator<kxsim::CKXExtMgr>::CreateClassFactory},
    {&kxsim::CLINFO_KXExtMgrInternal, &kxsim::CKXExtMgrInternal::CreateClassFactory},
    {&CLINFO_NULL, nullptr},
};
const unsigned int g_cQVComObjectEntries = 2;

} // namespace qv
