// Closing a loader handle.
#include "qv/HModule.h"

#include <dlfcn.h>

namespace qv {

int FreeLib(HModule h) { return h ? dlclose(h) : -1; }

}  // namespace qv
