// Per-module state that every copy of the runtime carries.
#include "qv/QVComObjectRoot.h"

namespace qv {

std::atomic<std::int32_t> g_QVModule{0};

const CLINFO CLINFO_NULL = {{}, "", ""};

}  // namespace qv
