// The property tree: text forms of every type, checked changes, lookup,
// walking, and variables shared with another thread.
#include "util/Bag.h"
#include "util/FromString.h"
#include "util/Prop.h"
#include "util/Props.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using util::Prop;
using util::VRange;
using util::VType;

// One row of a parse table: the text offered, the result from_string must return, and the value
// left in the variable.
template <class T>
struct Parse {
    const char* text;
    bool ok;
    T after;  // the variable afterwards (it held `start` before)
};

template <class T>
void ExpectParses(T start, std::initializer_list<Parse<T>> cases) {
    for (const auto& c : cases) {
        // Each row gets a fresh variable and Prop, so a value left by one row cannot hide a
        // failure in the next.
        T variable = start;
        Prop prop("p", &variable);
        EXPECT_EQ(prop.from_string(c.text), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(variable, c.after) << '"' << c.text << '"';
    }
}

// A refused integer leaves the variable alone, and range is checked against the variable's own
// type: 65535 fits uint16_t, while 65536 is refused outright and not wrapped to 0.
TEST(Prop, IntegersParseDecimalOnly) {
    ExpectParses<uint16_t>(7, {
        {"12abc", true, 12},  // whatever follows the digits is ignored
        {"65535", true, 65535},
        {"0x10", true, 0},    // no base prefix: the digits stop at 'x'
        {"-1", false, 7},
        {"65536", false, 7},
        {"", false, 7},
        {"+5", false, 7},
        {" 5", false, 7},
        {"abc", false, 7},
    });
    ExpectParses<int8_t>(1, {
        {"-128", true, -128},
        {"127", true, 127},
        {"-0", true, 0},
        {"128", false, 1},
        {"-129", false, 1},
        {"+5", false, 1},
        {"-", false, 1},
        {"--1", false, 1},
    });
    // A minus sign is refused for unsigned types even before a zero, whereas int8_t above takes
    // "-0" as 0.
    ExpectParses<uint8_t>(1, {{"255", true, 255}, {"256", false, 1}, {"-0", false, 1}});
    ExpectParses<int64_t>(1, {
        {"-9223372036854775808", true, std::numeric_limits<int64_t>::min()},
        {"9223372036854775807", true, std::numeric_limits<int64_t>::max()},
        {"9223372036854775808", false, 1},
    });
    // 18446744073709551615 is 2^64 - 1, the largest value; one more is refused.
    ExpectParses<uint64_t>(1, {{"18446744073709551615", true, ~uint64_t{0}}, {"18446744073709551616", false, 1}});
    ExpectParses<int32_t>(1, {{"-2147483648", true, std::numeric_limits<int32_t>::min()}, {"2147483648", false, 1}});
}

// Unlike the integers, a refused boolean does change its variable: each row starts from true, and
// "1" returns false and also leaves false behind.
TEST(Prop, BooleansTakeExactlyTrueOrFalse) {
    ExpectParses<bool>(true, {
        {"true", true, true},
        {"false", true, false},
        {"TRUE", false, false},  // refused, and the value is cleared anyway
        {"1", false, false},
        {" true", false, false},
        {"", false, false},
    });
}

// There are three outcomes. Text used up in full returns true; a number with something after it
// returns false but still stores the number; text with no number, or one out of range, throws and
// stores nothing.
TEST(Prop, FloatsKeepTheLeadingNumberAndThrowWhenThereIsNone) {
    ExpectParses<float>(9.0f, {{"1.5x", false, 1.5f}, {"  2.25", true, 2.25f}, {"1e3", true, 1000.0f}, {"-0.5", true, -0.5f}});
    // The first row is hexadecimal floating point, 1 x 2^4 = 16. In the second a single trailing
    // space counts as unparsed text, though leading spaces are skipped.
    ExpectParses<double>(9.0, {{"0x1p4", true, 16.0}, {"1.5 ", false, 1.5}});

    float f = 9.0f;
    Prop pf("f", &f);
    EXPECT_TRUE(pf.from_string("inf"));
    EXPECT_TRUE(std::isinf(f));
    // The `error` argument serves only for its type, which picks what the handler catches. An
    // exception of an unrelated type leaves the lambda and fails the test. The expected texts are
    // the bare function names that libstdc++ puts into these exceptions.
    const auto expectThrow = [](Prop& p, const char* text, auto error, const char* what) {
        try {
            p.from_string(text);
            ADD_FAILURE() << '"' << text << "\" did not throw";
        } catch (const decltype(error)& e) {
            EXPECT_STREQ(e.what(), what) << '"' << text << '"';
        }
    };
    f = 9.0f;
    expectThrow(pf, "", std::invalid_argument(""), "stof");
    expectThrow(pf, "x1", std::invalid_argument(""), "stof");
    // 1e99 would fit a double but exceeds the largest float, about 3.4e38; the double case below
    // needs 1e999 to overflow.
    expectThrow(pf, "1e99", std::out_of_range(""), "stof");
    // None of the three throwing calls may have touched the variable.
    EXPECT_EQ(f, 9.0f);

    double d = 1.0;
    Prop pd("d", &d);
    expectThrow(pd, "", std::invalid_argument(""), "stod");
    expectThrow(pd, "1e999", std::out_of_range(""), "stod");
}

TEST(Prop, StringsAndRanges) {
    std::string s = "old";
    Prop ps("s", &s);
    // A string takes the whole text, including spaces and '=', and the empty text is a valid value
    // too.
    EXPECT_TRUE(ps.from_string("a b=c"));
    EXPECT_EQ(s, "a b=c");
    EXPECT_EQ(ps.to_string(), "a b=c");
    EXPECT_TRUE(ps.from_string(""));
    EXPECT_EQ(s, "");

    VRange<uint32_t> ru{3, 5};
    VRange<int32_t> ri{-1, 2};
    Prop pu("ru", &ru);
    Prop pi("ri", &ri);
    // Ranges can be printed but not parsed: even "1, 2", the form to_string itself gives, is
    // refused and the range keeps its value.
    EXPECT_FALSE(pu.from_string("1, 2"));
    EXPECT_FALSE(pi.from_string("1, 2"));
    EXPECT_EQ(ru, (VRange<uint32_t>{3, 5}));
    EXPECT_EQ(pu.type(), VType::RangeUInt32);
    EXPECT_EQ(pi.type(), VType::RangeInt32);

    // Unknown codes and the range codes are refused by the parser itself.
    uint32_t untouched = 5;
    EXPECT_FALSE(util::as<bool>(util::xFromString{"1"}, 12, &untouched));
    EXPECT_FALSE(util::as<bool>(util::xFromString{"1"}, 200, &untouched));
    EXPECT_EQ(untouched, 5u);
}

TEST(Prop, TextOfEveryType) {
    bool b = true;
    int8_t i8 = -5;
    uint8_t u8 = 200;
    int16_t i16 = -32768;
    uint16_t u16 = 65535;
    int32_t i32 = -7;
    uint32_t u32 = 4000000000u;
    int64_t i64 = std::numeric_limits<int64_t>::min();
    uint64_t u64 = ~uint64_t{0};
    float f = 0.5f;
    double d = 1e20;
    // Six decimals are printed, rounded: -0.66666... becomes "-0.666667".
    double negative = -2.0 / 3.0;
    std::string s = "x y";
    // A range whose first bound is above its second is empty and prints as ", " with no numbers.
    VRange<uint32_t> emptyU{1, 0};
    VRange<uint32_t> someU{3, 5};
    VRange<uint32_t> wideU{0xFFFFFFFF, 1};  // compared unsigned: empty
    VRange<int32_t> someI{-1, 1};           // compared signed: not empty
    VRange<int32_t> emptyI{5, -5};

    struct Row {
        std::unique_ptr<Prop> prop;
        const char* text;
    };
    // The rows point at the local variables above, which are declared first and so outlive them.
    std::vector<Row> rows;
    // The parameter is `auto*` so that each call hands Prop a pointer of the variable's own type,
    // from which Prop takes its type code.
    const auto row = [&rows](auto* var, const char* text) {
        rows.push_back({std::make_unique<Prop>("p", var), text});
    };
    row(&b, "true");
    row(&i8, "-5");
    row(&u8, "200");  // 8-bit values print as numbers
    row(&i16, "-32768");
    row(&u16, "65535");
    row(&i32, "-7");
    row(&u32, "4000000000");
    row(&i64, "-9223372036854775808");
    row(&u64, "18446744073709551615");
    row(&f, "0.500000");
    row(&d, "100000000000000000000.000000");
    row(&negative, "-0.666667");
    row(&s, "x y");
    row(&emptyU, ", ");
    row(&someU, "3, 5");
    row(&wideU, ", ");
    row(&someI, "-1, 1");
    row(&emptyI, ", ");
    for (const Row& r : rows) EXPECT_EQ(r.prop->to_string(), r.text) << "type " << int(r.prop->type());

    // 1e300 prints in fixed notation with 301 digits, then the point and six decimals: 308
    // characters, so the text must not be cut to a small buffer.
    double huge = 1e300;
    EXPECT_EQ(Prop("h", &huge).to_string().size(), 301u + 7u);
}

// put and get copy through untyped pointers and return the number of bytes of the variable's type.
// The caller must pass a pointer to that same type, as nothing in the call carries it.
TEST(Prop, SizesAndDirectAccess) {
    uint16_t u16 = 1;
    Prop p("p", &u16);
    EXPECT_EQ(p.size(), 2u);
    uint16_t v = 42;
    EXPECT_EQ(p.put(&v), 2u);
    EXPECT_EQ(u16, 42);
    uint16_t out = 0;
    EXPECT_EQ(p.get(&out), 2u);
    EXPECT_EQ(out, 42);

    std::string s = "a";
    Prop ps("s", &s);
    // The size is that of the string object, not of its text, so it does not change with the
    // content.
    EXPECT_EQ(ps.size(), sizeof(std::string));
    std::string text = "bcd";
    // For a string property the pointer must lead to a std::string, not to characters; put and get
    // then assign whole strings.
    ps.put(&text);
    std::string got;
    ps.get(&got);
    EXPECT_EQ(got, "bcd");

    VRange<uint32_t> r;
    Prop pr("r", &r);
    EXPECT_EQ(pr.size(), 8u);
    const VRange<uint32_t> value{2, 9};
    pr.put(&value);
    EXPECT_EQ(r, value);

    // A bool takes only 0 or 1 whatever byte it is given.
    bool flag = false;
    Prop pb("b", &flag);
    const unsigned char two = 2;
    pb.put(&two);
    // Read back into a plain byte so that the stored representation can be seen. Starting from
    // 0xEE proves that get wrote it, and 1 proves that put turned the 2 into a proper bool.
    unsigned char byte = 0xEE;
    pb.get(&byte);
    EXPECT_EQ(byte, 1);
}

// read_only guards from_string and set, where set reports the refusal as 0 bytes. put goes past
// the flag and returns the 4 bytes it wrote, so code that owns the variable can still update it.
TEST(Prop, ReadOnlyRefusesCheckedChangesOnly) {
    uint32_t v = 1;
    Prop p("p", &v);
    p.read_only = 1;
    EXPECT_FALSE(p.from_string("5"));
    const uint32_t five = 5;
    EXPECT_EQ(p.set(&five), 0u);
    EXPECT_EQ(v, 1u);
    EXPECT_EQ(p.put(&five), 4u);
    EXPECT_EQ(v, 5u);
}

TEST(Prop, SettersDecideAndGettersSupply) {
    uint8_t v = 1;
    std::vector<unsigned> seen;
    // With a setter in place, the property does not store the value itself: the setter gets the
    // parsed value and must write it through target(). Its result becomes that of from_string, and
    // set returns the size, or 0 when it refuses.
    Prop p("p", &v, [&seen](Prop& self, const void* value) {
        const unsigned x = *static_cast<const uint8_t*>(value);
        seen.push_back(x);
        if (x > 1) return false;  // only 0 and 1
        *static_cast<uint8_t*>(self.target()) = static_cast<uint8_t>(x);
        return true;
    });
    EXPECT_TRUE(p.from_string("0"));
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(p.from_string("2"));
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(p.from_string("x"));  // not parsed: the setter is not asked
    // The setter saw 2 although it refused it, so the list tells a value that was turned down from
    // one that never parsed.
    EXPECT_EQ(seen, (std::vector<unsigned>{0, 2}));
    const uint8_t one = 1;
    EXPECT_EQ(p.set(&one), 1u);
    EXPECT_EQ(v, 1);
    const uint8_t three = 3;
    EXPECT_EQ(p.set(&three), 0u);

    // A float that fails to parse in full never reaches its setter.
    float f = 4.0f;
    bool called = false;
    // Without a setter the same text would leave 1.5 in the variable, as shown earlier; with one,
    // both the setter and the variable are spared.
    Prop pf("f", &f, [&called](Prop&, const void*) { return called = true; });
    EXPECT_FALSE(pf.from_string("1.5x"));
    EXPECT_FALSE(called);
    EXPECT_EQ(f, 4.0f);

    std::string s = "keep";
    std::string offered;
    Prop ps("s", &s, [&offered](Prop&, const void* value) {
        offered = *static_cast<const std::string*>(value);
        return false;
    });
    EXPECT_FALSE(ps.from_string("new"));
    EXPECT_EQ(offered, "new");
    EXPECT_EQ(s, "keep");

    // Getters replace the read of the variable, for text and for get.
    bool b = false;
    Prop pb("b", &b);
    // The getter leaves 2 in the bool's place, and the text is still "true": a byte other than 0
    // or 1 must not reach the output as it is.
    pb.getter = [](void* dest) { *static_cast<unsigned char*>(dest) = 2; };
    EXPECT_EQ(pb.to_string(), "true");
    int32_t n = 1;
    Prop pn("n", &n);
    pn.getter = [](void* dest) { *static_cast<int32_t*>(dest) = -99; };
    EXPECT_EQ(pn.to_string(), "-99");
    int32_t got = 0;
    pn.get(&got);
    EXPECT_EQ(got, -99);
    std::string text;
    Prop pt("t", &text);
    pt.getter = [](void* dest) { *static_cast<std::string*>(dest) = "made"; };
    EXPECT_EQ(pt.to_string(), "made");
}

// The generator's tree: root "Zonecaster", region and two zones.
struct Generator {
    uint16_t region = 7;
    uint8_t z1 = 1;
    uint8_t z2 = 0;
    util::Props props{"Zonecaster"};
    // The properties keep the addresses of this object's fields, so a copied Generator would have
    // a tree still bound to the original. The fields are declared before `props` and are therefore
    // destroyed after it.
    Generator() {
        props.Add(std::make_unique<Prop>("region_id", &region));
        props.Add(std::make_unique<Prop>("z1", &z1));
        props.Add(std::make_unique<Prop>("z2", &z2));
    }
};

TEST(Props, TextOfTheTree) {
    Generator g;
    EXPECT_EQ(g.props.to_string(), "Zonecaster.region_id=7\nZonecaster.z1=1\nZonecaster.z2=0");

    util::Props empty("root");
    // A bag without items prints nothing, not even its own name, and in a filled tree the newline
    // stands between lines, not after the last.
    EXPECT_EQ(empty.to_string(), "");
    int32_t x = 3;
    util::Props one("root");
    one.Add(std::make_unique<Prop>("x", &x));
    EXPECT_EQ(one.to_string(), "root.x=3");

    // A bag's items come before its children's, at any depth.
    util::Props child("out");
    util::Props grandchild("ring");
    int32_t a = 1, b = 2, c = 3;
    child.Add(std::make_unique<Prop>("a", &a));
    grandchild.Add(std::make_unique<Prop>("b", &b));
    child.Attach(&grandchild);
    g.props.Attach(&child);
    // Added after the child was attached, yet printed before the child's items: the order comes
    // from the walk, not from the order of the calls.
    g.props.Add(std::make_unique<Prop>("c", &c));
    EXPECT_EQ(g.props.to_string(),
              "Zonecaster.region_id=7\nZonecaster.z1=1\nZonecaster.z2=0\nZonecaster.c=3\n"
              "Zonecaster.out.a=1\nZonecaster.out.ring.b=2");
}

TEST(Props, FindTakesPathsRelativeToTheRoot) {
    Generator g;
    EXPECT_EQ(g.props.Find("region_id")->target(), &g.region);
    // Printed names start with the root's name but Find does not accept it, so a name taken from
    // to_string must lose "Zonecaster." first.
    EXPECT_EQ(g.props.Find("Zonecaster.region_id"), nullptr);
    EXPECT_EQ(g.props.Find("z99"), nullptr);
    // Names are compared whole; the beginning of a name finds nothing.
    EXPECT_EQ(g.props.Find("region_i"), nullptr);
    EXPECT_EQ(g.props.Find(""), nullptr);

    // The first of two equal names wins.
    uint8_t again = 5;
    g.props.Add(std::make_unique<Prop>("z1", &again));
    EXPECT_EQ(g.props.Find("z1")->target(), &g.z1);

    util::Props sub("sub");
    util::Props unnamed("");
    int32_t x = 1, y = 2, e = 3, ee = 4;
    sub.Add(std::make_unique<Prop>("x", &x));
    unnamed.Add(std::make_unique<Prop>("y", &y));
    unnamed.Add(std::make_unique<Prop>("", &ee));
    sub.Add(std::make_unique<Prop>("", &e));
    g.props.Attach(&sub);
    sub.Attach(&unnamed);
    EXPECT_EQ(g.props.Find("sub.x")->target(), &x);
    EXPECT_EQ(g.props.Find("sub.")->target(), &e);     // an empty last part names an empty name
    EXPECT_EQ(g.props.Find("sub..y")->target(), &y);   // an empty part names the unnamed child
    // "sub.." splits into "sub", "" and "": the child `sub`, its unnamed child, and the unnamed
    // item there, which holds `ee`. With one dot less the path stops at `sub` and finds `e`.
    EXPECT_EQ(g.props.Find("sub..")->target(), &ee);
    EXPECT_EQ(g.props.Find("nope.x"), nullptr);
    // `x` is an item, not a child bag, so the path cannot go on below it.
    EXPECT_EQ(g.props.Find("sub.x.y"), nullptr);

    // Find through the tree changes the bound variable.
    ASSERT_TRUE(g.props.Find("z2")->from_string("1"));
    EXPECT_EQ(g.z2, 1);
}

TEST(Bag, OwnsItsItemsAndRefusesCycles) {
    struct Item {
        std::string name;
        int* destroyed;
        ~Item() { ++*destroyed; }
    };
    int destroyed = 0;
    {
        util::Bag<Item> bag("b");
        bag.Add(std::unique_ptr<Item>(new Item{"one", &destroyed}));
        bag.Add(std::unique_ptr<Item>(new Item{"two", &destroyed}));
        util::Bag<Item> child("c");
        bag.Attach(&child);
        // Refused because `child` already hangs below `bag`; the next line tries the shortest
        // cycle, a bag below itself. A walk over the tree would never end on either. The refused
        // calls leave the list of children as it was.
        EXPECT_THROW(child.Attach(&bag), util::Panic);
        EXPECT_THROW(bag.Attach(&bag), util::Panic);
        EXPECT_EQ(bag.children().size(), 1u);
    }
    EXPECT_EQ(destroyed, 2);
}

TEST(Prop, VariablesSharedWithAnotherThread) {
    // The serving thread changes the variables through the tree while the
    // owner reads them atomically; under ThreadSanitizer a plain access on
    // either side shows as a race.
    Generator g;
    // Both lookups are done before the thread starts, and the tree keeps its shape afterwards; the
    // threads share only the variables.
    Prop* region = g.props.Find("region_id");
    Prop* zone = g.props.Find("z1");
    std::atomic<bool> done{false};
    std::thread server([&] {
        for (int i = 0; i < 20000; ++i) {
            region->from_string(i % 2 ? "1000" : "2000");
            zone->from_string(i % 2 ? "0" : "1");
            const uint16_t v = 3000;
            // The last write of every turn, which is why the text after the join must be 3000.
            region->put(&v);
        }
        done = true;
    });
    size_t reads = 0;
    // At least one read even when the server finishes first on a busy machine.
    do {
        // std::atomic_ref makes the access atomic without changing the field's type, but it
        // requires that all accesses made at the same time go through atomic_ref as well, those
        // inside Prop included.
        const uint16_t r = std::atomic_ref<uint16_t>(g.region).load();
        const uint8_t z = std::atomic_ref<uint8_t>(g.z1).load();
        // 7 is the value before the first write. A number outside these four would mean a torn or
        // half-parsed value had become visible.
        ASSERT_TRUE(r == 7 || r == 1000 || r == 2000 || r == 3000) << r;
        ASSERT_LE(z, 1);
        ++reads;
    } while (!done);
    server.join();
    EXPECT_GT(reads, 0u);
    EXPECT_EQ(region->to_string(), "3000");
}

}  // namespace
