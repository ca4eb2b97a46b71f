// The owning wrapper of one runtime string block.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "qv/QVBSTR.h"
#include "qv/guid.h"
#include "qv/status.h"

namespace qv {

// Owns at most one block and frees it with QVSysFreeString. Lengths follow
// the block's header, not the first NUL: text may hold NUL bytes. A null
// handle, a foreign handle and a block of length 0 all read as the empty
// string; a foreign handle is never freed. Making a block throws
// std::bad_alloc; the HRESULT members answer E_OUTOFMEMORY instead.
class QVComBSTR {
public:
    QVComBSTR() noexcept = default;
    QVComBSTR(std::nullptr_t) noexcept {}
    // nSize < 0 throws std::invalid_argument("QVComBSTR nSize < 0"); 0 gives
    // a null handle; otherwise a block of nSize zero bytes to be filled.
    explicit QVComBSTR(int nSize);
    // As above, the block filled from nSize bytes of text (zeros when text
    // is null).
    QVComBSTR(int nSize, const char* text);
    // As above; bytes beyond the end of text are zeros, never read.
    QVComBSTR(int nSize, std::string_view text);
    // A copy of p's text; null stays null, a foreign p gives length 0.
    explicit QVComBSTR(QVBSTR p);
    // A copy up to the first NUL; a null text gives a block of length 0.
    QVComBSTR(const char* text);
    QVComBSTR(std::string_view text);
    QVComBSTR(const QVComBSTR& other);
    QVComBSTR(QVComBSTR&& other) noexcept : m_bstr(other.m_bstr) { other.m_bstr = nullptr; }
    // The identifier's 38-character text form.
    explicit QVComBSTR(const GUID& guid);
    // A NUL-terminated UTF-16 text, converted by utfImpl::utf16_to_utf8
    // (which throws std::range_error on an unpaired surrogate); null gives a
    // block of length 0.
    explicit QVComBSTR(const char16_t* text);
    ~QVComBSTR();

    QVComBSTR& operator=(std::nullptr_t) noexcept;
    QVComBSTR& operator=(const QVComBSTR& other);
    QVComBSTR& operator=(QVComBSTR&& other) noexcept;
    QVComBSTR& operator=(QVBSTR p);
    QVComBSTR& operator=(const char* text);
    QVComBSTR& operator=(std::string_view text);

    // Both count bytes of UTF-8 text.
    unsigned int Length() const noexcept;
    unsigned int ByteLength() const noexcept;
    // The text, NUL-terminated; "" for a null or foreign handle.
    const QVCHAR* c_str() const noexcept;
    QVBSTR& GetBSTRRef() noexcept { return m_bstr; }
    operator QVBSTR() const noexcept { return m_bstr; }
    // For out-parameters: the held block is freed first, so a callee that
    // stores a new handle leaks nothing.
    QVBSTR* operator&() noexcept;
    QVBSTR operator*() const noexcept { return m_bstr; }

    // A new block the caller owns (null when this is null).
    QVBSTR Copy() const;
    // *p = Copy(): E_POINTER for a null p, E_OUTOFMEMORY when allocation fails.
    HRESULT CopyTo(QVBSTR* p) const noexcept;
    // Frees the held block and holds p as it is.
    void Attach(QVBSTR p) noexcept;
    QVBSTR Detach() noexcept;
    void Empty() noexcept;
    // True for the empty string, whichever form it takes.
    bool operator!() const noexcept { return Length() == 0; }

    // Every append builds the new block before the old one goes, so text
    // taken from this string itself is safe to append. Appending nothing
    // keeps the held handle as it is. A sum of lengths above 2^32 - 1
    // answers E_OUTOFMEMORY and changes nothing.
    HRESULT Append(const QVComBSTR& other) noexcept;
    HRESULT Append(const char* text) noexcept;  // up to the first NUL
    HRESULT Append(std::string_view text) noexcept;
    HRESULT Append(const char* text, int n) noexcept;  // n bytes, NULs included
    HRESULT Append(char c) noexcept;
    HRESULT AppendBSTR(QVBSTR p) noexcept;
    // n < 0 answers E_INVALIDARG, a null text with n > 0 E_POINTER.
    HRESULT AppendBytes(const char* text, int n) noexcept;
    // Holds a copy of p (null for a null p); p already held changes nothing.
    HRESULT AssignBSTR(QVBSTR p) noexcept;

    QVComBSTR& operator+=(const QVComBSTR& other);
    QVComBSTR& operator+=(const char* text);
    QVComBSTR& operator+=(std::string_view text);

    // Equal when the lengths are equal and so are all those bytes; null and
    // length 0 are the same, empty, string. An int compares as the null
    // pointer constant: only 0 is equal, and only to the empty string.
    bool operator==(const QVComBSTR& other) const noexcept;
    bool operator==(const char* text) const noexcept;
    bool operator==(std::string_view text) const noexcept;
    bool operator==(int null) const noexcept;
    bool operator==(std::nullptr_t) const noexcept { return Length() == 0; }

    // to_string() stops at the first NUL; the others take the whole text.
    // The UTF-16 and wide forms go through utfImpl::utf8_to_utf16 and throw
    // std::range_error on malformed UTF-8.
    qvstring to_qvstring() const;
    std::string to_string() const;
    std::wstring to_wstring() const;
    std::u16string to_u16string() const;

private:
    std::string_view View() const noexcept;
    HRESULT AppendRaw(const char* text, unsigned int n) noexcept;
    void Replace(QVBSTR fresh) noexcept;

    QVBSTR m_bstr = nullptr;
};

}  // namespace qv
