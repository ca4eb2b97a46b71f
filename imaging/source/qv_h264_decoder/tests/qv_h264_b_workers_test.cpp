// B pictures at every worker count: rows of B pictures wait for both lists' reference rows,
// so the pictures must not depend on the workers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "h264_intra_support.h"
#include "qv_h264_decoder/core/CH264DecRecProcessingUnit.h"
#include "qv_test_system/codec_fixture.h"

namespace {

bool HavePeers() { return qvts::HaveProgram("x264") && qvts::HaveProgram("ffmpeg"); }

struct Case {
    const char* name;
    int width;
    int height;
    int frames;
    const char* options;
};

// The case's stream as x264 makes it with these options, and ffmpeg's pictures of it.
void MakeStream(const qvts::TempDir& dir, const Case& c, const std::string& options, qvts::CodecFixture& fx,
                std::vector<h264test::Picture>& peer) {
    qvts::FixtureSource src;
    src.width = c.width;
    src.height = c.height;
    src.frames = c.frames;
    fx = qvts::MakeX264Fixture(dir, c.name, src, options);
    ASSERT_TRUE(fx.ok()) << fx.error;
    peer = h264test::FfmpegRawFrames(dir, fx.file, "yuv420p", size_t(c.width) * c.height * 3 / 2);
    ASSERT_EQ(peer.size(), size_t(c.frames));
}

// The stream decoded through core, and its pictures against ffmpeg's.
void ExpectFfmpegsPictures(h264test::CopyingCore& core, const qvts::CodecFixture& fx,
                           const std::vector<h264test::Picture>& peer, uint32_t workers) {
    EXPECT_EQ(h264test::DecodePackets(core, fx.stream, fx.packetSizes, workers), QV_STATUS_OK);
    ASSERT_EQ(core.pictures.size(), peer.size());
    for (size_t i = 0; i < peer.size(); ++i)
        EXPECT_TRUE(core.pictures[i] == peer[i]) << "frame " << i;
}

// x264's B pyramid over four references, which every case here starts from.
constexpr const char* kPyramid = "--bframes 3 --b-pyramid normal --ref 4 ";

// A processor whose rows construct slowly: every sample-writing row sleeps first, so that the
// rows of later pictures find their references' rows missing long after they could be parsed.
// It counts the rows parsed while a row of the same slice still waited to be constructed.
class SlowConstruction final : public QuovantSoftware::IH264Processor {
public:
    SlowConstruction(QuovantSoftware::IH264Processor* inner, std::atomic<int>& ahead) : m_inner(inner), m_ahead(ahead) {}
    eQvStatus Initialize() override { return m_inner->Initialize(); }
    void SetDecodingContext(const H264_DECODING_CONTEXT& ctx) override { m_inner->SetDecodingContext(ctx); }
    const H264_DECODING_CONTEXT& GetDecodingContext() const override { return m_inner->GetDecodingContext(); }
    void SetReconstructingContext(const H264_RECONSTRUCTING_CONTEXT& ctx) override {
        m_inner->SetReconstructingContext(ctx);
    }
    const H264_RECONSTRUCTING_CONTEXT& GetReconstructingContext() const override {
        return m_inner->GetReconstructingContext();
    }
    void SkipRestOfSlicePSlice() override { m_inner->SkipRestOfSlicePSlice(); }
    void SkipRestOfSliceBSlice() override { m_inner->SkipRestOfSliceBSlice(); }
    void DecompressIMacroBlocksRow() override { Slow(), m_inner->DecompressIMacroBlocksRow(); }
    void DecompressPMacroBlocksRow() override { Slow(), m_inner->DecompressPMacroBlocksRow(); }
    void DecompressBMacroBlocksRow() override { Slow(), m_inner->DecompressBMacroBlocksRow(); }
    void DecompressIMacroBlocksRowCABAC() override { Slow(), m_inner->DecompressIMacroBlocksRowCABAC(); }
    void DecompressPMacroBlocksRowCABAC() override { Slow(), m_inner->DecompressPMacroBlocksRowCABAC(); }
    void DecompressBMacroBlocksRowCABAC() override { Slow(), m_inner->DecompressBMacroBlocksRowCABAC(); }
    size_t RowStoreBytes(uint32_t mbWidth) const override { return m_inner->RowStoreBytes(mbWidth); }
    void ParseInterMacroBlocksRow(bool bSlice, void* store) override {
        if (m_inner->GetDecodingContext().mbAddr > m_inner->GetReconstructingContext().mbAddr)
            ++m_ahead;
        m_inner->ParseInterMacroBlocksRow(bSlice, store);
    }
    void ConstructInterMacroBlocksRow(bool bSlice, const void* store) override {
        Slow();
        m_inner->ConstructInterMacroBlocksRow(bSlice, store);
    }

private:
    static void Slow() { std::this_thread::sleep_for(std::chrono::microseconds(300)); }
    std::unique_ptr<QuovantSoftware::IH264Processor> m_inner;
    std::atomic<int>& m_ahead;
};

// With noStores, the unit finds no store to parse rows into, as when memory is short.
class SlowDecRecUnit final : public CH264DecRecProcessingUnit {
public:
    SlowDecRecUnit(std::mutex& guard, size_t t, uint32_t ahead, std::atomic<int>& parsedAhead, bool noStores)
        : CH264DecRecProcessingUnit(guard, t, ahead), m_parsedAhead(parsedAhead), m_noStores(noStores) {
        m_none.SetLimit(0);
    }
    void ShareRowStores(H264RowStores& stores) override {
        CH264DecRecProcessingUnit::ShareRowStores(m_noStores ? m_none : stores);
    }

protected:
    QuovantSoftware::IH264Processor* CreateProcessor(uint32_t index) override {
        QuovantSoftware::IH264Processor* inner = CH264DecRecProcessingUnit::CreateProcessor(index);
        return inner ? new SlowConstruction(inner, m_parsedAhead) : nullptr;
    }

private:
    std::atomic<int>& m_parsedAhead;
    const bool m_noStores;
    H264RowStores m_none;
};

// The real core and units, their processors slow to construct.
class SlowConstructionCore : public h264test::CopyingCore {
public:
    explicit SlowConstructionCore(uint32_t workers, bool noStores = false)
        : CopyingCore(workers), m_noStores(noStores) {}
    std::atomic<int> parsedAhead{0};

protected:
    eQvStatus BuildUnits(size_t t, std::list<std::unique_ptr<CH264ProcessingUnitBase>>& units) override {
        if (const eQvStatus r = CopyingCore::BuildUnits(t, units); r != QV_STATUS_OK)
            return r;
        // As the core's own lists: with helpers the first decoding unit keeps close to
        // deblocking, the last runs free.
        bool first = true;
        for (auto& u : units)
            if (typeid(*u) == typeid(CH264DecRecProcessingUnit)) {
                const uint32_t ahead = first && m_numThreads > 1 ? 8 : 0x10000;
                u = std::make_unique<SlowDecRecUnit>(m_guard, t, ahead, parsedAhead, m_noStores);
                first = false;
            }
        return QV_STATUS_OK;
    }

private:
    const bool m_noStores;
};

}  // namespace

// P and B rows parsed while their references are still being constructed, B rows over list 1's
// parsed records, and frame and MBAFF pictures: the pictures are ffmpeg's at every worker
// count up to 16, and the helpers did parse ahead.
TEST(H264BWorkers, RowsParsedAheadOfSlowReferencesGiveFfmpegsPictures) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    const Case cases[] = {
        {"cavlc_slices_cif", 352, 288, 10, "--no-cabac --slices 3 --direct temporal --partitions all"},
        {"cabac_filtered_cif", 352, 288, 10, "--direct spatial --weightb --partitions all --slice-max-mbs 120"},
        {"mbaff_cabac_cif", 352, 288, 10, "--tff --direct auto --weightb --partitions all"},
    };
    qvts::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvts::CodecFixture fx;
        std::vector<h264test::Picture> peer;
        ASSERT_NO_FATAL_FAILURE(MakeStream(dir, c, std::string(kPyramid) + c.options, fx, peer));
        for (uint32_t workers : {1u, 2u, 3u, 8u, 16u}) {
            SCOPED_TRACE("workers " + std::to_string(workers));
            SlowConstructionCore core(workers);
            ASSERT_NO_FATAL_FAILURE(ExpectFfmpegsPictures(core, fx, peer, workers));
            if (workers >= 3) {
                EXPECT_GT(core.parsedAhead.load(), 0) << "no row was parsed ahead of its construction";
            }
        }
    }
}

TEST(H264BWorkers, EveryWorkerCountGivesFfmpegsPictures) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    const Case cases[] = {
        {"slices_cif", 352, 288, 12, "--slices 4 --direct auto --partitions all"},
        {"temporal_qcif", 176, 144, 16, "--direct temporal --weightb --slice-max-mbs 30"},
        {"spatial_filtered_qcif", 176, 144, 16, "--direct spatial --no-weightb --partitions all --subme 9"},
        {"cabac_slices_cif", 352, 288, 12, "--slices 4 --direct auto --partitions all"},
        {"cabac_temporal_filtered_qcif", 176, 144, 16, "--direct temporal --weightb --slice-max-mbs 30"},
        // The High processors, with the 8x8 transform in B macroblocks.
        {"high_cabac_filtered_qcif", 176, 144, 16, "--direct auto --weightb --partitions all --slice-max-mbs 30"},
        {"high_cavlc_cqm_qcif", 176, 144, 16, "--no-cabac --direct temporal --cqm jvt --partitions all"},
    };
    qvts::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool high = std::string(c.name).rfind("high", 0) == 0;
        const bool cabac = std::string(c.name).rfind("cabac", 0) == 0;
        const std::string options = std::string(high || cabac ? "" : "--no-cabac ") +
                                    (high ? "" : "--no-8x8dct --profile main ") +
                                    kPyramid +
                                    (std::string(c.name).find("filtered") == std::string::npos ? "--no-deblock " : "") +
                                    c.options;
        qvts::CodecFixture fx;
        std::vector<h264test::Picture> peer;
        ASSERT_NO_FATAL_FAILURE(MakeStream(dir, c, options, fx, peer));
        for (uint32_t workers : {1u, 2u, 3u, 8u}) {
            for (int run = 0; run < (workers == 8 ? 5 : workers > 1 ? 2 : 1); ++run) {
                SCOPED_TRACE("workers " + std::to_string(workers) + ", run " + std::to_string(run));
                const h264test::Decoded ours = h264test::DecodeAll(fx.stream, fx.packetSizes, workers);
                EXPECT_EQ(ours.firstError, QV_STATUS_OK);
                ASSERT_EQ(ours.pictures.size(), peer.size());
                for (size_t i = 0; i < peer.size(); ++i)
                    EXPECT_TRUE(ours.pictures[i] == peer[i]) << "frame " << i;
            }
        }
    }
}

namespace {

// The slice objects a core has made: free, or with a frame of the DPB or of the free list.
size_t SliceObjects(const CH264FusionCore& core) {
    size_t n = core.m_freeSlices.size();
    for (const auto* frames : {&core.m_dpb, &core.m_freeFrames})
        for (const auto& f : *frames)
            for (const CH264Picture* p :
                 std::initializer_list<const CH264Picture*>{f.get(), &f->m_fields[0], &f->m_fields[1]})
                n += p->m_slices.size() + p->m_usedSlices.size();
    return n;
}

}  // namespace

// A slice a macroblock row, P and B: the stores rows are parsed into follow the slices in flight,
// a few for each worker and none left held once the stream is drained, however many slice
// objects the pictures in flight made; and the pictures are ffmpeg's, rows parsed ahead or not.
TEST(H264BWorkers, ManySlicesAPictureHoldFewRowStores) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    const Case cases[] = {
        {"cavlc_row_slices_cif", 352, 288, 12, "--no-cabac --slice-max-mbs 22 --direct temporal --partitions all"},
        {"cabac_row_slices_cif", 352, 288, 12, "--slice-max-mbs 22 --direct spatial --weightb --partitions all"},
    };
    qvts::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvts::CodecFixture fx;
        std::vector<h264test::Picture> peer;
        ASSERT_NO_FATAL_FAILURE(MakeStream(dir, c, std::string(kPyramid) + c.options, fx, peer));
        for (uint32_t workers : {8u, 16u}) {
            for (bool slow : {false, true}) {
                SCOPED_TRACE("workers " + std::to_string(workers) + (slow ? ", slow construction" : ""));
                std::unique_ptr<h264test::CopyingCore> core =
                    slow ? std::make_unique<SlowConstructionCore>(workers) : std::make_unique<h264test::CopyingCore>(workers);
                ASSERT_NO_FATAL_FAILURE(ExpectFfmpegsPictures(*core, fx, peer, workers));
                const H264_PIPELINE_COUNTERS counters = core->GetPipelineCounters();
                const size_t slices = SliceObjects(*core);
                // 18 slices a picture, several pictures in flight: far more slice objects than
                // two stores a worker.
                EXPECT_GT(slices, size_t(2) * workers);
                EXPECT_GT(counters.maxRowStoresHeld, 0u) << "no row was parsed into a store";
                EXPECT_LE(counters.maxRowStoresHeld, 2 * workers);
                EXPECT_LE(counters.rowStores, 2 * workers);
                EXPECT_EQ(counters.rowStoresHeld, 0u) << "stores still held after the drain";
                // A store holds three rows at most, of 22 macroblocks here, each of less than 4 KB.
                EXPECT_LE(counters.rowStoreBytes, uint64_t(counters.rowStores) * 3 * 22 * 4096);
            }
        }
    }
}

// No store to be had for any slice, as when memory is short: every row decodes in one pass and
// the pictures are still ffmpeg's.
TEST(H264BWorkers, RowsWithoutAStoreDecodeInOnePass) {
    if (!HavePeers())
        GTEST_SKIP() << "x264 and ffmpeg are needed";
    const Case c = {"no_stores_cif", 352, 288, 10, "--slices 3 --direct auto --partitions all"};
    qvts::TempDir dir;
    qvts::CodecFixture fx;
    std::vector<h264test::Picture> peer;
    ASSERT_NO_FATAL_FAILURE(MakeStream(dir, c, std::string(kPyramid) + c.options, fx, peer));
    for (uint32_t workers : {1u, 3u, 8u}) {
        SCOPED_TRACE("workers " + std::to_string(workers));
        SlowConstructionCore core(workers, true);
        ASSERT_NO_FATAL_FAILURE(ExpectFfmpegsPictures(core, fx, peer, workers));
        EXPECT_EQ(core.parsedAhead.load(), 0) << "a row was parsed ahead without a store";
    }
}
