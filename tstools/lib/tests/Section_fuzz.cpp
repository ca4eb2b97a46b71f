// Fuzz target: any bytes through the section reader, and any region and zone
// list through the builder and back.
#include "util/Crc32.h"
#include "util/Panic.h"
#include "util/SectionBuilder.h"
#include "util/SectionReader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A trap stops the process in every build, also where NDEBUG would remove an assert, and the
// fuzzer records it as a crash.
void Require(bool condition) {
    if (!condition) __builtin_trap();
}

// Checks the order of events as they arrive: one header, then the zones, then one end. The version
// must fit its 5 bits and a state its single bit.
class Recorder : public util::SectionReader::iListener {
public:
    void OnHeader(uint8_t version, uint16_t region) override {
        Require(!header && version < 32);
        header = true;
        this->region = region;
    }
    void OnZone(uint16_t zone, uint8_t state) override {
        Require(header && !ended && state <= 1);
        // The zone number is cut to 8 bits to fit Zone, so 300 would be kept as 44; `wide`
        // remembers that this happened.
        zones.push_back({static_cast<uint8_t>(zone), state});
        wide = wide || zone > 255;
    }
    void OnZonesEnd() override {
        Require(header && !ended);
        ended = true;
    }
    bool header = false;
    bool ended = false;
    bool wide = false;
    uint16_t region = 0;
    std::vector<util::SectionBuilder::Zone> zones;
};

void ReadAnything(const std::uint8_t* data, std::size_t size) {
    // A heap block of exactly the input's size lets AddressSanitizer catch a read even one byte
    // past the end.
    auto copy = std::make_unique<unsigned char[]>(size ? size : 1);
    if (size) std::memcpy(copy.get(), data, size);
    util::SectionReader reader;
    reader.Load(copy.get(), size);
    Recorder recorder;
    try {
        reader.Parse(recorder);
    } catch (const util::Panic& e) {
        // Only these three refusals are expected; an exception of another type is not caught and
        // ends the run.
        const std::string what = e.what();
        Require(what == "Scan check" || what == "section length" || what == "section CRC32");
        return;
    }
    // A section that passes lies wholly inside what was loaded and seals
    // with its CRC.
    Require(recorder.ended && size >= 16);
    // The low four bits of byte 1 and all of byte 2 form the length, which counts from byte 3: F0
    // 0D gives 13, so 16 bytes in all.
    const std::size_t length = 3 + ((std::size_t{copy[1]} & 0x0F) << 8 | copy[2]);
    // The length is compared first so that crc32 stays inside the copy. Taken over a section with
    // its own CRC included, the result is 0.
    Require(length <= size && util::crc32(copy.get(), length) == 0);
}

void BuildAndReadBack(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return;
    const uint16_t region = static_cast<uint16_t>(data[0] << 8 | data[1]);
    std::vector<util::SectionBuilder::Zone> zones;
    for (std::size_t i = 2; i + 1 < size && zones.size() < util::SectionBuilder::kMaxZones; i += 2)
        zones.push_back({data[i], data[i + 1]});
    util::SectionBuilder builder;
    builder.Build(region, zones);
    const auto& section = builder.section();
    Require(section.size() == 16 + 5 * zones.size());

    util::SectionReader reader;
    reader.Load(section.data(), section.size());
    Recorder recorder;
    reader.Parse(recorder);  // a built section always passes
    Require(recorder.region == region && recorder.zones.size() == zones.size() && !recorder.wide);
    for (std::size_t i = 0; i < zones.size(); ++i)
        Require(recorder.zones[i].zone == zones[i].zone && recorder.zones[i].state == (zones[i].state & 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadAnything(data, size);
    BuildAndReadBack(data, size);
    return 0;
}
