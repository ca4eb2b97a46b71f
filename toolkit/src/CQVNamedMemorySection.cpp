// Named memory sections over memory files handed over by the section server.
#include "CQVNamedMemorySection.h"

#include <algorithm>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "SectionHandOver.h"
#include "CQVToolkitDrv.h"
#include "CSHMSocketsServer.h"

namespace qvtk {

namespace {

constexpr std::uint64_t kSizeLimit = std::uint64_t{1} << 63;
constexpr std::uint64_t kLockPiece = 0x2800000;  // 40 MiB per registry entry

std::string SystemName(const std::string& name) { return "L_" + name; }

}  // namespace

struct CQVNamedMemorySection::COsContext {
    int m_hFile = -1;
    std::uint8_t* m_pMapping = nullptr;
    std::uint64_t m_MappedLength = 0;
    std::uint64_t m_MappingOffset = 0;
    bool m_bWritable = true;
    std::vector<std::uint64_t> m_LockedPieces;
    bool m_bCreated = false;
    // The descriptor belongs to this process's section server (we created
    // the section), not to us.
    bool m_bServed = false;

    COsContext() = default;
    COsContext(const COsContext&) = delete;
    COsContext& operator=(const COsContext&) = delete;
    ~COsContext() { CleanUp(); }

    void UnlockPieces() {
        for (std::uint64_t id : m_LockedPieces) QVToolkitDrv.qvtkt_unlock_mem(id);
        m_LockedPieces.clear();
    }

    void Unmap() {
        if (m_pMapping != nullptr) ::munmap(m_pMapping, m_MappedLength);
        m_pMapping = nullptr;
    }

    void CleanUp() {
        UnlockPieces();
        Unmap();
        if (m_hFile >= 0) {
            if (m_bServed)
                SHMServer.RetireSection(m_hFile);
            else
                ::close(m_hFile);
        }
        m_hFile = -1;
        m_bServed = false;
        m_bCreated = false;
        m_MappedLength = 0;
        m_MappingOffset = 0;
    }

    HRESULT Fail(HRESULT status) {
        CleanUp();
        return status;
    }

    // Maps m_MappedLength bytes from offset; null on failure.
    std::uint8_t* MapFile(std::uint64_t offset, bool writable) {
        const int protection = writable ? PROT_READ | PROT_WRITE : PROT_READ;
        void* address = ::mmap(nullptr, m_MappedLength, protection, MAP_SHARED, m_hFile,
                               static_cast<off_t>(offset));
        return address == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(address);
    }

    // Whether [offset, offset + length) lies inside the file: a mapping past
    // its end would fault on first touch.
    bool FileHolds(std::uint64_t offset, std::uint64_t length) const {
        struct stat status;
        if (::fstat(m_hFile, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) return false;
        const auto fileSize = static_cast<std::uint64_t>(status.st_size);
        return offset <= fileSize && length <= fileSize - offset;
    }

    HRESULT LockMapping() {
        if (!QVToolkitDrv.is_QVToolkitDrvOpened()) return S_OK;
        for (std::uint64_t at = 0; at < m_MappedLength; at += kLockPiece) {
            const std::uint64_t piece = std::min(kLockPiece, m_MappedLength - at);
            std::uint64_t id = 0;
            if (QVToolkitDrv.qvtkt_lock_mem(m_pMapping + at, piece, &id) != S_OK || id == 0)
                return E_OUTOFMEMORY;
            try {
                m_LockedPieces.push_back(id);
            } catch (...) {
                QVToolkitDrv.qvtkt_unlock_mem(id);
                return E_OUTOFMEMORY;
            }
        }
        return S_OK;
    }

    // Creates and serves the file and maps it read-write.
    HRESULT CreateServed(const std::string& systemName, std::uint64_t size) {
        m_hFile = SHMServer.CreateSection(systemName, size);
        if (m_hFile < 0) return E_OUTOFMEMORY;
        m_bServed = true;
        m_pMapping = MapFile(0, true);
        if (m_pMapping == nullptr) return E_OUTOFMEMORY;
        m_bWritable = true;
        return S_OK;
    }
};

CQVNamedMemorySection::CQVNamedMemorySection() : m_pContext(std::make_shared<COsContext>()) {}

HRESULT CQVNamedMemorySection::Create(std::string name, std::uint64_t size, std::uint8_t** out, bool lock) {
    COsContext* context = m_pContext.get();
    if (context == nullptr) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (context->m_pMapping != nullptr) return context->Fail(E_ACCESSDENIED);
    if (size >= kSizeLimit) return context->Fail(E_OUTOFMEMORY);

    try {
        context->m_MappedLength = size;
        if (HRESULT hr = context->CreateServed(SystemName(name), size); hr != S_OK) return context->Fail(hr);
    } catch (...) {
        return context->Fail(E_OUTOFMEMORY);
    }
    if (lock) {
        if (HRESULT hr = context->LockMapping(); hr != S_OK) return context->Fail(hr);
    }
    *out = context->m_pMapping;
    return S_OK;
}

HRESULT CQVNamedMemorySection::CreateNUMA(std::uint32_t, std::string name, std::uint64_t size,
                                          std::uint8_t** out, bool lock) {
    return Create(std::move(name), size, out, lock);
}

HRESULT CQVNamedMemorySection::Open(std::string name, std::uint64_t size, std::uint8_t** out, bool writable,
                                    bool* created) {
    COsContext* context = m_pContext.get();
    if (context == nullptr) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (context->m_pMapping != nullptr) return context->Fail(E_ACCESSDENIED);
    if (size >= kSizeLimit) return context->Fail(E_OUTOFMEMORY);
    if (created != nullptr) *created = false;

    try {
        context->m_MappedLength = size;
        const std::string systemName = SystemName(name);
        context->m_hFile = handover::ReceiveDescriptor(systemName);
        if (context->m_hFile < 0) {
            if (created == nullptr) return context->Fail(E_OUTOFMEMORY);
            if (HRESULT hr = context->CreateServed(systemName, size); hr != S_OK) return context->Fail(hr);
            context->m_bCreated = true;
            *created = true;
        } else {
            if (!context->FileHolds(0, size)) return context->Fail(E_OUTOFMEMORY);
            context->m_pMapping = context->MapFile(0, writable);
            if (context->m_pMapping == nullptr) return context->Fail(E_OUTOFMEMORY);
            context->m_bWritable = writable;
        }
    } catch (...) {
        return context->Fail(E_OUTOFMEMORY);
    }
    *out = context->m_pMapping;
    return S_OK;
}

HRESULT CQVNamedMemorySection::Map(std::uint64_t offset, std::uint64_t size, std::uint8_t** out) {
    COsContext* context = m_pContext.get();
    if (context == nullptr) return E_FAIL;
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (context->m_hFile < 0) return context->Fail(E_ACCESSDENIED);
    if (size == 0) return context->Fail(E_INVALIDARG);

    // The registry would otherwise keep ranges that are no longer ours and
    // later unlock whatever has been mapped there since.
    context->UnlockPieces();
    context->Unmap();
    context->m_MappedLength = 0;
    context->m_MappingOffset = 0;

    if (offset >= kSizeLimit || size >= kSizeLimit || !context->FileHolds(offset, size))
        return context->Fail(E_OUTOFMEMORY);
    context->m_MappedLength = size;
    context->m_pMapping = context->MapFile(offset, context->m_bWritable);
    if (context->m_pMapping == nullptr) return context->Fail(E_OUTOFMEMORY);
    context->m_MappingOffset = offset;
    *out = context->m_pMapping;
    return S_OK;
}

HRESULT CQVNamedMemorySection::Close() {
    if (m_pContext == nullptr) return E_FAIL;
    m_pContext->CleanUp();
    return S_OK;
}

}  // namespace qvtk
