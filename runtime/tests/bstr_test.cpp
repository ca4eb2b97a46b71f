// The string block: its bytes, its allocator across modules, and the
// wrapper's rules for null, empty, foreign and NUL-holding text.
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <malloc.h>
#include <stdexcept>
#include <string>
#include <string_view>

#include "peer/bstr_peer.h"
#include "qv/QVComBSTR.h"

namespace {

using qv::QVBSTR;
using qv::QVComBSTR;
using namespace std::string_view_literals;

const unsigned char* Bytes(QVBSTR s) { return reinterpret_cast<const unsigned char*>(s); }

std::uint64_t LittleEndian(const unsigned char* p, int n) {
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

std::string_view Text(QVBSTR s) {
    return {reinterpret_cast<const char*>(s), qv::qvbstrdet::GetQVBSTRLength(s)};
}

// Overwrites the 64-bit size field of a block, as a hostile peer could.
void ForgeSize(QVBSTR s, std::uint64_t size) {
    std::memcpy(reinterpret_cast<char*>(s) - 12, &size, sizeof size);
}

// A buffer that passes for a handle: 12 readable bytes before it, no tag.
struct Foreign {
    alignas(16) char bytes[32] = {};
    Foreign() {
        std::memset(bytes, 'R', 12);  // the tag's letters, in the wrong order
        std::memcpy(bytes + 12, "text", 5);
    }
    QVBSTR handle() { return reinterpret_cast<QVBSTR>(bytes + 12); }
};

TEST(StringBlock, RawLayout) {
    const std::string_view text = "a\0b\xC3\xA9"sv;
    QVComBSTR s(static_cast<int>(text.size()), text.data());
    const unsigned char* h = Bytes(s);
    EXPECT_EQ(LittleEndian(h - 12, 8), text.size());
    const unsigned char tag[] = {0x52, 0x54, 0x53, 0x42};
    EXPECT_EQ(std::memcmp(h - 4, tag, 4), 0);
    EXPECT_EQ(std::memcmp(h, text.data(), text.size()), 0);
    EXPECT_EQ(h[text.size()], 0);
    // The allocation starts at the header and holds size + 16 bytes.
    EXPECT_GE(malloc_usable_size(const_cast<unsigned char*>(h - 12)), text.size() + 16);
}

TEST(StringBlock, OnlyTheLowHalfOfTheSizeIsRead) {
    QVComBSTR s("abcdef");
    ForgeSize(s, 0x1'0000'0003ull);
    EXPECT_EQ(s.Length(), 3u);
    QVComBSTR copy(s);
    EXPECT_EQ(Text(copy), "abc");
    EXPECT_EQ(LittleEndian(Bytes(copy) - 12, 8), 3u);
}

TEST(StringBlock, CrossesModulesBothWays) {
    // Made by the peer, read, extended and freed here.
    QVBSTR theirs = QvPeerMake("peer\0text", 9);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(Text(theirs), "peer\0text"sv);
    {
        QVComBSTR held;
        held.Attach(theirs);
        EXPECT_EQ(held.Append("!"), S_OK);
        EXPECT_EQ(held, "peer\0text!"sv);
    }
    // Made here, read, joined and freed by the peer.
    QVComBSTR a("left\0"sv), b("right");
    EXPECT_EQ(QvPeerLength(a), 5u);
    QVBSTR joined = QvPeerConcat(a, b);
    EXPECT_EQ(Text(joined), "left\0right"sv);
    qv::QVSysFreeString(joined);
    QvPeerFree(a.Detach());
    EXPECT_EQ(QvPeerLength(b), 5u);
}

TEST(StringBlock, ForeignHandleIsEmptyAndNeverFreed) {
    Foreign f;
    EXPECT_EQ(qv::qvbstrdet::GetQVBSTRHdr(f.handle()), nullptr);
    qv::QVSysFreeString(f.handle());
    qv::QVSysFreeString(nullptr);
    QvPeerFree(f.handle());

    QVComBSTR copy(f.handle());
    ASSERT_NE(static_cast<QVBSTR>(copy), nullptr);  // a block of length 0, not null
    EXPECT_EQ(copy.Length(), 0u);

    QVComBSTR s("kept");
    EXPECT_EQ(s.AppendBSTR(f.handle()), S_OK);
    EXPECT_EQ(s, "kept");
    {
        QVComBSTR held;
        held.Attach(f.handle());
        EXPECT_EQ(held.Length(), 0u);
        EXPECT_STREQ(held.c_str(), "");
        EXPECT_EQ(held, nullptr);
        EXPECT_EQ(held.to_string(), "");
    }  // the destructor must leave the buffer alone
    EXPECT_STREQ(f.bytes + 12, "text");
}

TEST(StringBlock, ForgedSizeOverflowLeavesTheStringUnchanged) {
    QVComBSTR s(std::string(32, 'x'));
    QVComBSTR forged("abc");
    ForgeSize(forged, 0xFFFFFFF0u);  // 32 + 0xFFFFFFF0 does not fit in 32 bits
    const QVBSTR before = s;
    EXPECT_EQ(s.AppendBSTR(forged), E_OUTOFMEMORY);
    EXPECT_EQ(static_cast<QVBSTR>(s), before);
    EXPECT_EQ(s, std::string(32, 'x'));
    ForgeSize(forged, 3);
}

TEST(StringBlock, NulBytesFollowTheHeaderNotTheFirstNul) {
    const std::string_view text = "ab\0cd\0"sv;
    QVComBSTR s(text);
    EXPECT_EQ(s.Length(), 6u);
    EXPECT_EQ(s.to_string(), "ab");
    EXPECT_EQ(s.to_qvstring(), text);
    EXPECT_EQ(s.to_u16string(), u"ab\0cd\0"sv);
    EXPECT_EQ(QVComBSTR(s), s);
    EXPECT_NE(s, "ab");
    EXPECT_NE(s, QVComBSTR("ab\0cd\0x"sv));
    EXPECT_EQ(s.AppendBytes("\0z", 2), S_OK);
    EXPECT_EQ(s, "ab\0cd\0\0z"sv);
    QVComBSTR assigned;
    EXPECT_EQ(assigned.AssignBSTR(s), S_OK);
    EXPECT_EQ(assigned.Length(), 8u);
    EXPECT_EQ(assigned, s);
}

TEST(QVComBSTRTest, NullAndEmptyForms) {
    struct Case {
        const char* name;
        QVComBSTR value;
        bool null;
    };
    const Case cases[] = {
        {"default", QVComBSTR(), true},
        {"nullptr", QVComBSTR(nullptr), true},
        {"size 0", QVComBSTR(0), true},
        {"size 0 with text", QVComBSTR(0, "abc"), true},
        {"null const char*", QVComBSTR(static_cast<const char*>(nullptr)), false},
        {"empty text", QVComBSTR(""), false},
        {"empty view", QVComBSTR(std::string_view()), false},
        {"copy of a null handle", QVComBSTR(static_cast<QVBSTR>(nullptr)), true},
        {"copy of a length-0 block", QVComBSTR(QVComBSTR("").operator QVBSTR()), false},
        {"null UTF-16 text", QVComBSTR(static_cast<const char16_t*>(nullptr)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<QVBSTR>(c.value) == nullptr, c.null);
        EXPECT_EQ(c.value.Length(), 0u);
        EXPECT_STREQ(c.value.c_str(), "");
        EXPECT_TRUE(!c.value);
        EXPECT_EQ(c.value, nullptr);
        EXPECT_EQ(c.value, 0);
        EXPECT_EQ(c.value, "");
        EXPECT_EQ(c.value, QVComBSTR());
        EXPECT_EQ(QVComBSTR(c.value).operator QVBSTR() == nullptr, c.null);
    }
}

TEST(QVComBSTRTest, Constructors) {
    EXPECT_EQ(QVComBSTR("abc"), "abc");
    EXPECT_EQ(QVComBSTR(2, "abc"), "ab");
    EXPECT_EQ(QVComBSTR(2, "abc"sv), "ab");
    // A size beyond the view is zero-filled, never read past its end.
    EXPECT_EQ(QVComBSTR(5, "abc"sv), "abc\0\0"sv);
    EXPECT_EQ(QVComBSTR(3), "\0\0\0"sv);
    EXPECT_EQ(QVComBSTR(2, std::string_view()), "\0\0"sv);
    EXPECT_EQ(QVComBSTR(u"\u00E9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_THROW(QVComBSTR(u"\xDC00"), std::range_error);
    const qv::GUID g = {0x0000000A, 0xBEEF, 0x0001, {0xAB, 0x01, 2, 3, 4, 5, 6, 0x0F}};
    EXPECT_EQ(QVComBSTR(g), "{0000000A-BEEF-0001-AB01-02030405060F}");

    for (auto make : {+[] { QVComBSTR s(-1); }, +[] { QVComBSTR s(-1, "x"); }, +[] { QVComBSTR s(-7, "x"sv); }}) {
        try {
            make();
            ADD_FAILURE() << "a negative size was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "QVComBSTR nSize < 0");
        }
    }
}

TEST(QVComBSTRTest, AppendRules) {
    QVComBSTR null;
    EXPECT_EQ(null.AppendBSTR(QVComBSTR("")), S_OK);
    EXPECT_EQ(static_cast<QVBSTR>(null), nullptr);  // appending nothing keeps null
    EXPECT_EQ(null.AppendBSTR(nullptr), S_OK);
    EXPECT_EQ(static_cast<QVBSTR>(null), nullptr);
    EXPECT_EQ(null.AppendBSTR(QVComBSTR("abc")), S_OK);
    EXPECT_EQ(null.Length(), 3u);

    QVComBSTR s("abc");
    const QVBSTR before = s;
    EXPECT_EQ(s.AppendBSTR(QVComBSTR("")), S_OK);
    EXPECT_EQ(s.Append(""), S_OK);
    EXPECT_EQ(s.Append(static_cast<const char*>(nullptr)), S_OK);
    EXPECT_EQ(s.AppendBytes(nullptr, 0), S_OK);
    EXPECT_EQ(static_cast<QVBSTR>(s), before);

    EXPECT_EQ(s.Append('d'), S_OK);
    EXPECT_EQ(s.Append("ef"sv), S_OK);
    EXPECT_EQ(s.Append("ghX", 2), S_OK);
    EXPECT_EQ(s.Append(QVComBSTR("i")), S_OK);
    s += "j";
    s += "k"sv;
    s += QVComBSTR("l");
    EXPECT_EQ(s, "abcdefghijkl");

    // The text appended may live in the block being replaced.
    EXPECT_EQ(s.AppendBSTR(s), S_OK);
    EXPECT_EQ(s, "abcdefghijklabcdefghijkl");
    EXPECT_EQ(s.Append(s.c_str() + 20), S_OK);
    EXPECT_EQ(s, "abcdefghijklabcdefghijklijkl");

    EXPECT_EQ(s.AppendBytes("x", -1), E_INVALIDARG);
    EXPECT_EQ(s.AppendBytes(nullptr, 1), E_POINTER);
    EXPECT_EQ(s, "abcdefghijklabcdefghijklijkl");
}

TEST(QVComBSTRTest, AssignAttachDetachCopy) {
    QVComBSTR s("abc");
    const QVBSTR held = s;
    EXPECT_EQ(s.AssignBSTR(s), S_OK);  // must not free what it keeps
    s = static_cast<QVBSTR>(s);
    EXPECT_EQ(static_cast<QVBSTR>(s), held);
    EXPECT_EQ(s, "abc");

    EXPECT_EQ(s.AssignBSTR(nullptr), S_OK);
    EXPECT_EQ(static_cast<QVBSTR>(s), nullptr);
    QVComBSTR empty("");
    EXPECT_EQ(s.AssignBSTR(empty), S_OK);
    EXPECT_NE(static_cast<QVBSTR>(s), nullptr);
    EXPECT_NE(static_cast<QVBSTR>(s), static_cast<QVBSTR>(empty));

    s = "one";
    s = s.c_str() + 1;  // text from the block it replaces
    EXPECT_EQ(s, "ne");
    QVComBSTR t;
    t = s;
    EXPECT_EQ(t, "ne");
    t = std::move(s);
    EXPECT_EQ(static_cast<QVBSTR>(s), nullptr);
    t = nullptr;
    EXPECT_EQ(static_cast<QVBSTR>(t), nullptr);

    QVComBSTR src("copy");
    QVBSTR out = nullptr;
    EXPECT_EQ(src.CopyTo(&out), S_OK);
    EXPECT_NE(out, static_cast<QVBSTR>(src));
    EXPECT_EQ(Text(out), "copy");
    EXPECT_EQ(src.CopyTo(nullptr), E_POINTER);

    QVComBSTR owner;
    owner.Attach(out);  // held as it is, no copy
    EXPECT_EQ(static_cast<QVBSTR>(owner), out);
    QVBSTR back = owner.Detach();
    EXPECT_EQ(back, out);
    EXPECT_EQ(static_cast<QVBSTR>(owner), nullptr);
    qv::QVSysFreeString(back);

    // operator& hands out the slot of a callee that writes a new handle.
    QVComBSTR slot("old");
    QVBSTR* p = &slot;
    EXPECT_EQ(*p, nullptr);
    *p = QVComBSTR("new").Detach();
    EXPECT_EQ(slot, "new");
    slot.Empty();
    EXPECT_EQ(static_cast<QVBSTR>(slot), nullptr);
}

TEST(QVComBSTRTest, Comparisons) {
    struct Case {
        std::string_view a, b;
        bool equal;
    };
    const Case cases[] = {
        {"abc", "abc", true},
        {"abc", "abd", false},
        {"abc", "ab", false},  // a prefix is not equal
        {"", "", true},
        {"a\0"sv, "a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + std::string(c.b));
        QVComBSTR a(c.a);
        EXPECT_EQ(a == QVComBSTR(c.b), c.equal);
        EXPECT_EQ(a != QVComBSTR(c.b), !c.equal);
        EXPECT_EQ(a == c.b, c.equal);
        EXPECT_EQ(c.b == a, c.equal);
        EXPECT_EQ(a != c.b, !c.equal);
        if (c.b.find('\0') == std::string_view::npos) {
            EXPECT_EQ(a == std::string(c.b).c_str(), c.equal);
            EXPECT_EQ(a != std::string(c.b).c_str(), !c.equal);
        }
    }
    EXPECT_FALSE(QVComBSTR("a") == nullptr);
    EXPECT_TRUE(QVComBSTR("a") != 0);
    EXPECT_FALSE(QVComBSTR() == 1);
    EXPECT_TRUE(QVComBSTR() == static_cast<const char*>(nullptr));
}

TEST(QVComBSTRTest, WideForms) {
    QVComBSTR s("\x41\xC3\xA9\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF");
    EXPECT_EQ(s.to_u16string(), u"A\u00E9\U0001F600\U0010FFFF");
    EXPECT_EQ(s.to_wstring(), L"A\u00E9\U0001F600\U0010FFFF");
    EXPECT_THROW(QVComBSTR("\xC3\x41").to_u16string(), std::range_error);
    EXPECT_THROW(QVComBSTR("\xED\xA0\x80").to_wstring(), std::range_error);
}

}  // namespace
