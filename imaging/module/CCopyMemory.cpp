// The memory copy component.
#include "CCopyMemory.h"

#include "QVConvertImageFactories.h"
#include "qv/QVComClassFactory.h"
#include "qv_memory/qv_memory.h"

namespace qvcvi {

namespace {

// Note the order: the interface takes (destination, count, value), the
// kernels (destination, value, count).
HRESULT FromKernel(eQvStatus status) { return status == QV_STATUS_OK ? S_OK : E_FAIL; }

}  // namespace

HRESULT CreateCopyMemoryFactory(const qv::GUID& iid, void** out)
{
    return qv::QVComCreator<CCopyMemory>::CreateClassFactory(iid, out);
}

HRESULT CCopyMemory::NonDelegatingQueryInterface(const qv::IID& iid, void** out)
{
    return QueryInterfaceMap<ICopyMemory>(iid, out);
}

HRESULT CCopyMemory::CopyMemoryFast(uint8_t* dst, uint8_t* src, uint32_t size)
{
    return FromKernel(qvCopyMemory(dst, src, size));
}

HRESULT CCopyMemory::SetMemoryByte(uint8_t* dst, uint32_t count, uint8_t value)
{
    return FromKernel(qvSetMemoryByte(dst, value, count));
}

HRESULT CCopyMemory::SetMemoryWord(uint16_t* dst, uint32_t count, uint16_t value)
{
    return FromKernel(qvSetMemoryWord(dst, value, count));
}

HRESULT CCopyMemory::SetMemoryDword(uint32_t* dst, uint32_t count, uint32_t value)
{
    return FromKernel(qvSetMemoryDword(dst, value, count));
}

HRESULT CCopyMemory::ZeroMemoryFast(uint8_t* dst, uint32_t size)
{
    return FromKernel(qvSetMemoryByte(dst, 0, size));
}

}  // namespace qvcvi
