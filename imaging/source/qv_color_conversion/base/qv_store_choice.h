// The store kind of one conversion call, for every row walk that can
// stream its destination: streaming stores win once the call's source and
// destination together no longer fit in half the last-level cache the
// processor reports; below that they evict what the next call (or the
// caller) would have found in the cache. A walk that writes its
// destination rows downwards through memory streams at any size: there
// ordinary stores measured slower than streaming ones even with the frame
// in the cache. The choice never changes a byte.
#pragma once

#include "qv_basic/qv_image_types.h"

#include <cstddef>

// True when the walk writes downwards (descending), when the call's planes
// (every plane present, |stride| x height bytes) exceed half the
// last-level cache, or when the processor reports no cache size.
bool qv_conversion_streams(const IMAGE* pDestination, const IMAGE* pSource, bool descending);

// The plane bytes a call may touch and still store temporally: half the
// last-level cache, 0 when the processor reports none.
size_t qv_conversion_stream_limit();

// Replaces that limit and returns the one in force, so that a test reaches
// both store kinds with small pictures (0 streams every call, SIZE_MAX
// none); passing back what it returned restores the processor's.
size_t qv_set_conversion_stream_limit(size_t bytes);

// The walks that write destination row h - 1 first and row 0 last go down
// through memory when the destination's stride is positive.
static inline bool qv_last_row_first_descends(const IMAGE* pDestination)
{
    return pDestination->planeStride[0] > 0;
}

// The walks that write 8-bit BGRX rows stream them in either order through
// memory, at any size. Going up (a top-down picture), ordinary stores into
// a 1080p BGRX frame measured slower than streaming ones hot as well as
// cold, beside both a peer writing its own frame between calls and a
// reader taking the frame back at once (down to 720x480, equal below):
// a flushed destination is read before it is written, and one the size of
// the frame does not stay in the cache for its reader anyway.
static inline bool qv_bgrx_rows_stream(const IMAGE* pDestination, const IMAGE* pSource)
{
    return qv_conversion_streams(pDestination, pSource, true);
}
