// An error object that throws what it was told when it goes out of scope.
#pragma once

#include <cstdint>
#include <exception>

#include "qv/Error.h"

namespace qv {

// True once an exception has started propagating since construction.
class stack_unwinding {
public:
    stack_unwinding() noexcept : uncaught_exceptions_(std::uncaught_exceptions()) {}
    bool operator()() const noexcept { return std::uncaught_exceptions() != uncaught_exceptions_; }

private:
    std::int32_t uncaught_exceptions_;
};

// Handed as an IError to code that reports failures through it. When it
// goes out of scope holding a failure it traces and throws qv::Exception,
// unless another exception is already on its way: then it ends silently, so
// unwinding never meets a second exception. It is a scope guard and is
// neither copied nor moved.
class ThrowError : public Error {
public:
    ThrowError() = default;
    ThrowError(const ThrowError&) = delete;
    ThrowError& operator=(const ThrowError&) = delete;
    ~ThrowError() noexcept(false) override;

private:
    stack_unwinding stack_unwinding_;
};

}  // namespace qv
