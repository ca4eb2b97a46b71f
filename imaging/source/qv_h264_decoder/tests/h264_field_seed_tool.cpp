// Test-side tool for the decoder fuzz seeds of field pictures: a CAVLC stream of half-height
// pictures (two a frame) relabelled as field pairs, written as one seed of the decoder fuzz
// target: the pick byte, then each field's packet behind its 2-byte big-endian length.
//   h264_field_seed_tool <in.264> <out seed> <pick byte> [bff]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "h264_header_rewriter.h"
#include "qv_test_system/codec_fixture.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <in.264> <out seed> <pick byte> [bff]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path in = argv[1];
    std::ifstream file(in, std::ios::binary);
    const std::vector<uint8_t> stream((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::vector<size_t> sizes = qvts::FfmpegPacketSizes(in);
    const bool bottomFirst = argc > 4 && std::string(argv[4]) == "bff";
    const h264test::RewrittenStream r = h264test::RelabelAsFieldPairs(in, stream, sizes, bottomFirst);
    if (!r.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], r.error.c_str());
        return 1;
    }
    std::vector<uint8_t> seed{uint8_t(std::strtoul(argv[3], nullptr, 0))};
    size_t offset = 0;
    for (size_t n : r.packetSizes) {
        if (n > 0xFFFF) {
            std::fprintf(stderr, "%s: a packet of %zu bytes\n", argv[1], n);
            return 1;
        }
        seed.push_back(uint8_t(n >> 8));
        seed.push_back(uint8_t(n));
        seed.insert(seed.end(), r.stream.begin() + std::ptrdiff_t(offset), r.stream.begin() + std::ptrdiff_t(offset + n));
        offset += n;
    }
    std::ofstream(argv[2], std::ios::binary).write(reinterpret_cast<const char*>(seed.data()), std::streamsize(seed.size()));
    return 0;
}
