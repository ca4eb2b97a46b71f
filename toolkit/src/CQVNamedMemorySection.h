// A named memory section: memory that several processes map at once and
// find by name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "qv/status.h"

namespace qvtk {

// Handle to one section. The creator's memory file is served to other
// processes under the system name "L_" + name (at most 106 bytes, no NUL);
// an opener receives a duplicate of its descriptor and maps it. The section
// carries no header: every mapped byte is the caller's.
//
// Copies share one context, which is cleaned up when the last copy goes.
// The object takes no lock: one thread at a time may use it and its copies.
//
// Every operation returns S_OK or: E_FAIL without a context (a moved-from
// object), E_POINTER for a null out. Every other failure of Create,
// CreateNUMA, Open and Map leaves the section closed. Sizes and offsets
// must be below 2^63.
class CQVNamedMemorySection {
public:
    struct COsContext;

    // An unmapped section with a context of its own; throws std::bad_alloc.
    CQVNamedMemorySection();

    // Makes, sizes and serves the memory file and maps all of it read-write
    // into *out; with lock, locks the mapping through the pinned-memory
    // registry in pieces of at most 40 MiB. E_ACCESSDENIED when already
    // mapped; E_OUTOFMEMORY when the name cannot be served (too long, or
    // already served here or by another process), or making, sizing,
    // mapping or locking fails (a size of 0 cannot be mapped).
    HRESULT Create(std::string name, std::uint64_t size, std::uint8_t** out, bool lock);
    // The same; node is accepted for compatibility and not used.
    HRESULT CreateNUMA(std::uint32_t node, std::string name, std::uint64_t size, std::uint8_t** out,
                       bool lock);

    // Receives the descriptor of whoever serves name and maps size bytes of
    // it from offset 0, read-write or read-only. When nobody serves it and
    // created is given, creates the section as Create does (unlocked) and
    // sets *created; otherwise E_OUTOFMEMORY. A served file smaller than
    // size is refused with E_OUTOFMEMORY. E_ACCESSDENIED when already mapped.
    HRESULT Open(std::string name, std::uint64_t size, std::uint8_t** out, bool writable, bool* created);

    // Replaces the mapping by size bytes of the same file from offset, with
    // the access of the last Create or Open. Locked pieces are unlocked
    // first. E_ACCESSDENIED without a descriptor, E_INVALIDARG for size 0,
    // E_OUTOFMEMORY for a range past the file's end or a failed mapping
    // (an offset that is not a multiple of the page size).
    HRESULT Map(std::uint64_t offset, std::uint64_t size, std::uint8_t** out);

    // Unlocks, unmaps, stops serving or closes the received descriptor.
    // Mappings other processes made stay valid.
    HRESULT Close();

private:
    std::shared_ptr<COsContext> m_pContext;
};

}  // namespace qvtk
