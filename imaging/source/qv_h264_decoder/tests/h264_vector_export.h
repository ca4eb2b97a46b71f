// Test-only: per-block motion vectors of our decode against libavcodec's export of its own
// (export_side_data mvs, in process, one thread). libavcodec exports one vector a partition,
// and for 8x8 partitions that of their top-left 4x4 block.
#pragma once

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "h264_intra_support.h"

namespace h264test {

using namespace QuovantSoftware;

// One partition's list 0 vector in quarter samples, by its rectangle in the picture.
struct BlockVector {
    int left, top, width, height, x, y;
    auto Key() const { return std::tie(left, top, width, height, x, y); }
    bool operator<(const BlockVector& o) const { return Key() < o.Key(); }
    bool operator==(const BlockVector& o) const { return Key() == o.Key(); }
};
using Vectors = std::vector<BlockVector>;  // sorted, one picture's

void PrintTo(const BlockVector& v, std::ostream* os);

// The vectors of a decoded frame's macroblocks, as libavcodec lays its export out.
Vectors FrameVectors(const CH264Frame& f);

// Every quadrant's top-left block of every inter macroblock: one entry per list the macroblock
// predicts from anywhere (libavcodec exports a list for every partition once one uses it; the
// others read (0, 0)), list 1 marked by a negative width, so both lists sort into one set.
Vectors FrameQuadrantVectors(const CH264Frame& f);

// Takes each due frame's vectors on the main thread instead of converting it.
class VectorsCore : public CH264FusionCore {
public:
    explicit VectorsCore(uint32_t workers, Vectors (*extract)(const CH264Frame&) = FrameVectors)
        : CH264FusionCore(workers), m_extract(extract) {}
    std::vector<Vectors> pictures;
    Vectors (*m_extract)(const CH264Frame&);

protected:
    class Unit : public DueFrameUnit {
    public:
        Unit(std::mutex& guard, size_t t, VectorsCore& core) : DueFrameUnit(guard, t), m_core(core) {}

    protected:
        void Take(const CH264Frame& frame) override { m_core.pictures.push_back(m_core.m_extract(frame)); }

    private:
        VectorsCore& m_core;
    };

    eQvStatus BuildUnits(size_t t, std::list<std::unique_ptr<CH264ProcessingUnitBase>>& units) override {
        if (t == MAIN_THREAD)
            units.push_back(std::make_unique<Unit>(m_guard, t, *this));
        return CH264FusionCore::BuildUnits(t, units);
    }
};

// libavcodec's exported list 0 vectors of every picture, in output order; empty on failure.
// With quadrants, both lists' vectors at each 8x8 quadrant a partition covers, as
// FrameQuadrantVectors lays them out.
std::vector<Vectors> PeerVectors(const std::vector<uint8_t>& stream, const std::vector<size_t>& packets,
                                 bool quadrants = false);

// The largest vertical vector component, in quarter samples of the macroblock's own rows (field
// rows for the field macroblocks of MBAFF frames), that libavcodec exports for a picture's
// frame macroblocks and for its field macroblocks, as its macroblock-type debug table tells
// them apart.
struct VerticalReach {
    char type = '?';  // the picture's: 'I', 'P' or 'B'
    int frameMbs = 0;
    int fieldMbs = 0;
};
// Every picture's in output order; the reason in *error when a picture's table is missing.
std::vector<VerticalReach> PeerVerticalReach(const std::vector<uint8_t>& stream, const std::vector<size_t>& packets,
                                             std::string* error);

// Each picture's vectors of ours equal libavcodec's export.
void ExpectSameVectors(const std::vector<Vectors>& ours, const std::vector<Vectors>& peer);

}  // namespace h264test
