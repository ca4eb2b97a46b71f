// The store kind of one conversion call, for every row walk that can
// stream its destination: streaming stores win only once the call's source
// and destination together no longer fit in half the last-level cache the
// processor reports; below that they evict what the next call (or the
// caller) would have found in the cache. The choice never changes a byte.
#pragma once

#include "qv_basic/qv_image_types.h"

// True when the call's planes (every plane present, |stride| x height
// bytes) exceed half the last-level cache, or when the processor reports
// no cache size.
bool qv_conversion_streams(const IMAGE* pDestination, const IMAGE* pSource);
