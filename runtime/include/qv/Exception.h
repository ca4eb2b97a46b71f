// The exception that carries an error object's report.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "qv/ErrorCode.h"
#include "qv/IError.h"

namespace qv {

// what() is the reporting error's what(); code, message and location are
// copies taken when the exception is made.
class Exception : public std::runtime_error {
public:
    explicit Exception(const IError& error);
    // A report with no status value: what() and msg() are msg, code() is
    // success.
    Exception(std::string_view msg, std::string_view at);
    Exception(const Exception&) = default;
    Exception(Exception&&) = default;
    Exception& operator=(const Exception&) = default;
    Exception& operator=(Exception&&) = default;

    const ErrorCode& code() const noexcept { return m_code; }
    const std::string& msg() const noexcept { return m_msg; }
    const std::string& at() const noexcept { return m_at; }
    // One line on standard error, flushed: "Exception throws '<what>' <at>"
    // and a newline; a non-empty at() ends with its own newline already.
    void trace() const;

private:
    ErrorCode m_code;
    std::string m_msg;
    std::string m_at;
};

}  // namespace qv
