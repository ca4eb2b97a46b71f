// The error object that throws from its destructor.
#include "qv/ThrowError.h"

#include "qv/Exception.h"

namespace qv {

ThrowError::~ThrowError() noexcept(false) {
    if (stack_unwinding_() || m_err.success()) return;
    Exception e(*this);
    e.trace();
    throw e;
}

}  // namespace qv
