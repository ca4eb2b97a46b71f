// Counting, identity and destruction of the base object.
#include "qv/QVUnknown.h"

namespace qv {

QVUnknown::~QVUnknown() { ReleaseMarshaler(); }

void QVUnknown::ReleaseMarshaler() {
    if (IQVUnknown* marshaler = m_pMarshaler) {
        m_pMarshaler = nullptr;
        marshaler->Release();
    }
}

HRESULT QVUnknown::NonDelegatingQueryInterface(const IID& iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IQVUnknown) {
        NonDelegatingAddRef();
        *out = GetNonDelegatingUnknown();
        return S_OK;
    }
    if (iid == IID_IQVMarshal && m_pMarshaler) {
        if (m_pMarshaler->QueryInterface(iid, out) == S_OK) return S_OK;
        *out = nullptr;
        return E_NOINTERFACE;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

namespace {
// The atomic wraps; the arithmetic on its old value must wrap the same way.
std::int32_t Wrapped(std::int32_t old, std::uint32_t step) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(old) + step);
}
}  // namespace

std::uint32_t QVUnknown::NonDelegatingAddRef() {
    std::int32_t count = Wrapped(m_RefCount.fetch_add(1, std::memory_order_relaxed), 1u);
    return count > 0 ? static_cast<std::uint32_t>(count) : 1u;
}

std::uint32_t QVUnknown::NonDelegatingRelease() {
    std::int32_t count = Wrapped(m_RefCount.fetch_sub(1, std::memory_order_acq_rel), ~0u);
    if (count > 0) return static_cast<std::uint32_t>(count);
    if (count < 0) return 1;
    // Held at 1 while the destructor runs, so a reference taken and dropped
    // during the final release never brings the count to zero again.
    m_RefCount.fetch_add(1, std::memory_order_relaxed);
    delete this;
    return 0;
}

}  // namespace qv
