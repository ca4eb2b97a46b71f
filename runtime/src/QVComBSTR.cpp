// The owning wrapper of one runtime string block.
#include "qv/QVComBSTR.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>

#include "qv/utf.h"

namespace qv {

namespace {

using qvbstrdet::AllocQVBSTR;
using qvbstrdet::GetQVBSTRLength;

constexpr unsigned int kMaxLength = std::numeric_limits<unsigned int>::max();

unsigned int CheckedSize(int nSize) {
    if (nSize < 0) throw std::invalid_argument("QVComBSTR nSize < 0");
    return static_cast<unsigned int>(nSize);
}

// Text lengths above the 32-bit limit cannot be held by a block.
unsigned int CheckedLength(std::size_t n) {
    if (n > kMaxLength) throw std::length_error("QVComBSTR text longer than 2^32 - 1 bytes");
    return static_cast<unsigned int>(n);
}

QVBSTR CopyOf(QVBSTR p) {
    if (p == nullptr) return nullptr;
    return AllocQVBSTR(p, GetQVBSTRLength(p));  // a foreign p has length 0
}

}  // namespace

QVComBSTR::QVComBSTR(int nSize) : QVComBSTR(nSize, static_cast<const char*>(nullptr)) {}

QVComBSTR::QVComBSTR(int nSize, const char* text) {
    unsigned int n = CheckedSize(nSize);
    if (n != 0) m_bstr = AllocQVBSTR(text, n);
}

QVComBSTR::QVComBSTR(int nSize, std::string_view text) {
    unsigned int n = CheckedSize(nSize);
    if (n == 0) return;
    m_bstr = AllocQVBSTR(nullptr, n);
    const std::size_t taken = std::min<std::size_t>(n, text.size());
    if (taken != 0) std::memcpy(reinterpret_cast<char*>(m_bstr), text.data(), taken);
}

QVComBSTR::QVComBSTR(QVBSTR p) : m_bstr(CopyOf(p)) {}

QVComBSTR::QVComBSTR(const char* text)
    : m_bstr(AllocQVBSTR(text, text == nullptr ? 0 : CheckedLength(std::strlen(text)))) {}

QVComBSTR::QVComBSTR(std::string_view text) : m_bstr(AllocQVBSTR(text.data(), CheckedLength(text.size()))) {}

QVComBSTR::QVComBSTR(const QVComBSTR& other) : m_bstr(CopyOf(other.m_bstr)) {}

QVComBSTR::QVComBSTR(const GUID& guid) : QVComBSTR(std::string_view(guid_to_string(guid))) {}

QVComBSTR::QVComBSTR(const char16_t* text) {
    if (text == nullptr) {
        m_bstr = AllocQVBSTR(nullptr, 0);
        return;
    }
    std::string utf8 = utfImpl::utf16_to_utf8(text);
    m_bstr = AllocQVBSTR(utf8.data(), CheckedLength(utf8.size()));
}

QVComBSTR::~QVComBSTR() { QVSysFreeString(m_bstr); }

void QVComBSTR::Replace(QVBSTR fresh) noexcept {
    QVBSTR old = m_bstr;
    m_bstr = fresh;
    if (old != fresh) QVSysFreeString(old);
}

QVComBSTR& QVComBSTR::operator=(std::nullptr_t) noexcept {
    Replace(nullptr);
    return *this;
}

QVComBSTR& QVComBSTR::operator=(const QVComBSTR& other) {
    if (other.m_bstr != m_bstr) Replace(CopyOf(other.m_bstr));
    return *this;
}

QVComBSTR& QVComBSTR::operator=(QVComBSTR&& other) noexcept {
    if (std::addressof(other) != this) {
        Replace(other.m_bstr);
        other.m_bstr = nullptr;
    }
    return *this;
}

QVComBSTR& QVComBSTR::operator=(QVBSTR p) {
    if (p != m_bstr) Replace(CopyOf(p));
    return *this;
}

QVComBSTR& QVComBSTR::operator=(const char* text) {
    // Built before the old block goes: text may point into it.
    Replace(QVComBSTR(text).Detach());
    return *this;
}

QVComBSTR& QVComBSTR::operator=(std::string_view text) {
    Replace(QVComBSTR(text).Detach());
    return *this;
}

unsigned int QVComBSTR::Length() const noexcept { return GetQVBSTRLength(m_bstr); }

unsigned int QVComBSTR::ByteLength() const noexcept { return Length(); }

std::string_view QVComBSTR::View() const noexcept {
    unsigned int n = Length();
    if (n == 0) return {};
    return {reinterpret_cast<const char*>(m_bstr), n};
}

const QVCHAR* QVComBSTR::c_str() const noexcept {
    if (qvbstrdet::GetQVBSTRHdr(m_bstr) == nullptr) return "";
    return reinterpret_cast<const QVCHAR*>(m_bstr);
}

QVBSTR* QVComBSTR::operator&() noexcept {
    Replace(nullptr);
    return &m_bstr;
}

QVBSTR QVComBSTR::Copy() const { return CopyOf(m_bstr); }

HRESULT QVComBSTR::CopyTo(QVBSTR* p) const noexcept {
    if (p == nullptr) return E_POINTER;
    try {
        *p = Copy();
    } catch (const std::bad_alloc&) {
        *p = nullptr;
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

void QVComBSTR::Attach(QVBSTR p) noexcept { Replace(p); }

QVBSTR QVComBSTR::Detach() noexcept {
    QVBSTR p = m_bstr;
    m_bstr = nullptr;
    return p;
}

void QVComBSTR::Empty() noexcept { Replace(nullptr); }

HRESULT QVComBSTR::AppendRaw(const char* text, unsigned int n) noexcept {
    if (n == 0) return S_OK;
    const unsigned int held = Length();
    if (n > kMaxLength - held) return E_OUTOFMEMORY;
    try {
        QVBSTR fresh = AllocQVBSTR(nullptr, held + n);
        char* data = reinterpret_cast<char*>(fresh);
        if (held != 0) std::memcpy(data, m_bstr, held);
        std::memcpy(data + held, text, n);
        Replace(fresh);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT QVComBSTR::Append(const QVComBSTR& other) noexcept { return AppendBSTR(other.m_bstr); }

HRESULT QVComBSTR::Append(const char* text) noexcept {
    if (text == nullptr) return S_OK;
    return Append(std::string_view(text));
}

HRESULT QVComBSTR::Append(std::string_view text) noexcept {
    if (text.size() > kMaxLength) return E_OUTOFMEMORY;
    return AppendRaw(text.data(), static_cast<unsigned int>(text.size()));
}

HRESULT QVComBSTR::Append(const char* text, int n) noexcept { return AppendBytes(text, n); }

HRESULT QVComBSTR::Append(char c) noexcept { return AppendRaw(&c, 1); }

HRESULT QVComBSTR::AppendBSTR(QVBSTR p) noexcept {
    return AppendRaw(reinterpret_cast<const char*>(p), GetQVBSTRLength(p));
}

HRESULT QVComBSTR::AppendBytes(const char* text, int n) noexcept {
    if (n < 0) return E_INVALIDARG;
    if (n > 0 && text == nullptr) return E_POINTER;
    return AppendRaw(text, static_cast<unsigned int>(n));
}

HRESULT QVComBSTR::AssignBSTR(QVBSTR p) noexcept {
    if (p == m_bstr) return S_OK;
    try {
        Replace(CopyOf(p));
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

QVComBSTR& QVComBSTR::operator+=(const QVComBSTR& other) {
    if (FAILED(Append(other))) throw std::bad_alloc();
    return *this;
}

QVComBSTR& QVComBSTR::operator+=(const char* text) {
    if (FAILED(Append(text))) throw std::bad_alloc();
    return *this;
}

QVComBSTR& QVComBSTR::operator+=(std::string_view text) {
    if (FAILED(Append(text))) throw std::bad_alloc();
    return *this;
}

bool QVComBSTR::operator==(const QVComBSTR& other) const noexcept { return View() == other.View(); }

bool QVComBSTR::operator==(const char* text) const noexcept {
    return View() == (text == nullptr ? std::string_view() : std::string_view(text));
}

bool QVComBSTR::operator==(std::string_view text) const noexcept { return View() == text; }

bool QVComBSTR::operator==(int null) const noexcept { return null == 0 && Length() == 0; }

qvstring QVComBSTR::to_qvstring() const { return qvstring(View()); }

std::string QVComBSTR::to_string() const {
    std::string_view text = View();
    return std::string(text.substr(0, text.find('\0')));
}

std::wstring QVComBSTR::to_wstring() const {
    static_assert(sizeof(wchar_t) == 4, "wide text is UTF-32 on this platform");
    std::u16string units = utfImpl::utf8_to_utf16(View());
    std::wstring out;
    out.reserve(units.size());
    // The units come from valid UTF-8, so every high surrogate has its pair.
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size()) {
            u = 0x10000 + ((u - 0xD800) << 10) + (char32_t{units[i + 1]} - 0xDC00);
            ++i;
        }
        out += static_cast<wchar_t>(u);
    }
    return out;
}

std::u16string QVComBSTR::to_u16string() const { return utfImpl::utf8_to_utf16(View()); }

}  // namespace qv
