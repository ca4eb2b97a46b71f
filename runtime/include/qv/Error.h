// The runtime's implementation of IError, and the location text it keeps.
#pragma once

#include <string>
#include <string_view>

#include "qv/IError.h"

namespace qv {

namespace detail {
// "at file <base name>:<line> function <func>\n", the base name cut after
// the last '/' or '\\'; empty for line -1.
std::string MakeAt(std::string_view file_, std::string_view func_, int line_);
}  // namespace detail

class Error : public IError {
public:
    Error() = default;
    Error(const Error&) = default;
    Error& operator=(const Error&) = default;

    bool set(int err_, const char* msg_, const char* file_, const char* func_, int line_) const override;
    bool set(std::errc err_, const char* msg_, const char* file_, const char* func_, int line_) const override;
    bool set(int err_, IErrorCodeFactory* factory_, const char* msg_, const char* file_, const char* func_,
             int line_) const override;
    bool set(const IError& error) const override;
    bool set(const ErrorCode& code, const char* msg_, const char* at_) const override;
    bool success() const override;
    void clear() const override;
    std::string_view msg() const override { return m_msg; }
    const ErrorCode& code() const override { return m_err; }
    // Built once and kept until the next set or clear.
    std::string_view what() const override;
    std::string_view at() const override { return m_at; }

    // Throws qv::Exception made from this error when it holds a failure.
    void Check() const;
    // As ErrorCode: true when a failure is held.
    explicit operator bool() const { return !success(); }

protected:
    mutable std::string m_msg;
    mutable ErrorCode m_err;
    mutable std::string m_at;
    mutable std::string m_what_holder;
};

}  // namespace qv
