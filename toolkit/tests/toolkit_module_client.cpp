// A program that knows the toolkit only by its identifiers and interfaces:
// it creates every class of the table through the registrations directory.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include <fmt/format.h>

#include "qv/QVSmartPtr.h"
#include "qvtk/IQVLockedMemory.h"
#include "qvtk/IQVToolkitDriverMemory.h"
#include "qvtk/QVToolkitIds.h"

using namespace qvtk;

namespace {

std::string Hex(HRESULT hr) { return fmt::format("0x{:08X}", static_cast<std::uint32_t>(hr)); }

const qv::CLINFO* const kRows[] = {
    &CLINFO_QVResourceCallbacksMgr, &CLINFO_QVResourcesOwnersInfoCollection, &CLINFO_QVResourceHolderInternalFrThr,
    &CLINFO_QVResourceHolder,       &CLINFO_QVToolkitDriver,                 &CLINFO_QVResourceClient,
    &CLINFO_QVRWPriorityHolder,     &CLINFO_QVResourceServer,                &CLINFO_DiagCounters,
    &CLINFO_QVClientSharedRAM,      &CLINFO_QVClientSharedRAMMgr,            &CLINFO_QVRAMClientFifoMgr,
    &CLINFO_QVServerSharedRAM,      &CLINFO_QVServerSharedRAMMgr,            &CLINFO_QVCPUPriorityHolder,
    &CLINFO_QVLockedMemory,         &CLINFO_QVRAMServerFifoMgr,
};

// Uses the locked memory as a client would: a block, written end to end.
std::string UseLockedMemory(qv::QVSmartPtr<IQVLockedMemory>& memory) {
    HRESULT hr = memory->AllocateAndLockMemory(1 << 20, 4096);
    std::uint8_t* address = nullptr;
    std::uint32_t size = 0;
    memory->GetParameters(&address, &size);
    if (address != nullptr) std::memset(address, 0xC3, size);
    return fmt::format("allocate {} size {}", Hex(hr), size);
}

std::string UseDriver(qv::QVSmartPtr<IQVToolkitDriverMemory>& driver) {
    QVTollkitMemoryStats stats;
    std::memset(&stats, 0xFF, sizeof stats);
    const HRESULT statsHr = driver->GetLockedMemoryStats(&stats);
    const bool zero = std::all_of(std::begin(stats.Values), std::end(stats.Values), [](auto v) { return v == 0; });
    return fmt::format("opened {} stats {} {}", Hex(driver->IsQVToolkitDriverOpened()), Hex(statsHr),
                       zero ? "zero" : "not zero");
}

}  // namespace

// One line per row: the class name, the creation's status and, for the
// classes built so far, what using them gave.
int main() {
    for (const qv::CLINFO* row : kRows) {
        std::string line = fmt::format("{} ", row->ClassName);
        if (row == &CLINFO_QVLockedMemory) {
            qv::QVSmartPtr<IQVLockedMemory> memory;
            const HRESULT hr = memory.CoCreateInstance(*row);
            line += Hex(hr);
            if (hr == S_OK) line += " " + UseLockedMemory(memory);
        } else if (row == &CLINFO_QVToolkitDriver) {
            qv::QVSmartPtr<IQVToolkitDriverMemory> driver;
            const HRESULT hr = driver.CoCreateInstance(*row);
            line += Hex(hr);
            if (hr == S_OK) line += " " + UseDriver(driver);
        } else {
            qv::QVSmartPtr<qv::IQVUnknown> object;
            line += Hex(object.CoCreateInstance(*row));
        }
        std::printf("%s\n", line.c_str());
    }
    return 0;
}
