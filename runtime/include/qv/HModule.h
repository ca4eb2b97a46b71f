// The dynamic loader's handle of an opened library.
#pragma once

namespace qv {

typedef void* HModule;

// Closes a handle and returns the loader's result (0 on success).
int FreeLib(HModule h);

}  // namespace qv
