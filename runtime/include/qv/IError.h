// The interface through which a called library reports a failure.
#pragma once

#include <string_view>
#include <system_error>

#include "qv/ErrorCode.h"

namespace qv {

// The slot order, destructor first, is a contract with libraries built
// apart from us. Every operation is const: an implementation keeps its
// state mutable, so that a const reference can be handed down for reports.
// The destructor may throw, for ThrowError's sake. Text arguments must not
// be null; every set answers success() of the state it leaves.
class IError {
public:
    virtual ~IError() noexcept(false) = default;

    virtual bool set(int err_, const char* msg_, const char* file_, const char* func_, int line_) const = 0;
    virtual bool set(std::errc err_, const char* msg_, const char* file_, const char* func_, int line_) const = 0;
    virtual bool set(int err_, IErrorCodeFactory* factory_, const char* msg_, const char* file_,
                     const char* func_, int line_) const = 0;
    virtual bool set(const IError& error) const = 0;
    // at_ is taken as it is, already in MakeAt's form or empty.
    virtual bool set(const ErrorCode& code, const char* msg_, const char* at_) const = 0;
    virtual bool success() const = 0;
    virtual void clear() const = 0;
    virtual std::string_view msg() const = 0;
    virtual const ErrorCode& code() const = 0;
    // msg(), ": " when it is not empty, then the code's message.
    virtual std::string_view what() const = 0;
    virtual std::string_view at() const = 0;
};

}  // namespace qv
