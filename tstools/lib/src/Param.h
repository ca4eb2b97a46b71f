// Reading the numeric URL parameters of the endpoints.
#pragma once

#include "util/URL.h"

namespace util::io::detail {

// Takes the unsigned parameter `name` (K and M allowed) into `value`;
// absent leaves `value`. A value that is empty, has text after the number
// or does not fit throws Panic "invalid parameter: name=value", so a typo
// never passes as some other number.
void TakeUnsigned(URL* url, const char* name, unsigned& value);

}  // namespace util::io::detail
