// The zone-alert section: exact bytes, an independent Python parser, and the
// checking reader on good and damaged sections.
#include "util/Crc32.h"
#include "util/Panic.h"
#include "util/SectionBuilder.h"
#include "util/SectionReader.h"

#include "peer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>
#include <string>
#include <vector>

namespace {

using Zone = util::SectionBuilder::Zone;
using Bytes = std::vector<unsigned char>;

Bytes Built(const util::SectionBuilder& b) {
    return Bytes(b.section().begin(), b.section().end());
}

// Writes what the reader reports in one line: "H<version>/<region>", then
// " <zone>=<state>" per entry, then " E" at the end of the loop.
class Recorder : public util::SectionReader::iListener {
public:
    void OnHeader(uint8_t version, uint16_t region) override {
        text += "H" + std::to_string(version) + "/" + std::to_string(region);
    }
    void OnZone(uint16_t zone, uint8_t state) override {
        text += " " + std::to_string(zone) + "=" + std::to_string(state);
    }
    void OnZonesEnd() override { text += " E"; }
    std::string text;
};

// Parses bytes; returns the events and the fault text ("" when it passed).
std::pair<std::string, std::string> Read(const Bytes& bytes) {
    util::SectionReader reader;
    reader.Load(bytes.data(), bytes.size());
    Recorder recorder;
    try {
        reader.Parse(recorder);
    } catch (const util::Panic& e) {
        return {recorder.text, e.what()};
    }
    return {recorder.text, ""};
}

// Recomputes the CRC of a hand-made section in place.
void Seal(Bytes& s) {
    const uint32_t crc = util::crc32(s.data(), s.size() - 4);
    for (int i = 0; i < 4; ++i) s[s.size() - 4 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
}

struct Example {
    const char* what;
    uint16_t region;
    std::vector<Zone> zones;
    int builds;  // the last build's version counter
    const char* hex;
};

TEST(SectionBuilder, KnownSectionsByteForByte) {
    const Example examples[] = {
        {"region 0, no zone", 0, {}, 1, "93 F0 0D 00 00 C3 00 00 F0 00 F0 00 86 B4 E4 6E"},
        {"region 1, zone 5 on", 1, {{5, 1}}, 1, "93 F0 12 00 01 C3 00 00 F0 00 F0 05 00 05 FF F0 00 A2 22 44 1F"},
        {"region 7, zones 3 off and 12 on, version 2", 7, {{3, 0}, {12, 1}}, 2,
         "93 F0 17 00 07 C5 00 00 F0 00 F0 0A 00 03 FE F0 00 00 0C FF F0 00 01 BB 5A 93"},
        {"region 7, zones 3 off and 12 on, version 1", 7, {{3, 0}, {12, 1}}, 1,
         "93 F0 17 00 07 C3 00 00 F0 00 F0 0A 00 03 FE F0 00 00 0C FF F0 00 71 51 FD 5D"},
        {"region 7, zone 5 on", 7, {{5, 1}}, 1, "93 F0 12 00 07 C3 00 00 F0 00 F0 05 00 05 FF F0 00 D8 79 8B 6F"},
        {"region 7, zone 5 off, version 2", 7, {{5, 0}}, 2,
         "93 F0 12 00 07 C5 00 00 F0 00 F0 05 00 05 FE F0 00 C9 97 6D FC"},
        // Only the low bit of a state byte is carried.
        {"region 1, zone 5 state byte 3", 1, {{5, 3}}, 1,
         "93 F0 12 00 01 C3 00 00 F0 00 F0 05 00 05 FF F0 00 A2 22 44 1F"},
    };
    for (const Example& e : examples) {
        util::SectionBuilder builder;
        for (int i = 0; i < e.builds; ++i) builder.Build(e.region, e.zones);
        EXPECT_EQ(tstest::Hex(Built(builder)), tstest::Hex(tstest::Bytes(e.hex))) << e.what;
        EXPECT_EQ(builder.section().GetPos(), builder.section().Bytes()) << e.what;
    }
}

TEST(SectionBuilder, EveryBuildRaisesTheVersion) {
    util::SectionBuilder builder;
    EXPECT_EQ(builder.version(), 0);
    const std::vector<Zone> zones{{1, 1}};
    for (int i = 1; i <= 300; ++i) {
        builder.Build(9, zones);  // the same content every time
        ASSERT_EQ(builder.version(), i % 256);
        ASSERT_EQ((builder.section()[5] >> 1) & 0x1F, i % 32) << "build " << i;
        ASSERT_EQ(builder.section()[5] & 0xC1, 0xC1);
    }
}

TEST(SectionBuilder, RefusesMoreZonesThanTheLengthsHold) {
    util::SectionBuilder builder;
    builder.Build(3, std::vector<Zone>{{1, 0}});
    const Bytes before = Built(builder);
    // section_length is 12 bits and counts 13 + 5 x zones bytes: 816 zones
    // make 4093, 817 would make 4098 > 4095.
    const std::vector<Zone> tooMany(817, Zone{1, 1});
    EXPECT_THROW(builder.Build(3, tooMany), util::Panic);
    EXPECT_EQ(Built(builder), before);
    EXPECT_EQ(builder.version(), 1);

    const std::vector<Zone> most(816, Zone{1, 1});
    builder.Build(3, most);
    EXPECT_EQ(builder.section().Bytes(), 16u + 5 * 816);
    EXPECT_EQ(Read(Built(builder)).second, "");
}

// A second reading of the layout, by Python bit arithmetic and crcmod.
const char* kPythonSectionParser = R"(
import sys, json, crcmod
crc = crcmod.mkCrcFun(0x104C11DB7, initCrc=0xFFFFFFFF, rev=False, xorOut=0)
for line in sys.stdin.read().split():
    b = bytes.fromhex(line)
    v, n, p = int.from_bytes(b, 'big'), 8 * len(b), [0]
    def get(k):
        p[0] += k
        return (v >> (n - p[0])) & ((1 << k) - 1)
    fixed = [get(8) == 0x93, get(1) == 1, get(1) == 1, get(2) == 3]
    section_length = get(12)
    region = get(16)
    fixed += [get(2) == 3]
    version = get(5)
    fixed += [get(1) == 1, get(8) == 0, get(8) == 0, get(4) == 15, get(12) == 0, get(4) == 15]
    loop = get(12)
    zones = []
    for i in range(loop // 5):
        zone = get(16)
        fixed += [get(7) == 127]
        state = get(1)
        fixed += [get(4) == 15, get(12) == 0]
        zones.append([zone, state])
    field = get(32)
    print(json.dumps(dict(size=len(b), section_length=section_length, region=region,
        version=version, loop=loop, zones=zones, fixed=all(fixed), ends=p[0] == n,
        crc_field=field, crc_expected=crc(b[:-4]), crc_all=crc(b))))
)";

TEST(SectionBuilder, PythonParserAgreesOnRandomSections) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);

    struct Input {
        uint16_t region;
        std::vector<Zone> zones;
        uint8_t version;
        Bytes bytes;
    };
    std::vector<Input> inputs;
    util::SectionBuilder builder;
    for (int i = 0; i < 40; ++i) {
        Input in;
        in.region = i == 0 ? 0 : i == 1 ? 65535 : static_cast<uint16_t>(rng());
        // 256 zones is the most the tools can list: every zone number once.
        const size_t count = i == 2 ? 256 : rng() % 34;
        for (size_t z = 0; z < count; ++z)
            in.zones.push_back({static_cast<uint8_t>(i == 2 ? z : rng()), static_cast<uint8_t>(rng())});
        // Several builds per input so that versions cover the wrap.
        const int builds = 1 + static_cast<int>(rng() % 16);
        for (int k = 0; k < builds; ++k) builder.Build(in.region, in.zones);
        in.version = builder.version();
        in.bytes = Built(builder);
        inputs.push_back(in);
    }

    std::string text;
    for (const Input& in : inputs) text += tstest::Hex(in.bytes) + "\n";
    const auto lines = tstest::Lines(tstest::RunPython(kPythonSectionParser, text));
    ASSERT_EQ(lines.size(), inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        const Input& in = inputs[i];
        const auto j = nlohmann::json::parse(lines[i]);
        const size_t z = in.zones.size();
        SCOPED_TRACE("section " + std::to_string(i) + ", " + std::to_string(z) + " zones");
        EXPECT_EQ(j["size"], 16 + 5 * z);
        EXPECT_EQ(j["section_length"], 13 + 5 * z);
        EXPECT_EQ(j["loop"], 5 * z);
        EXPECT_EQ(j["region"], in.region);
        EXPECT_EQ(j["version"], in.version % 32);
        EXPECT_TRUE(j["fixed"]);
        EXPECT_TRUE(j["ends"]);
        EXPECT_EQ(j["crc_field"], j["crc_expected"]);
        EXPECT_EQ(j["crc_all"], 0);
        ASSERT_EQ(j["zones"].size(), z);
        for (size_t k = 0; k < z; ++k) {
            EXPECT_EQ(j["zones"][k][0], in.zones[k].zone);
            EXPECT_EQ(j["zones"][k][1], in.zones[k].state & 1);
        }

        // Our own reader sees the same.
        std::string expected = "H" + std::to_string(in.version % 32) + "/" + std::to_string(in.region);
        for (const Zone& zone : in.zones)
            expected += " " + std::to_string(zone.zone) + "=" + std::to_string(zone.state & 1);
        EXPECT_EQ(Read(in.bytes), std::make_pair(expected + " E", std::string()));
    }
}

// A section with three zones, and what a damaged copy makes the reader say.
Bytes Sample() {
    util::SectionBuilder builder;
    builder.Build(7, std::vector<Zone>{{3, 0}, {12, 1}, {40, 1}});
    return Built(builder);
}

TEST(SectionReader, ReportsTheFirstFaultAndHowFarItGot) {
    const std::string all = "H1/7 3=0 12=1 40=1 E";
    struct Damage {
        const char* what;
        void (*apply)(Bytes&);
        std::string events;
        std::string fault;
    };
    const Damage cases[] = {
        {"intact", [](Bytes&) {}, all, ""},
        {"table_id 0x94", [](Bytes& s) { s[0] = 0x94; }, "", "Scan check"},
        {"section_syntax_indicator 0", [](Bytes& s) { s[1] &= 0x7F; }, "", "Scan check"},
        {"current_next_indicator 0", [](Bytes& s) { s[5] &= 0xFE; }, "", "Scan check"},
        {"section_number 1", [](Bytes& s) { s[6] = 1; }, "", "Scan check"},
        {"a CRC byte changed", [](Bytes& s) { s.back() ^= 0x01; }, all, "section CRC32"},
        {"a zone state flipped", [](Bytes& s) { s[14] ^= 0x01; }, "H1/7 3=1 12=1 40=1 E", "section CRC32"},
        {"section_length one too many", [](Bytes& s) { s[2] += 1; }, all, "section length"},
        {"section_length one too few", [](Bytes& s) { s[2] -= 1; }, all, "section length"},
        // The second zone's seven reserved bits: the first zone has been reported.
        {"reserved bits of zone 2", [](Bytes& s) { s[19] &= 0x7F; }, "H1/7 3=0", "Scan check"},
        // Lengths at their 12-bit maximum must stay inside what was loaded.
        {"section_length 0xFFF", [](Bytes& s) { s[1] |= 0x0F; s[2] = 0xFF; }, all, "section length"},
        {"zone_loop_length 0xFFF", [](Bytes& s) { s[10] |= 0x0F; s[11] = 0xFF; }, "H1/7 3=0 12=1 40=1", "Scan check"},
        {"section_descriptors_length 0xFFF", [](Bytes& s) { s[8] |= 0x0F; s[9] = 0xFF; }, "", "Scan check"},
        // The skip stops at the end of the data, which ends the loop.
        {"zone_descriptors_length 0xFFF", [](Bytes& s) { s[15] |= 0x0F; s[16] = 0xFF; }, "H1/7 3=0 E", "section length"},
        {"nothing loaded", [](Bytes& s) { s.clear(); }, "", "Scan check"},
        {"cut after the zone loop", [](Bytes& s) { s.resize(s.size() - 4); }, all, "section length"},
    };
    for (const Damage& d : cases) {
        Bytes s = Sample();
        d.apply(s);
        EXPECT_EQ(Read(s), std::make_pair(d.events, d.fault)) << d.what;
    }
}

TEST(SectionReader, ACrcOfUnreceivedBytesNeverPasses) {
    // Twelve bytes of header with no zone: section_length 13 puts the end
    // (and a zero CRC field) beyond what arrived. Were the CRC taken over 16
    // bytes it would read four that were never received.
    Bytes s = tstest::Bytes("93 F0 0D 00 00 C3 00 00 F0 00 F0 00");
    EXPECT_EQ(Read(s), std::make_pair(std::string("H1/0 E"), std::string("section length")));
}

TEST(SectionReader, SkipsDescriptorLoopsAndIgnoresTrailingBytes) {
    // Two bytes of section descriptors and one of zone descriptors, then
    // packet stuffing after the CRC.
    Bytes s = tstest::Bytes("93 F0 15 00 2A C9 00 00 F0 02 AA BB F0 06 00 09 FF F0 01 CC 00 00 00 00");
    Seal(s);
    s.insert(s.end(), 20, 0xFF);
    EXPECT_EQ(Read(s), std::make_pair(std::string("H4/42 9=1 E"), std::string()));
}

TEST(SectionReader, KeepsTheRegionAndVersionOfTheLastSectionThatGotThatFar) {
    util::SectionReader reader;
    Recorder recorder;
    Bytes good = Sample();
    reader.Load(good.data(), good.size());
    reader.Parse(recorder);
    EXPECT_EQ(reader.region(), 7);
    EXPECT_EQ(reader.version(), 1);

    Bytes bad = good;
    bad[0] = 0x94;
    reader.Load(bad.data(), bad.size());
    EXPECT_THROW(reader.Parse(recorder), util::Panic);
    EXPECT_EQ(reader.region(), 7);
}

}  // namespace
