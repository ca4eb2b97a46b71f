// The locked-memory component and its search for the largest lockable block.
#include "CQVLockedMemory.h"

#include <algorithm>
#include <mutex>

#include "QVToolkitPlatform.h"

namespace qvtk {

namespace {
constexpr std::uint64_t kSearchStep = 0x80000;  // 512 KiB
}

CQVLockedMemory::CQVLockedMemory()
    : m_Identity(QVCreateGuid()), m_SectionName(qv::guid_to_string(m_Identity)) {}

HRESULT CQVLockedMemory::AllocateAndLockMemory(std::uint32_t maximumSize, std::uint32_t minimumSize) {
    std::lock_guard lock(*this);
    const std::uint64_t page = QVGetPageSize();
    if (m_uSize != 0) return E_ACCESSDENIED;

    const std::uint64_t cappedMaximum = std::min<std::uint64_t>(maximumSize, (std::uint64_t{1} << 32) - page);
    if (minimumSize == 0 || minimumSize > cappedMaximum) return E_INVALIDARG;

    // Every attempt serves the same name; the section server makes the name
    // free again as soon as the failed attempt is closed.
    for (std::uint64_t size = (cappedMaximum + page - 1) / page * page; size >= minimumSize;
         size -= std::min(size, kSearchStep)) {
        std::uint8_t* address = nullptr;
        if (m_Section.Create(m_SectionName, size, &address, true) == S_OK) {
            m_pAddress = address;
            m_uSize = static_cast<std::uint32_t>(size);
            return S_OK;
        }
        m_Section.Close();
    }
    m_Section.Close();
    return E_OUTOFMEMORY;
}

HRESULT CQVLockedMemory::GetParameters(std::uint8_t** address, std::uint32_t* size) {
    if (address == nullptr || size == nullptr) return E_POINTER;
    std::lock_guard lock(*this);
    *address = m_pAddress;
    *size = m_uSize;
    return S_OK;
}

void CQVLockedMemory::FreeAll() {
    std::lock_guard lock(*this);
    m_Section.Close();
    m_pAddress = nullptr;
    m_uSize = 0;
}

}  // namespace qvtk
