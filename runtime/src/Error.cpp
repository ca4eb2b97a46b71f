// The runtime's error object and its location text.
#include "qv/Error.h"

#include "qv/Exception.h"

namespace qv {

namespace detail {

std::string MakeAt(std::string_view file_, std::string_view func_, int line_) {
    if (line_ == -1) return {};
    std::string_view base = file_;
    std::size_t cut = base.find_last_of("/\\");
    if (cut != std::string_view::npos) base.remove_prefix(cut + 1);
    std::string at = "at file ";
    at += base;
    at += ':';
    at += std::to_string(line_);
    at += " function ";
    at += func_;
    at += '\n';
    return at;
}

}  // namespace detail

bool Error::set(int err_, const char* msg_, const char* file_, const char* func_, int line_) const {
    m_err.set(err_);
    m_msg = msg_;
    m_at = detail::MakeAt(file_, func_, line_);
    m_what_holder.clear();
    return success();
}

bool Error::set(std::errc err_, const char* msg_, const char* file_, const char* func_, int line_) const {
    m_err.set(err_);
    m_msg = msg_;
    m_at = detail::MakeAt(file_, func_, line_);
    m_what_holder.clear();
    return success();
}

bool Error::set(int err_, IErrorCodeFactory* factory_, const char* msg_, const char* file_, const char* func_,
                int line_) const {
    m_err.set(err_, factory_);
    m_msg = msg_;
    m_at = detail::MakeAt(file_, func_, line_);
    m_what_holder.clear();
    return success();
}

bool Error::set(const IError& error) const {
    if (&error == this) {
        m_what_holder.clear();
        return success();
    }
    // Taken through error's own slots: it may come from another library.
    m_err = error.code();
    m_msg = error.msg();
    m_at = error.at();
    m_what_holder.clear();
    return success();
}

bool Error::set(const ErrorCode& code, const char* msg_, const char* at_) const {
    m_err = code;
    m_msg = msg_;
    m_at = at_;
    m_what_holder.clear();
    return success();
}

bool Error::success() const { return m_err.success(); }

void Error::clear() const {
    m_err.clear();
    m_msg.clear();
    m_at.clear();
    m_what_holder.clear();
}

std::string_view Error::what() const {
    if (m_what_holder.empty()) {
        std::string text(msg());
        if (!text.empty()) text += ": ";
        text += code().message();
        m_what_holder = std::move(text);
    }
    return m_what_holder;
}

void Error::Check() const {
    if (!success()) throw Exception(*this);
}

}  // namespace qv
