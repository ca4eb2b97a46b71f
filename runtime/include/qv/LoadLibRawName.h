// Opening a plain shared library by file name near a base directory.
#pragma once

#include <filesystem>

#include "qv/HModule.h"

namespace qv {

// Tries thisPath/../lib/dll, thisPath/lib/dll and thisPath/dll, in that
// order, each only when an entry of that name exists; last, dll itself
// through the loader's own search. Every open binds all symbols at once.
// An empty thisPath skips the three nearby candidates. Answers the first
// handle obtained, or null; prints nothing.
HModule LoadLibRawName(const std::filesystem::path& thisPath, const char* dll);

}  // namespace qv
