// The toolkit's operating-system layer: identifiers, clocks, host and
// process information, memory and disk figures, texts, bounded copies,
// pages, diagnostics and the entry points that do nothing on this platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "qv/IQVUnknown.h"
#include "qv/QVBSTR.h"
#include "qv/guid.h"
#include "qv/status.h"

namespace qvtk {

// Figures of the kernel's system information, in multiples of its memory
// unit (not bytes), and the address-space limits in bytes (an unlimited
// space reads as all ones).
struct CMemoryStatus {
    std::uint64_t TotalPhysical;  // main plus high memory
    std::uint64_t FreePhysical;   // main plus high memory
    std::uint64_t TotalSwap;
    std::uint64_t FreeSwap;
    std::uint64_t AddressSpaceHardLimit;
    std::uint64_t AddressSpaceSoftLimit;
};

struct CProcessInfoEntry {
    std::uint32_t ProcessId;
    std::uint64_t CreationTime;  // as QVGetProcessCreationTime returns it
};

// Identifiers and clocks. The 100-ns wall clock counts from 1601-01-01 UTC;
// the monotonic counters from an arbitrary start. Time-outs and ages of the
// toolkit use GetPerformanceCounterInMS.
qv::GUID QVCreateGuid();
std::uint64_t GetQTime();
std::uint64_t GetPerformanceCounterIn100ns();
std::uint64_t GetPerformanceCounterInMS();

// Host and process information.
// The host name followed by "-Linux", as a runtime string the caller frees;
// null when the host name cannot be read.
qv::QVBSTR QVGetComputerName();
// "[\\" + QVGetComputerName() + "] ": the prefix of local holder names.
std::string GetComputerNameForResourceHolder();
std::uint32_t QVGetCurrentProcessID();
// The running program's path; empty when it cannot be read.
std::string QVGetCurrentProcessPath();
// Start time of the process in clock ticks after boot (field 22 of its
// /proc stat line); 0 when it cannot be read.
std::uint64_t QVGetProcessCreationTime(std::uint32_t pid);
std::uint64_t QVGetProcessCreationTime();
// Appends {pid, start time} for every process /proc lists with a readable
// start time; 1, or 0 when /proc cannot be opened.
std::int32_t QVFillProcessesList(std::vector<CProcessInfoEntry>& list);

// Memory and disk figures.
std::uint64_t QVGetAvailableRAM();            // free main memory; 0 on failure
std::uint64_t QVGetAvailableVirtualMemory();  // free swap; 0 on failure
// Zeroes *status, then fills it; 1, or 0 on failure (and for null).
std::int32_t QVGetMemoryStatus(CMemoryStatus* status);
// Bytes available to the caller and the file system's capacity; E_FAIL when
// the file system cannot be queried. Both are 0 after a failure.
HRESULT QVGetDiskFreeSpace(const std::string& path, std::uint64_t& available, std::uint64_t& capacity);
std::size_t QVGetPageSize();
// size bytes of zero-filled, shared, populated anonymous memory; null on
// failure. Freed with QVFreePages, which returns munmap's result.
void* QVAllockPages(std::size_t size);
int QVFreePages(void* address, std::size_t size);

// Texts. Invalid UTF-8 or UTF-16 throws the runtime's std::range_error.
// A copy of text as a new runtime string; null for empty text. A length
// beyond a signed 32-bit count throws std::invalid_argument("QVComBSTR
// nSize < 0"), a failed allocation std::bad_alloc.
qv::QVBSTR UTF8toQVComBSTR(std::string_view text);
// The text of a runtime string; empty for null or a foreign handle.
std::string QVBSTRtoUTF8(qv::QVBSTR string);
std::u16string UTF8toUTF16(std::string_view text);
std::string UTF16toUTF8(std::u16string_view text);
// Convert size bytes of buffer in place; the result is cut to fit the
// buffer (size / 2 UTF-16 units, or size bytes) and always NUL-terminated
// when size allows one character.
void UTF8toUTF16InPlace(void* buffer, std::size_t size);
void UTF16toUTF8InPlace(void* buffer, std::size_t size);

// Bounded copies: nothing is written for a null source or a capacity of 0;
// otherwise at most capacity - 1 characters and a NUL. Capacity counts
// characters of the destination.
void SafeCopyStrA(char* destination, const char* source, std::size_t capacity);
void SafeCopyStrS(char* destination, const char* source, std::size_t capacity);
void SafeCopyStrW(char16_t* destination, const char16_t* source, std::size_t capacity);

// Diagnostics: the text, unchanged, on standard error. The event log does
// not exist on this platform.
void QVOutputDebugString(const char* text);
void LogEventInformation(const char* text);
void LogEventWarning(const char* text);
void LogEventError(const char* text);

// Entry points kept for interface compatibility; they do nothing here.
std::uint32_t GetPhDrivesMaskFromRootDir(const char* path);
HRESULT DllRegisterTLB();
HRESULT DllUnregisterTLB();
// Components are never created in another process or on another host on
// this platform: E_NOTIMPL, out untouched.
HRESULT QVCoCreateInstanceLocal(const qv::CLSID& clsid, qv::IQVUnknown* outer, const qv::IID& iid, void** out);
HRESULT QVCoCreateInstanceRemote(const char* host, const qv::CLSID& clsid, qv::IQVUnknown* outer,
                                 const qv::IID& iid, void** out);

}  // namespace qvtk
