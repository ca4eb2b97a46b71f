// A status value together with where it comes from, as error objects hold it.
#pragma once

#include <cstdint>
#include <string>
#include <system_error>

namespace qv {

// Supplied by a library that has status values of its own. The slot order is
// a contract with such libraries; the runtime never deletes a factory.
class IErrorCodeFactory {
public:
    virtual int factory_id() = 0;  // never 0
    virtual const char* category_name() = 0;
    virtual const char* message(int code) = 0;

protected:
    ~IErrorCodeFactory() = default;
};

// The field order is a contract with libraries that report through IError.
// A value from one of the three standard sources keeps no message of its
// own: message() builds it from the standard category on first use.
class ErrorCode {
public:
    enum std_factory_id : std::int32_t {
        none = 0,
        generic = 1502327780,   // errno values, generic category
        system = -2146384137,   // system category
        errc = -413253104,      // std::errc values, generic category
    };

    ErrorCode() = default;
    // Copies keep the value and its source; a message is carried over only
    // for a non-standard source, the standard ones rebuild theirs.
    ErrorCode(const ErrorCode& other);
    ErrorCode(ErrorCode&& other);
    ErrorCode& operator=(const ErrorCode& other);
    ErrorCode& operator=(ErrorCode&& other);

    void set(int v);
    void set(std::errc e);
    // Takes the factory's id, message and category name when v is not 0 and
    // the factory gives an id other than 0 and two non-empty texts; else v
    // counts as a system-category value.
    void set(int v, IErrorCodeFactory* factory);
    void clear();

    const char* category_name() const;
    std::string message() const;
    int value() const { return _code; }
    int factory_id() const { return _factory_id; }
    bool success() const { return _code == 0; }
    // As std::error_code: true when a failure is held.
    explicit operator bool() const { return _code != 0; }
    const std::error_code& error_code() const { return _error_code; }
    bool is_std_error() const { return is_std_error(_factory_id); }
    static bool is_std_error(int id) { return id == generic || id == system || id == errc; }

private:
    void CopyFrom(const ErrorCode& other);

    std::int32_t _code = 0;
    std::error_code _error_code{0, std::system_category()};
    std::int32_t _factory_id = 0;
    mutable std::string _message;  // filled on demand for the standard sources
    std::string _category_name;
};

}  // namespace qv
