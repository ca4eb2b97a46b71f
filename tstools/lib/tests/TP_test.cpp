// Transport packets: special forms, the builder, the header parser and the
// clocks, with tshark reading what we build.
#include "util/Panic.h"
#include "util/TP.h"
#include "util/TPBuild.h"
#include "util/TPClock.h"
#include "util/TPHead.h"

#include "peer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using util::PCR;
using util::PTS;
using Bytes = std::vector<unsigned char>;

// At the 300 x 90 000 ticks per second used below, the clock runs about 26.5 hours before it
// wraps, so one hour and 25 hours are both in range.
constexpr int64_t M = 0x25800000000;  // the PCR wrap, 2^33 x 300

// A packet whose first bytes are given and whose rest is `fill`.
util::TP Packet(const std::string& head, unsigned char fill = 0xFF) {
    util::TP tp;
    std::memset(tp.data, fill, sizeof tp.data);
    const Bytes b = tstest::Bytes(head);
    // The given bytes overlay the fill, so `head` may hold at most 188 of them; nothing here
    // bounds the copy.
    std::memcpy(tp.data, b.data(), b.size());
    return tp;
}

// Takes bytes `from` up to but not including `to`, so Range(tp, 4, 188) is the 184 bytes after the
// header.
Bytes Range(const util::TP& tp, size_t from, size_t to) {
    return Bytes(tp.data + from, tp.data + to);
}

// Fills a fresh packet on PID 0x100 with `n` payload bytes 0, 1, 2, ...
util::TPBuild Built(unsigned n, unsigned char cc = 0) {
    util::TPBuild tp;
    // The 0xEE filler is neither stuffing (0xFF) nor zero, so a byte that Open or Close should
    // have written but did not shows up in the comparisons.
    std::memset(tp.data, 0xEE, sizeof tp.data);
    tp.data[0] = 0x47;
    tp.Open();
    tp.data[1] = 0x01;
    tp.data[2] = 0x00;
    // The counter is ORed into the low four bits that Open leaves at zero. `cc` must stay below
    // 16, or it would spill into the adaptation and scrambling bits.
    tp.data[3] |= cc;
    // Each payload byte equals its own index, which lets later checks see a payload that moved by
    // even one byte. With `n` above 184 the surplus puts fail the test.
    for (unsigned i = 0; i < n; ++i) EXPECT_TRUE(tp.Put(static_cast<unsigned char>(i)));
    return tp;
}

TEST(TP, NullAndAdaptationOnlyForms) {
    // D7 is scrambling 3, adaptation_field_control 1 and counter 7. A null packet must come out as
    // 10, so scrambling and counter are cleared here, unlike in the adaptation-only form below.
    util::TP tp = Packet("12 34 56 D7", 0x00);
    tp.set_NULL();
    EXPECT_EQ(tp.data[0], 0x12);  // the sync byte is the caller's
    EXPECT_EQ(Range(tp, 1, 4), tstest::Bytes("1F FF 10"));
    EXPECT_EQ(Range(tp, 4, 188), Bytes(184, 0xFF));

    tp = Packet("47 01 00 D7", 0x00);
    // D7 becomes E7 because only the two control bits change, from 01 to 10. Length B7 is 183: one
    // flags byte plus the 182 stuffing bytes checked next.
    tp.set_no_data();
    EXPECT_EQ(Range(tp, 3, 6), tstest::Bytes("E7 B7 00"));  // scrambling bits and counter kept
    EXPECT_EQ(Range(tp, 6, 188), Bytes(182, 0xFF));
}

TEST(TP, DiscontinuityIndicator) {
    // Without an adaptation field, the call has to create one: control goes from 1 to 3, so 15
    // becomes 35, with length 1 for the flags byte alone.
    util::TP plain = Packet("47 01 00 15", 0x00);
    plain.set_discont();
    EXPECT_EQ(Range(plain, 3, 6), tstest::Bytes("35 01 80"));

    // An existing field keeps its length, and the indicator is ORed into its flags: 10 becomes 90.
    util::TP withField = Packet("47 01 00 35 07 10", 0x00);
    withField.set_discont();
    EXPECT_EQ(Range(withField, 3, 6), tstest::Bytes("35 07 90"));

    // With length 0 there is no flags byte, and byte 5 already belongs to the payload. Setting the
    // flag there would corrupt data, so the call must throw.
    util::TP empty = Packet("47 01 00 35 00 00", 0x00);
    try {
        empty.set_discont();
        FAIL() << "an adaptation field without room for flags took the flag";
    } catch (const util::Panic& e) {
        EXPECT_STREQ(e.what(), "Fatal error!");
    }
}

TEST(TP, PcrFieldBytes) {
    const PCR hour = std::chrono::hours(1);
    util::TP tp = Packet("47 01 00 10", 0x00);
    // The 33-bit base is split: its upper 32 bits, 0x09A7EC80, fill bytes 6 to 9, and its lowest
    // bit leads byte 10, followed by the reserved bits and the top bit of the extension. Length 7
    // counts the flags byte and the six PCR bytes.
    tp.set_PCR(hour);
    // base 324 000 000 = 0x134FD900, extension 0; the six reserved bits set.
    EXPECT_EQ(Range(tp, 3, 12), tstest::Bytes("30 07 10 09 A7 EC 80 7E 00"));
    PCR back{};
    tp.get_PCR(back);
    EXPECT_EQ(back, hour);

    // A short adaptation field grows to hold the PCR, its flags stay; a
    // longer one keeps its length.
    util::TP shortField = Packet("47 01 00 30 01 80", 0x00);
    // Extension 299 is 0x12B: its ninth bit ends byte 10, making 7F, and 2B follows. The flags 80
    // gain the PCR bit and become 90.
    shortField.set_PCR(PCR(299));
    EXPECT_EQ(Range(shortField, 3, 12), tstest::Bytes("30 07 90 00 00 00 00 7F 2B"));
    util::TP longField = Packet("47 01 00 30 20 00", 0x00);
    // The largest value has all 33 base bits set and extension 299, so byte 10 is FF, with the
    // last base bit in front.
    longField.set_PCR(PCR(M - 1));
    EXPECT_EQ(Range(longField, 3, 12), tstest::Bytes("30 20 10 FF FF FF FF FF 2B"));
    longField.get_PCR(back);
    EXPECT_EQ(back.count(), M - 1);

    // Values outside the clock's range are written wrapped.
    longField.set_PCR(PCR(-1));
    longField.get_PCR(back);
    EXPECT_EQ(back.count(), M - 1);
    longField.set_PCR(PCR(M + 5));
    longField.get_PCR(back);
    EXPECT_EQ(back.count(), 5);
}

TEST(TPBuild, CloseStuffsWithTheAdaptationField) {
    struct Case {
        unsigned payload;
        const char* header;  // bytes 3 on, up to the payload
    };
    // The free room is 184 minus the payload, and the length byte takes the first of it, the flags
    // byte the second, stuffing the rest. For 181 payload bytes three are free: 02, 00 and one FF.
    const Case cases[] = {
        {184, "10"},           // full: unchanged
        {183, "30 00"},        // a field of length 0, no flags byte
        {182, "30 01 00"},     // flags byte, no stuffing
        {181, "30 02 00 FF"},  // one stuffing byte
        {0, ""},               // all stuffing
    };
    for (const Case& c : cases) {
        util::TPBuild tp = Built(c.payload);
        tp.Close();
        // Close pushes the payload against the end of the packet, so its start follows from its
        // size alone.
        const unsigned start = 188 - c.payload;
        SCOPED_TRACE(std::to_string(c.payload) + " payload bytes");
        if (c.payload == 0) {
            // An empty builder still closes with control 3, adaptation and payload, although the
            // field fills the packet; set_no_data is what gives control 2.
            EXPECT_EQ(Range(tp, 3, 6), tstest::Bytes("30 B7 00"));
            EXPECT_EQ(Range(tp, 6, 188), Bytes(182, 0xFF));
        } else {
            EXPECT_EQ(Range(tp, 3, start), tstest::Bytes(c.header));
        }
        for (unsigned i = 0; i < c.payload; ++i) ASSERT_EQ(tp.data[start + i], i) << "payload byte " << i;
        EXPECT_EQ(tp.PayloadStart(), start);
        EXPECT_EQ(tp.FreeRoom(), 0u);
    }

    // With an adaptation field already there, it grows by the free room and
    // the bytes that freed are stuffing.
    util::TPBuild tp = Built(0);
    // Inject puts the payload start at 12. After 100 bytes, 188 - 12 - 100 = 76 are free, so Close
    // lengthens the field from 7 to 83 and moves the payload to byte 88.
    tp.Inject(PCR(27'000'000));
    for (unsigned i = 0; i < 100; ++i) tp.Put(static_cast<unsigned char>(i));
    tp.Close();
    EXPECT_EQ(tp.data[4], 7 + 76);
    EXPECT_EQ(tp.data[5], 0x10);
    EXPECT_EQ(Range(tp, 12, 88), Bytes(76, 0xFF));
    for (unsigned i = 0; i < 100; ++i) ASSERT_EQ(tp.data[88 + i], i);
}

TEST(TPBuild, PutTakesWhatFitsAndLeavesTheRest) {
    util::TPBuild tp = Built(0);
    Bytes source(200);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<unsigned char>(i);
    const unsigned char* at = source.data();
    unsigned size = 200;
    // Pointer and size are both updated by the call: 184 of the 200 bytes go in, leaving 16 to be
    // put in the next packet, starting at source[184].
    tp.Put(at, size);
    EXPECT_EQ(tp.count(), 184u);
    EXPECT_EQ(size, 16u);
    EXPECT_EQ(at, source.data() + 184);
    EXPECT_EQ(Range(tp, 4, 188), Bytes(source.begin(), source.begin() + 184));
    EXPECT_FALSE(tp.Put(0x42));
    // On a full packet the bulk form takes nothing and leaves the remaining size as it was, so a
    // caller's loop has to move to a new packet to make progress.
    tp.Put(at, size);
    EXPECT_EQ(size, 16u);
}

TEST(TPBuild, InjectAndInsertNeedRoom) {
    // A PCR in a packet without an adaptation field needs eight bytes: length, flags and six for
    // the clock. 184 - 176 is exactly that.
    util::TPBuild fits = Built(176);
    ASSERT_TRUE(fits.Inject(PCR(12345)));
    EXPECT_EQ(fits.PayloadStart(), 12u);
    for (unsigned i = 0; i < 176; ++i) ASSERT_EQ(fits.data[12 + i], i);
    PCR pcr{};
    fits.get_PCR(pcr);
    EXPECT_EQ(pcr.count(), 12345);

    // One payload byte more leaves seven free. The refusal must come before anything is moved,
    // hence the comparison of the whole packet.
    util::TPBuild full = Built(177);
    const util::TPBuild before = full;
    EXPECT_FALSE(full.Inject(PCR(1)));
    EXPECT_EQ(0, std::memcmp(full.data, before.data, 188));

    // A flags-only adaptation field takes the PCR after its flags.
    util::TPBuild flagged = Built(0);
    // The flag goes in before the payload, which then starts at byte 6. After 176 bytes six are
    // free, just enough for the clock, as length and flags exist already.
    flagged.set_discont();
    for (unsigned i = 0; i < 176; ++i) flagged.Put(static_cast<unsigned char>(i));
    ASSERT_TRUE(flagged.Inject(PCR(7)));
    EXPECT_EQ(Range(flagged, 3, 6), tstest::Bytes("30 07 90"));
    EXPECT_EQ(flagged.data[12], 0);
    EXPECT_EQ(flagged.data[187], 175);

    util::TPBuild longer = Built(0);
    longer.set_PCR(PCR(1));
    EXPECT_FALSE(longer.Inject(PCR(2)));  // only a flags-only field can take one

    util::TPBuild room = Built(3);
    // Insert opens a gap in front of the payload and counts it at once; its bytes are then written
    // by Set, which takes the value first and the index from the payload start second.
    ASSERT_TRUE(room.Insert(2));
    room.Set(0xA0, 0);
    room.Set(0xA1, 1);
    EXPECT_EQ(Range(room, 4, 9), tstest::Bytes("A0 A1 00 01 02"));
    EXPECT_EQ(room.count(), 5u);
    // With five bytes counted, 179 are free, so 180 is one too many and the count must not change.
    EXPECT_FALSE(room.Insert(180));
    EXPECT_EQ(room.count(), 5u);
}

TEST(TPBuild, ABogusAdaptationLengthNeverWritesPastThePacket) {
    // Length 250 points the payload start past byte 187; ASan watches.
    struct Guarded {
        util::TPBuild tp;
        // A write running from `tp` into this array stays within one object, which ASan does not
        // report; the comparison at the end of this block catches it.
        unsigned char canary[64];
    } g;
    std::memset(g.canary, 0x5C, sizeof g.canary);
    g.tp = Built(0);
    g.tp.data[3] = 0x30;
    g.tp.data[4] = 250;
    // The payload start would be 5 + 250 = 255. Free room has to come out as zero, not as a
    // negative number wrapped to a huge unsigned one.
    EXPECT_EQ(g.tp.FreeRoom(), 0u);
    EXPECT_FALSE(g.tp.Put(1));
    const unsigned char src[8] = {};
    const unsigned char* at = src;
    unsigned size = 8;
    g.tp.Put(at, size);
    EXPECT_EQ(size, 8u);
    g.tp.Set(1, 200);
    // Inserting nothing needs no room, so it succeeds even here, while a real insertion such as
    // Inject is refused.
    EXPECT_TRUE(g.tp.Insert(0));
    EXPECT_FALSE(g.tp.Inject(PCR(1)));
    g.tp.Close();
    EXPECT_EQ(Bytes(g.canary, g.canary + 64), Bytes(64, 0x5C));

    // Payload put before an adaptation field was added cannot be moved
    // beyond the end either.
    util::TPBuild late = Built(184);
    // The new field puts the payload start at byte 6, from where 184 bytes would run to 190.
    // Insert and Close must therefore not shift the payload by its full count.
    late.set_discont();
    EXPECT_EQ(late.FreeRoom(), 0u);
    EXPECT_TRUE(late.Insert(0));
    late.Close();
}

struct Header {
    const char* what;
    const char* bytes;
    bool ok;
    unsigned payload;  // offset, when ok
};

TEST(TPHead, VerdictsOnGoodAndBadHeaders) {
    // The payload offset is 5 plus the length, so 183 is the largest length that stays within 188,
    // and adaptation only accepts no other. A null packet is accepted with offset 188 before its
    // control bits matter. EF in the last row sets every flag but the PCR's.
    const Header cases[] = {
        {"payload only", "47 5B 58 11", true, 4},
        {"sync 0x46", "46 5B 58 11", false, 0},
        {"null packet, even when it claims an adaptation field", "47 1F FF 30 05", true, 188},
        {"adaptation_field_control 0", "47 01 00 00", false, 0},
        {"adaptation only, length 182", "47 01 00 20 B6 00", false, 0},
        {"adaptation only, length 183", "47 01 00 20 B7 00", true, 188},
        {"adaptation only, length 184", "47 01 00 20 B8 00", false, 0},
        {"adaptation and payload, length 0", "47 01 00 30 00", true, 5},
        {"adaptation and payload, length 183", "47 01 00 30 B7 00", true, 188},
        {"adaptation and payload, length 184", "47 01 00 30 B8 00", false, 0},
        {"adaptation and payload, length 255", "47 01 00 30 FF 00", false, 0},
        {"PCR, length 7", "47 01 00 30 07 10 00 00 00 00 7E 00", true, 12},
        {"PCR, length 5", "47 01 00 30 05 10", false, 0},
        {"PCR, length 6", "47 01 00 30 06 10", true, 11},
        {"PCR, adaptation only", "47 01 00 20 B7 10 00 00 00 00 FE 01", true, 188},
        {"flags without PCR, length 1", "47 01 00 30 01 EF", true, 6},
    };
    for (const Header& h : cases) {
        const util::TP tp = Packet(h.bytes);
        util::TPHead head;
        EXPECT_EQ(head.parse(tp.data), h.ok) << h.what;
        // A refused header promises nothing about its offset, so the 0 in those rows is not
        // compared.
        if (h.ok) {
            EXPECT_EQ(head.payload_offset, h.payload) << h.what;
        }
    }
}

TEST(TPHead, FieldsOfOnePacket) {
    // FB sets the three leading flags and gives 1B as the top five PID bits; with 58 that makes
    // 0x1B58. F3 is scrambling 3, control 3 and counter 3.
    util::TP tp = Packet("47 FB 58 F3 07 FF");
    tp.set_PCR(PCR(M - 2));
    util::TPHead head;
    head.pcr = PCR(99);
    ASSERT_TRUE(head.parse(tp.data));
    EXPECT_TRUE(head.transport_error_indicator);
    EXPECT_TRUE(head.payload_unit_start_indicator);
    EXPECT_TRUE(head.transport_priority);
    EXPECT_EQ(head.PID, 0x1B58);
    EXPECT_EQ(head.transport_scrambling_control, 3);
    EXPECT_EQ(head.adaptation_field_control, 3);
    EXPECT_EQ(head.continuity_counter, 3);
    EXPECT_EQ(head.adaptation_field_length, 7);
    EXPECT_TRUE(head.discontinuity_indicator);
    EXPECT_TRUE(head.random_access_indicator);
    EXPECT_TRUE(head.elementary_stream_priority_indicator);
    EXPECT_TRUE(head.PCR_flag);
    EXPECT_TRUE(head.OPCR_flag);
    EXPECT_TRUE(head.splicing_point_flag);
    EXPECT_TRUE(head.transport_private_data_flag);
    EXPECT_TRUE(head.adaptation_field_extension_flag);
    EXPECT_EQ(head.pcr.count(), M - 2);

    // Parsing again starts from zero: nothing of the last packet stays.
    ASSERT_TRUE(head.parse(Packet("47 00 21 12").data));
    EXPECT_FALSE(head.PCR_flag);
    EXPECT_FALSE(head.discontinuity_indicator);
    EXPECT_EQ(head.pcr.count(), 0);
    EXPECT_EQ(head.PID, 0x21);
    EXPECT_EQ(head.continuity_counter, 2);
}

// tshark reading a raw stream file from standard input gives, per packet:
// PID, counter, adaptation_field_control, length, discontinuity, PCR_flag,
// PCR, stuffing bytes.
std::vector<std::vector<std::string>> Tshark(const Bytes& stream) {
    // Columns come in the order of the -e options, so callers index them by position: a new field
    // belongs at the end. Indexes 8 to 10 are the unit start, error and scrambling fields.
    qvtest::RunOptions options;
    options.input.assign(stream.begin(), stream.end());
    const qvtest::RunResult r = qvtest::Run(
        {"tshark", "-X", "read_format:MPEG2 transport stream", "-r", "-", "-T", "fields", "-E", "separator=,", "-E", "occurrence=f", "-e", "mp2t.pid", "-e",
         "mp2t.cc", "-e", "mp2t.afc", "-e", "mp2t.af.length", "-e", "mp2t.af.di", "-e", "mp2t.af.pcr_flag", "-e",
         "mp2t.af.pcr", "-e", "mp2t.af.stuffing_bytes", "-e", "mp2t.pusi", "-e", "mp2t.tei", "-e", "mp2t.tsc"},
        options);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : tstest::Lines(r.out)) {
        std::vector<std::string> fields;
        size_t start = 0;
        // Splitting by hand keeps empty fields, the last one included: "a,,b" gives three entries.
        // An empty column means tshark found no such field, and dropping it would shift the
        // others.
        for (;;) {
            const size_t comma = line.find(',', start);
            fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        rows.push_back(fields);
    }
    return rows;
}

uint64_t Num(const std::string& s) {
    // Base 0 lets the prefix decide, so 0x100 and 256 both parse. An absent field reads as 0,
    // which is why the tests compare with "" where absence matters.
    return s.empty() ? 0 : std::stoull(s, nullptr, 0);
}

TEST(TPBuild, TsharkReadsTheBuiltPackets) {
    struct Expect {
        unsigned afc;
        int afLength;  // -1: none
        bool discont;
        int64_t pcr;   // -1: none
        size_t stuffing;
    };
    Bytes stream;
    std::vector<Expect> expected;
    const auto add = [&](const util::TP& tp, Expect e) {
        stream.insert(stream.end(), tp.data, tp.data + 188);
        expected.push_back(e);
    };
    // Packet i carries counter i, which the loop over the rows relies on. Going beyond 16 packets
    // would break both that check and the four-bit counter.
    unsigned char cc = 0;
    for (unsigned payload : {184u, 183u, 182u, 181u, 100u, 1u}) {
        util::TPBuild tp = Built(payload, cc++);
        tp.Close();
        const int length = payload == 184 ? -1 : static_cast<int>(183 - payload);
        // Stuffing is the field length less its flags byte: 100 payload bytes give length 83 and
        // 82 of stuffing. From 182 payload bytes on there is none, and the condition keeps the
        // unsigned subtraction from wrapping.
        add(tp, {payload == 184 ? 1u : 3u, length, false, -1, payload < 182 ? 182 - payload : 0});
    }
    {
        util::TPBuild tp = Built(50, cc++);
        // At 25 hours the base is 8 100 000 000, above 2^32 but below the wrap, so the 33rd bit is
        // put to the test.
        ASSERT_TRUE(tp.Inject(PCR(std::chrono::hours(25))));
        tp.Close();
        add(tp, {3, 183 - 50, false, PCR(std::chrono::hours(25)).count(), 183 - 50 - 7});
    }
    {
        util::TPBuild tp = Built(0, cc++);
        tp.set_discont();
        for (unsigned i = 0; i < 10; ++i) tp.Put(static_cast<unsigned char>(i));
        tp.Close();
        add(tp, {3, 183 - 10, true, -1, 183 - 10 - 1});
    }
    {
        util::TPBuild tp = Built(0, cc++);
        tp.set_no_data();
        add(tp, {2, 183, false, -1, 182});
    }

    const auto rows = Tshark(stream);
    // Fatal on purpose of indexing: the loop reads `expected` by row number, so a missing or extra
    // row must stop the test here.
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& f = rows[i];
        const Expect& e = expected[i];
        SCOPED_TRACE("packet " + std::to_string(i));
        ASSERT_GE(f.size(), 8u);
        EXPECT_EQ(Num(f[0]), 0x100u);
        EXPECT_EQ(Num(f[1]), i);
        EXPECT_EQ(Num(f[2]), e.afc);
        if (e.afLength >= 0) {
            EXPECT_EQ(Num(f[3]), static_cast<uint64_t>(e.afLength));
        } else {
            EXPECT_EQ(f[3], "");
        }
        // A field of length 0 has no flags byte, so there is no indicator to compare.
        if (e.afLength > 0) {
            EXPECT_EQ(Num(f[4]), e.discont ? 1u : 0u);
        }
        if (e.pcr >= 0) {
            EXPECT_EQ(Num(f[6]), static_cast<uint64_t>(e.pcr));
        } else {
            EXPECT_EQ(f[6], "");
        }
        // The stuffing arrives as hex text, two digits a byte, so one stuffing byte reads "ff".
        EXPECT_EQ(f[7].size(), 2 * e.stuffing);
        EXPECT_EQ(f[7], std::string(2 * e.stuffing, 'f'));
    }
}

TEST(TPHead, FieldsAgreeWithTsharkOnRandomHeaders) {
    // Every run draws new headers; the seed is in the failure trace, and putting it here repeats
    // that run.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    Bytes stream;
    std::vector<util::TPHead> heads;
    for (int i = 0; i < 200; ++i) {
        util::TP tp;
        for (auto& b : tp.data) b = static_cast<unsigned char>(rng());
        tp.data[0] = 0x47;
        // PIDs above the table range, so that tshark reads no table into
        // them, and each used once: tshark refuses a stream in which one PID
        // carries PCRs that run backwards.
        const unsigned pid = 0x20 + 41u * static_cast<unsigned>(i) % 0x1FC0;
        tp.data[1] = static_cast<unsigned char>((tp.data[1] & 0xE0) | pid >> 8);
        tp.data[2] = static_cast<unsigned char>(pid);
        // Control 0 is left out because the parser refuses it, and every packet here must parse.
        const unsigned afc = 1 + rng() % 3;
        tp.data[3] = static_cast<unsigned char>((tp.data[3] & 0xCF) | afc << 4);
        if (afc != 1) {
            tp.data[4] = afc == 2 ? 183 : static_cast<unsigned char>(rng() % 184);
            // The flags tshark reads without more structure: discontinuity,
            // random access, priority and PCR, the PCR only with room for it.
            unsigned char flags = static_cast<unsigned char>(rng() & 0xF0);
            // Below length 7 the flags and the six clock bytes do not fit, so the PCR bit is
            // dropped.
            if (tp.data[4] < 7) flags &= 0xE0;
            // When the length is 0 this byte is the first of the payload, where any value will do.
            tp.data[5] = flags;
        }
        util::TPHead head;
        ASSERT_TRUE(head.parse(tp.data)) << "packet " << i;
        heads.push_back(head);
        stream.insert(stream.end(), tp.data, tp.data + 188);
    }
    const auto rows = Tshark(stream);
    ASSERT_EQ(rows.size(), heads.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& f = rows[i];
        const util::TPHead& h = heads[i];
        SCOPED_TRACE("packet " + std::to_string(i));
        ASSERT_GE(f.size(), 11u);
        EXPECT_EQ(Num(f[0]), h.PID);
        EXPECT_EQ(Num(f[1]), h.continuity_counter);
        EXPECT_EQ(Num(f[2]), h.adaptation_field_control);
        EXPECT_EQ(Num(f[8]), h.payload_unit_start_indicator ? 1u : 0u);
        EXPECT_EQ(Num(f[9]), h.transport_error_indicator ? 1u : 0u);
        EXPECT_EQ(Num(f[10]), h.transport_scrambling_control);
        // Without an adaptation field the remaining columns have nothing to compare.
        if (h.adaptation_field_control == 1) {
            EXPECT_EQ(h.payload_offset, 4u);
            continue;
        }
        EXPECT_EQ(Num(f[3]), h.adaptation_field_length);
        EXPECT_EQ(h.payload_offset, 5u + h.adaptation_field_length);
        if (h.adaptation_field_length > 0) {
            EXPECT_EQ(Num(f[4]), h.discontinuity_indicator ? 1u : 0u);
            EXPECT_EQ(Num(f[5]), h.PCR_flag ? 1u : 0u);
        }
        // The clock bytes are random, so the extension may exceed 299; both readers must still
        // give base x 300 + extension, not a wrapped value.
        if (h.PCR_flag) {
            EXPECT_EQ(Num(f[6]), static_cast<uint64_t>(h.pcr.count()));
        }
    }
}

TEST(TPClock, WrapArithmetic) {
    struct Case {
        int64_t a, b, expected;
    };
    // Only `a` is used in this table. An expected value of -1 means that just the range 0 to M - 1
    // is checked, as for the smallest int64_t.
    const Case norm[] = {{M, 0, 0}, {-1, 0, M - 1}, {0, 0, 0}, {2 * M + 5, 0, 5}, {-M - 1, 0, M - 1},
                         {std::numeric_limits<int64_t>::min(), 0, -1}};
    for (const Case& c : norm) {
        const int64_t got = util::pcr_norm(PCR(c.a)).count();
        if (c.expected >= 0) {
            EXPECT_EQ(got, c.expected) << "pcr_norm(" << c.a << ")";
        }
        EXPECT_GE(got, 0);
        EXPECT_LT(got, M);
    }
    // The difference runs from `a` to `b` the shorter way round and lies from -M/2 up to M/2 - 1,
    // so the exact half is negative in both directions.
    const Case pcr[] = {
        {M - 1, 0, 1},           // across the wrap, forwards
        {0, M - 1, -1},          // and backwards
        {0, M / 2 - 1, M / 2 - 1},
        {0, M / 2, -M / 2},      // half way round counts as behind
        {M / 2, 0, -M / 2},
        {5, 5, 0},
    };
    for (const Case& c : pcr) EXPECT_EQ(util::pcr_diff(PCR(c.a), PCR(c.b)).count(), c.expected) << c.a << " -> " << c.b;
    // The same rule with a wrap of 2^33 and a half of 2^32: from 0x100000001 to 0 is 0xFFFFFFFF
    // forwards, one less than half, and so positive.
    const Case ts[] = {
        {0x1FFFFFFFF, 0, 1},
        {0, 0x1FFFFFFFF, -1},
        {0, 0xFFFFFFFF, 0xFFFFFFFF},
        {0, 0x100000000, -0x100000000},
        {0x100000000, 0, -0x100000000},
        {0x100000001, 0, 0xFFFFFFFF},
    };
    for (const Case& c : ts) EXPECT_EQ(util::ts_diff(PTS(c.a), PTS(c.b)).count(), c.expected) << c.a << " -> " << c.b;
    // Extreme inputs must not overflow (UBSan watches).
    util::pcr_diff(PCR(std::numeric_limits<int64_t>::min()), PCR(std::numeric_limits<int64_t>::max()));
    util::ts_diff(PTS(std::numeric_limits<int64_t>::max()), PTS(std::numeric_limits<int64_t>::min()));
}

}  // namespace
