// Text form of identifiers and the two all-zero constants.
#include "qv/guid.h"

namespace qv {

const GUID GUID_NULL = {};
const IID IID_NULL = {};

namespace {
constexpr char kHexDigits[] = "0123456789ABCDEF";

char* put_hex(char* p, std::uint32_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) *p++ = kHexDigits[(value >> shift) & 0xF];
    return p;
}
}  // namespace

std::string guid_to_string(const GUID& guid) {
    std::string text(guid_parse::details::long_guid_form_length, '\0');
    char* p = text.data();
    *p++ = '{';
    p = put_hex(p, guid.Data1, 8);
    *p++ = '-';
    p = put_hex(p, guid.Data2, 4);
    *p++ = '-';
    p = put_hex(p, guid.Data3, 4);
    *p++ = '-';
    p = put_hex(p, guid.Data4[0], 2);
    p = put_hex(p, guid.Data4[1], 2);
    *p++ = '-';
    for (int i = 2; i < 8; ++i) p = put_hex(p, guid.Data4[i], 2);
    *p = '}';
    return text;
}

qvstring guid_to_qvstring(const GUID& guid) { return guid_to_string(guid); }

}  // namespace qv
