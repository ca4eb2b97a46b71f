// The exception of the error objects.
#include "qv/Exception.h"

#include <cstdio>

namespace qv {

Exception::Exception(const IError& error)
    : std::runtime_error(std::string(error.what())), m_code(error.code()), m_msg(error.msg()), m_at(error.at()) {}

Exception::Exception(std::string_view msg, std::string_view at)
    : std::runtime_error(std::string(msg)), m_msg(msg), m_at(at) {}

void Exception::trace() const {
    std::string line = "Exception throws '";
    line += what();
    line += "' ";
    line += m_at;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace qv
