// Status values with their source and text.
#include "qv/ErrorCode.h"

namespace qv {

ErrorCode::ErrorCode(const ErrorCode& other) { CopyFrom(other); }

ErrorCode::ErrorCode(ErrorCode&& other) { CopyFrom(other); }

ErrorCode& ErrorCode::operator=(const ErrorCode& other) {
    if (&other != this) CopyFrom(other);
    return *this;
}

ErrorCode& ErrorCode::operator=(ErrorCode&& other) {
    if (&other != this) CopyFrom(other);
    return *this;
}

void ErrorCode::CopyFrom(const ErrorCode& other) {
    clear();
    _code = other._code;
    if (_code == 0) return;
    _factory_id = other._factory_id;
    if (_factory_id == generic || _factory_id == errc) {
        _error_code = std::error_code(_code, std::generic_category());
    } else if (_factory_id == system) {
        _error_code = std::error_code(_code, std::system_category());
    } else {
        _message = other._message;
        _category_name = other.category_name();
    }
}

void ErrorCode::set(int v) {
    _message.clear();
    _category_name.clear();
    _code = v;
    _error_code = std::error_code(v, std::generic_category());
    _factory_id = generic;
}

void ErrorCode::set(std::errc e) {
    set(static_cast<int>(e));
    _factory_id = errc;
}

void ErrorCode::set(int v, IErrorCodeFactory* factory) {
    clear();
    _code = v;
    if (factory != nullptr && v != 0) {
        const int id = factory->factory_id();
        const char* message = factory->message(v);
        const char* category = factory->category_name();
        if (id != 0 && message != nullptr && *message != '\0' && category != nullptr && *category != '\0') {
            _factory_id = id;
            _message = message;
            _category_name = category;
        }
    }
    if (_factory_id == 0) {
        _error_code = std::error_code(v, std::system_category());
        _factory_id = system;
    }
}

void ErrorCode::clear() {
    _code = 0;
    _error_code = std::error_code(0, std::system_category());
    _factory_id = 0;
    _message.clear();
    _category_name.clear();
}

const char* ErrorCode::category_name() const {
    if (is_std_error()) return _error_code.category().name();
    return _category_name.c_str();
}

std::string ErrorCode::message() const {
    if (is_std_error() && _message.empty()) _message = _error_code.message();
    return _message;
}

}  // namespace qv
