// Fuzz target: every deblocking entry point against the per-line model on records drawn from the
// input: the entry point and depth from its first bytes, strengths, thresholds and samples from
// the rest, the shapes and table thresholds of the standard from a generator seeded by it. A
// difference aborts. With edge 0 strengths zero the entry point also runs on a plane that starts
// right after an inaccessible page. The MBAFF entry points run a second time at twice the pitch,
// as the halves of a frame macroblock's mixed left edge take them.
#include "qv_h264_deblocking_model.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

using namespace h264_deblocking_model;

namespace {

// Two pages: the first inaccessible, the plane at the start of the second.
void* GuardedPage() {
    static void* page = [] {
        const size_t size = size_t(sysconf(_SC_PAGESIZE));
        char* map = static_cast<char*>(mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (map == MAP_FAILED || mprotect(map, size, PROT_NONE) != 0)
            std::abort();
        return map + size;
    }();
    return page;
}

template <class T>
void Run(const Entry<T>& e, Case& c, bool ownShapes, const uint8_t* data, size_t size) {
    // The input's own bytes move the samples; with ownShapes they also replace the generator's
    // strengths and thresholds, so that shapes and values no table holds are tried too.
    const int maxValue = (1 << c.depth) - 1, scale = 1 << (c.depth - 8);
    size_t at = 0;
    if (ownShapes) {
        for (int i = 0; i < 16 && at < size; ++i, ++at)
            c.strengths[i] = uint8_t(data[at] % 5);
        for (int i = 0; i < 2 && at + 1 < size; ++i, at += 2) {
            c.alpha[i] = data[at] * scale;
            c.beta[i] = (data[at + 1] % 20) * scale;
        }
        for (int i = 0; i < 16 && at < size; ++i, ++at)
            c.clip[i] = (data[at] % 26) * scale;
    }
    for (size_t i = 0; i < c.plane.size() && at < size; ++i, ++at)
        c.plane[i] = Clip3(0, maxValue, c.plane[i] + int(int8_t(data[at])) * scale / 8);
    Plane<T> got(c.plane), want(c.plane);
    QV_DEBLOCKING_FILTER_PARAMETERS_H264<T> r = MakeRecord<T>(c, got.origin());
    e.fn(r);
    ModelEntry(e.kind, c, want);
    const int diff = got.FirstDifference(want);
    if (diff >= 0) {
        std::fprintf(stderr, "kind %d depth %d differs at sample %d: %s\n", int(e.kind), c.depth, diff, Describe(c).c_str());
        std::abort();
    }
    if ((c.strengths[0] | c.strengths[1] | c.strengths[2] | c.strengths[3]) == 0) {
        T* plane = static_cast<T*>(GuardedPage());
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                plane[y * 16 + x] = T(c.plane[size_t((kTop + y) * kWidth + kLeft + x)]);
        QV_DEBLOCKING_FILTER_PARAMETERS_H264<T> g = MakeRecord<T>(c, plane);
        g.planePitch = 16;
        e.fn(g);  // a read before the plane faults
    }
}

// At twice the pitch an MBAFF entry point filters every other row and touches no other: the
// model runs on those rows gathered into a plane of their own.
template <class T>
void RunDoubledPitch(const Entry<T>& e, const Case& c) {
    const Geometry g = GeometryOf(e.kind);
    if (!g.mbaff)
        return;
    Plane<T> got(c.plane);
    QV_DEBLOCKING_FILTER_PARAMETERS_H264<T> r = MakeRecord<T>(c, got.origin());
    r.planePitch = 2 * kWidth;
    e.fn(r);
    Case gathered = c;
    for (int i = 0; i < g.lines; ++i)
        for (int x = 0; x < kWidth; ++x)
            gathered.plane[size_t((kTop + i) * kWidth + x)] = c.plane[size_t((kTop + 2 * i) * kWidth + x)];
    Plane<T> want(gathered.plane);
    ModelEntry(e.kind, gathered, want);
    for (int y = 0; y < kHeight; ++y) {
        const bool filtered = y >= kTop && (y - kTop) % 2 == 0 && (y - kTop) / 2 < g.lines;
        for (int x = 0; x < kWidth; ++x) {
            const int expected = filtered ? int(want.s[(kTop + (y - kTop) / 2) * kWidth + x]) : c.plane[size_t(y * kWidth + x)];
            if (int(got.s[y * kWidth + x]) != expected) {
                std::fprintf(stderr, "kind %d depth %d at twice the pitch differs at row %d column %d: %s\n", int(e.kind),
                             c.depth, y, x, Describe(c).c_str());
                std::abort();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 10)
        return 0;
    const bool wide = data[0] & 0x80;
    const bool ownShapes = data[0] & 0x40;
    const size_t which = size_t(data[0] & 0x3F) % 9;
    const int depth = wide ? 8 + data[1] % 7 : 8;
    uint64_t seed = 0;
    std::memcpy(&seed, data + 2, 8);
    std::mt19937_64 rng(seed);
    if (wide) {
        Case c = RandomCase(rng, kEntries16[which].kind, depth);
        Run(kEntries16[which], c, ownShapes, data + 10, size - 10);
        RunDoubledPitch(kEntries16[which], c);
    } else {
        Case c = RandomCase(rng, kEntries8[which].kind, depth);
        Run(kEntries8[which], c, ownShapes, data + 10, size - 10);
        RunDoubledPitch(kEntries8[which], c);
    }
    return 0;
}
