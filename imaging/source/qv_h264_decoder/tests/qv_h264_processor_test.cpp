// Processor selection: which instance each index names, the index of each kind of picture,
// creation, caching and failures in the units, the forced-skip state, and the slice whose
// processor cannot be made.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "qv_h264_decoder/core/CH264DebProcessingUnit.h"
#include "qv_h264_decoder/core/CH264DecRecProcessingUnit.h"
#include "qv_h264_decoder/pictures/CH264Frame.h"
#include "qv_h264_decoder/core/CH264FusionCore.h"
#include "qv_h264_decoder/macroblock/TH264DeblockingProcessor.h"
#include "qv_h264_decoder/entropy/qv_h264_bit_stream_cabac.h"
#include "qv_h264_decoder/macroblock/qv_h264_processor_chain.h"

using namespace QuovantSoftware;

namespace {

// The chain's own enumerations, not the library-wide ones of the same names.
using QuovantSoftware::eChromaFormat;
using QuovantSoftware::eProfile;

// One row of the instance table: an index and the parameters its instance has, as the table of
// instances lists them.
template <uint32_t I, eProfile P, ePicStructure S, eChromaFormat C, eBinary B, class D, eEntropyCoding E>
struct Row {
    // The index packs the parameters as bit fields: 1 for field or 2 for MBAFF, 4 for CABAC, 8 for
    // High, 16 times chroma_format_idc, 64 for scaling matrices and 128 for 16-bit samples. Row
    // 238 is 128 + 64 + 32 + 8 + 4 + 2: High, 4:2:2, matrices, 16-bit, CABAC, MBAFF. A new row has
    // to follow this sum, or the factory and the index functions disagree.
    static constexpr uint32_t index = I;
    using decompressor = std::conditional_t<S == Frame, CH264Decompressor,
                                            std::conditional_t<S == Field, CH264DecompressorField, CH264DecompressorMBAFF>>;
    using mc = TH264MotionCompensation<S, C, D, TH264DecompressorTemplate<P, S, C, D, decompressor>>;
    using constructor =
        std::conditional_t<P == Main, CH264Constructor<Main, S, D, mc>, CH264ConstructorHigh<S, C, B, D, mc>>;
    using parser = std::conditional_t<E == CABAC, TH264ParserCABAC<P, S, C, D, constructor>,
                                      TH264ParserCAVLC<P, S, C, D, constructor>>;
    using type = std::conditional_t<S == MBAFF, TH264ProcessorMBAFF<P, D, parser>, TH264Processor<P, D, parser>>;
};

using D8 = data_types_8bit;
using D16 = data_types_16bit;

// Every decoding instance: Main 3 structures x 2 coders; High 3 x 2 x 2 chroma x 2 scaling x 2 depths.
using Instances = std::tuple<
    Row<16, Main, Frame, Chroma420, No, D8, CAVLC>, Row<17, Main, Field, Chroma420, No, D8, CAVLC>,
    Row<18, Main, MBAFF, Chroma420, No, D8, CAVLC>, Row<20, Main, Frame, Chroma420, No, D8, CABAC>,
    Row<21, Main, Field, Chroma420, No, D8, CABAC>, Row<22, Main, MBAFF, Chroma420, No, D8, CABAC>,
    Row<24, High, Frame, Chroma420, No, D8, CAVLC>, Row<25, High, Field, Chroma420, No, D8, CAVLC>,
    Row<26, High, MBAFF, Chroma420, No, D8, CAVLC>, Row<28, High, Frame, Chroma420, No, D8, CABAC>,
    Row<29, High, Field, Chroma420, No, D8, CABAC>, Row<30, High, MBAFF, Chroma420, No, D8, CABAC>,
    Row<40, High, Frame, Chroma422, No, D8, CAVLC>, Row<41, High, Field, Chroma422, No, D8, CAVLC>,
    Row<42, High, MBAFF, Chroma422, No, D8, CAVLC>, Row<44, High, Frame, Chroma422, No, D8, CABAC>,
    Row<45, High, Field, Chroma422, No, D8, CABAC>, Row<46, High, MBAFF, Chroma422, No, D8, CABAC>,
    Row<88, High, Frame, Chroma420, Yes, D8, CAVLC>, Row<89, High, Field, Chroma420, Yes, D8, CAVLC>,
    Row<90, High, MBAFF, Chroma420, Yes, D8, CAVLC>, Row<92, High, Frame, Chroma420, Yes, D8, CABAC>,
    Row<93, High, Field, Chroma420, Yes, D8, CABAC>, Row<94, High, MBAFF, Chroma420, Yes, D8, CABAC>,
    Row<104, High, Frame, Chroma422, Yes, D8, CAVLC>, Row<105, High, Field, Chroma422, Yes, D8, CAVLC>,
    Row<106, High, MBAFF, Chroma422, Yes, D8, CAVLC>, Row<108, High, Frame, Chroma422, Yes, D8, CABAC>,
    Row<109, High, Field, Chroma422, Yes, D8, CABAC>, Row<110, High, MBAFF, Chroma422, Yes, D8, CABAC>,
    Row<152, High, Frame, Chroma420, No, D16, CAVLC>, Row<153, High, Field, Chroma420, No, D16, CAVLC>,
    Row<154, High, MBAFF, Chroma420, No, D16, CAVLC>, Row<156, High, Frame, Chroma420, No, D16, CABAC>,
    Row<157, High, Field, Chroma420, No, D16, CABAC>, Row<158, High, MBAFF, Chroma420, No, D16, CABAC>,
    Row<168, High, Frame, Chroma422, No, D16, CAVLC>, Row<169, High, Field, Chroma422, No, D16, CAVLC>,
    Row<170, High, MBAFF, Chroma422, No, D16, CAVLC>, Row<172, High, Frame, Chroma422, No, D16, CABAC>,
    Row<173, High, Field, Chroma422, No, D16, CABAC>, Row<174, High, MBAFF, Chroma422, No, D16, CABAC>,
    Row<216, High, Frame, Chroma420, Yes, D16, CAVLC>, Row<217, High, Field, Chroma420, Yes, D16, CAVLC>,
    Row<218, High, MBAFF, Chroma420, Yes, D16, CAVLC>, Row<220, High, Frame, Chroma420, Yes, D16, CABAC>,
    Row<221, High, Field, Chroma420, Yes, D16, CABAC>, Row<222, High, MBAFF, Chroma420, Yes, D16, CABAC>,
    Row<232, High, Frame, Chroma422, Yes, D16, CAVLC>, Row<233, High, Field, Chroma422, Yes, D16, CAVLC>,
    Row<234, High, MBAFF, Chroma422, Yes, D16, CAVLC>, Row<236, High, Frame, Chroma422, Yes, D16, CABAC>,
    Row<237, High, Field, Chroma422, Yes, D16, CABAC>, Row<238, High, MBAFF, Chroma422, Yes, D16, CABAC>>;

// A row of the deblocking table. Its index has neither a coder nor a scaling bit, since the filter
// depends on neither: 1 for field or 2 for MBAFF, 4 for High, 8 times chroma_format_idc, 32 for
// 16-bit samples. High 4:2:2 16-bit field is 32 + 16 + 4 + 1 = 53.
template <uint32_t I, eProfile P, ePicStructure S, eChromaFormat C, class D>
struct DeblockingRow {
    static constexpr uint32_t index = I;
    // Picks the expected edge strengths. It is false for MBAFF as well as for field pictures,
    // because both take the field values.
    static constexpr bool frame = S == Frame;
    using type = std::conditional_t<
        S == MBAFF, TH264DeblockingProcessorMBAFF<TH264DeblockingTemplateMBAFF<P, MBAFF, C, D, CH264DeblockerMBAFF>>,
        TH264DeblockingProcessor<P, S, C, D>>;
};

using DeblockingInstances = std::tuple<
    DeblockingRow<8, Main, Frame, Chroma420, D8>, DeblockingRow<9, Main, Field, Chroma420, D8>,
    DeblockingRow<10, Main, MBAFF, Chroma420, D8>, DeblockingRow<12, High, Frame, Chroma420, D8>,
    DeblockingRow<13, High, Field, Chroma420, D8>, DeblockingRow<14, High, MBAFF, Chroma420, D8>,
    DeblockingRow<20, High, Frame, Chroma422, D8>, DeblockingRow<21, High, Field, Chroma422, D8>,
    DeblockingRow<22, High, MBAFF, Chroma422, D8>, DeblockingRow<44, High, Frame, Chroma420, D16>,
    DeblockingRow<45, High, Field, Chroma420, D16>, DeblockingRow<46, High, MBAFF, Chroma420, D16>,
    DeblockingRow<52, High, Frame, Chroma422, D16>, DeblockingRow<53, High, Field, Chroma422, D16>,
    DeblockingRow<54, High, MBAFF, Chroma422, D16>>;

}  // namespace

namespace {

// The run-time form of a row, so that one loop can walk instances of unrelated types. The pointer
// stays valid because type_info objects live until the program ends.
struct Expected {
    uint32_t index;
    const std::type_info* type;
};

// The argument only lets the compiler deduce the row pack; its value is not read. The pack expands
// inside the braces, so the vector keeps the order of the tuple.
template <class... R>
std::vector<Expected> ExpectedTypes(std::tuple<R...>) {
    return {Expected{R::index, &typeid(typename R::type)}...};
}

}  // namespace

// Checks the factory in both directions: each listed index gives exactly the type of its row, and
// the other values below 256 give null and say that they name nothing. The second half catches an
// instance added to the factory without a row here.
TEST(H264ProcessorInstances, EveryIndexNamesItsInstanceAndNoOtherIndexNamesOne) {
    bool listed[256] = {};
    const std::vector<Expected> rows = ExpectedTypes(Instances{});
    // Main has 3 structures x 2 coders = 6 rows and High has 3 x 2 x 2 x 2 x 2 = 48. A row dropped
    // from the tuple by mistake fails here first.
    ASSERT_EQ(rows.size(), 54u);
    for (const Expected& row : rows) {
        listed[row.index] = true;
        // Starts at the opposite of the expected answer, so the test passes only if the factory
        // writes the flag. The loop over the unlisted indices starts from true for the same
        // reason.
        bool named = false;
        std::unique_ptr<IH264Processor> p(qvCreateH264Processor(row.index, &named));
        ASSERT_TRUE(named) << row.index;
        // Has to stop the test on null: typeid of a dereferenced null pointer to a polymorphic
        // class throws std::bad_typeid.
        ASSERT_NE(p, nullptr) << row.index;
        EXPECT_TRUE(typeid(*p) == *row.type) << row.index << ": " << typeid(*p).name();
        EXPECT_EQ(p->Initialize(), QV_STATUS_OK) << row.index;
    }
    // 256 covers every value of the eight index bits, including combinations such as field with
    // MBAFF (structure bits 3) that no picture can have.
    for (uint32_t i = 0; i < 256; ++i) {
        if (listed[i])
            continue;
        bool named = true;
        EXPECT_EQ(qvCreateH264Processor(i, &named), nullptr) << i;
        EXPECT_FALSE(named) << i;
    }
}

// The same two-way check for the 15 deblocking instances, with a look into each one at the two
// filter constants that depend on the picture structure.
TEST(H264ProcessorInstances, DeblockingIndicesNameTheirInstancesWithTheirStrengths) {
    bool listed[64] = {};
    // The rows are empty types, so the tuple is default-constructed just to carry them, and
    // std::apply hands them over as a parameter pack.
    std::apply(
        [&](auto... rows) {
            // A fatal assertion returns from this lambda only, so after a bad row the fold
            // expression still checks the remaining ones.
            auto check = [&](auto row) {
                using R = decltype(row);
                // Marked before the first assertion, so a row that fails below is not reported a
                // second time by the loop over unlisted indices.
                listed[R::index] = true;
                bool named = false;
                std::unique_ptr<IH264DeblockingProcessor> p(qvCreateH264DeblockingProcessor(R::index, &named));
                ASSERT_TRUE(named) << R::index;
                ASSERT_NE(p, nullptr) << R::index;
                ASSERT_TRUE(typeid(*p) == typeid(typename R::type)) << R::index;
                // A dynamic_cast to a reference throws std::bad_cast on a mismatch; the typeid
                // assertion before it makes sure the type is the right one.
                const auto& d = dynamic_cast<const typename R::type&>(*p);
                // Four edge bytes of bS 4 in frames, 3 in fields and MBAFF frames.
                EXPECT_EQ(d.m_maxVerDiff, R::frame ? 4u : 2u) << R::index;
                EXPECT_EQ(d.m_outerEdgeIntraStrengths, R::frame ? 0x04040404u : 0x03030303u) << R::index;
            };
            (check(rows), ...);
        },
        DeblockingInstances{});
    // Six bits make up a deblocking index, hence 64 values, with 63 the one that has all of them
    // set.
    for (uint32_t i = 0; i < 64; ++i)
        if (!listed[i]) {
            bool named = true;
            EXPECT_EQ(qvCreateH264DeblockingProcessor(i, &named), nullptr) << i;
            EXPECT_FALSE(named) << i;
        }
}

namespace {

// A picture kind in the few properties that choose its processors. The defaults give an 8-bit
// 4:2:0 Main CAVLC frame, so a case names only what differs. Designated initialisers must follow
// the order of declaration, so moving a field breaks the cases that use it.
struct Stream {
    uint32_t profile = 77;
    // Holds chroma_format_idc: 0 is 4:0:0, 1 is 4:2:0, 2 is 4:2:2 and 3 is 4:4:4.
    uint32_t chroma = 1;
    // Bits per sample, not the minus8 form of the parameter set. It must be at least 8, because
    // Describe subtracts 8 and narrows the result to uint8_t.
    uint32_t lumaDepth = 8;
    uint32_t chromaDepth = 8;
    bool seqScaling = false;
    bool picScaling = false;
    bool transform8x8 = false;
    // Only a difference between the two offsets matters for the choice: a separate second offset
    // is a High tool, while 3 and 3 still select a Main processor.
    int8_t cbOffset = 0;
    int8_t crOffset = 0;
    bool cabac = false;
    // Field and MBAFF belong to the slice header, not to the parameter sets, so Describe leaves
    // them out and each user passes or stores them separately.
    bool field = false;
    bool mbaff = false;
};

// Clears both sets before filling them, so callers may hand over uninitialised ones, and whatever
// the Stream does not name stays zero.
void Describe(const Stream& s, H264_SEQ_PARAM_SET& sps, H264_PIC_PARAM_SET& pps) {
    sps = {};
    pps = {};
    sps.profile_idc = eH264Profile(s.profile);
    sps.chroma_format_idc = eH264ChromaFormatIdc(s.chroma);
    sps.bit_depth_luma_minus8 = uint8_t(s.lumaDepth - 8);
    sps.bit_depth_chroma_minus8 = uint8_t(s.chromaDepth - 8);
    sps.seq_scaling_matrix_present_flag = s.seqScaling;
    pps.pic_scaling_matrix_present_flag = s.picScaling;
    pps.transform_8x8_mode_flag = s.transform8x8;
    pps.chroma_qp_index_offset[0] = s.cbOffset;
    pps.chroma_qp_index_offset[1] = s.crOffset;
    pps.entropy_coding_mode_flag = s.cabac;
}

// A picture kind with the decoding and the deblocking index expected for it, in that order. The
// indices are the raw sums, whether or not an instance exists for them.
struct IndexCase {
    const char* what;
    Stream stream;
    uint32_t decoding;
    uint32_t deblocking;
};

}  // namespace

// Covers the computation alone, with no processor made. AVC-Intra 100 gives 128 + 64 + 32 + 8 =
// 232 for decoding and 32 + 16 + 4 = 52 for deblocking. Either depth above 8 selects 16-bit
// samples for both planes, and matrices in either parameter set count as scaling.
TEST(H264ProcessorIndex, PicturesSelectTheirProcessors) {
    // Combinations without an instance still have to give a distinct number rather than alias a
    // real one: High 4:4:4 is 48 + 8 = 56 and field with MBAFF is 16 + 3 = 19, neither of which is
    // in the instance table.
    const IndexCase cases[] = {
        {"baseline", {.profile = 66}, 16, 8},
        {"main field", {.profile = 77, .field = true}, 17, 9},
        {"extended MBAFF", {.profile = 88, .mbaff = true}, 18, 10},
        {"main CABAC", {.profile = 77, .cabac = true}, 20, 8},
        // Below the High profiles the chroma format and depths are never consulted.
        {"main, odd format fields", {.profile = 77, .chroma = 2, .lumaDepth = 10, .chromaDepth = 10, .seqScaling = true},
         16, 8},
        {"high 4:2:0 CAVLC", {.profile = 100}, 24, 12},
        {"high, picture matrices only", {.profile = 100, .picScaling = true}, 88, 12},
        {"high, sequence matrices", {.profile = 100, .seqScaling = true}, 88, 12},
        {"8-bit luma, 10-bit chroma", {.profile = 110, .chromaDepth = 10}, 152, 44},
        {"10-bit luma, 8-bit chroma", {.profile = 110, .lumaDepth = 10}, 152, 44},
        {"high 4:2:2 10-bit field CAVLC", {.profile = 122, .chroma = 2, .lumaDepth = 10, .chromaDepth = 10, .field = true},
         169, 53},
        {"high 4:2:2 10-bit field CABAC matrices",
         {.profile = 122, .chroma = 2, .lumaDepth = 10, .chromaDepth = 10, .seqScaling = true, .cabac = true,
          .field = true},
         237, 53},
        {"AVC-Intra 100", {.profile = 110, .chroma = 2, .lumaDepth = 10, .chromaDepth = 10, .seqScaling = true}, 232, 52},
        // A High tool in a Main stream takes the High processors.
        {"main with 8x8 transform", {.profile = 77, .transform8x8 = true}, 24, 12},
        {"main with picture matrices", {.profile = 77, .picScaling = true}, 88, 12},
        {"main with unequal chroma offsets", {.profile = 77, .cbOffset = 2, .crOffset = -2}, 24, 12},
        {"main with equal chroma offsets", {.profile = 77, .cbOffset = 3, .crOffset = 3}, 16, 8},
        // Combinations that name nothing.
        {"high 4:4:4", {.profile = 244, .chroma = 3}, 8 + 48, 4 + 24},
        {"high 4:0:0", {.profile = 100, .chroma = 0}, 8, 4},
        {"field and MBAFF", {.profile = 77, .field = true, .mbaff = true}, 19, 11},
        {"beyond the table",
         {.profile = 244, .chroma = 3, .lumaDepth = 14, .seqScaling = true, .cabac = true, .field = true, .mbaff = true},
         255, 63},
    };
    for (const IndexCase& c : cases) {
        // Left uninitialised on purpose of nothing more than brevity; Describe assigns both sets
        // completely before the index functions read them.
        H264_SEQ_PARAM_SET sps;
        H264_PIC_PARAM_SET pps;
        Describe(c.stream, sps, pps);
        EXPECT_EQ(H264DecodingProcessorIndex(sps, pps, c.stream.field, c.stream.mbaff), c.decoding) << c.what;
        EXPECT_EQ(H264DeblockingProcessorIndex(sps, pps, c.stream.field, c.stream.mbaff), c.deblocking) << c.what;
    }
}

namespace {

// A processor that only counts what is done to it.
struct CountingProcessor : IH264Processor {
    // The counters are static because the unit makes and destroys the processors itself; a test
    // can still read them after an instance is gone.
    static inline int created = 0;
    static inline int initialized = 0;
    static inline int destroyed = 0;
    // What the following Initialize calls return. It is static so that a test can set it before
    // the unit has created the processor that will return it.
    static inline eQvStatus initializeResult = QV_STATUS_OK;
    // Has to be called at the start of each test or block that counts, since the statics carry
    // over, including a failing initializeResult left by an earlier block.
    static void Reset() {
        created = initialized = destroyed = 0;
        initializeResult = QV_STATUS_OK;
    }

    CountingProcessor() { ++created; }
    ~CountingProcessor() override { ++destroyed; }
    // Counts the call before returning, so failed attempts are included in the number.
    eQvStatus Initialize() override {
        ++initialized;
        return initializeResult;
    }
    void SetDecodingContext(const H264_DECODING_CONTEXT& ctx) override { dec = ctx; }
    const H264_DECODING_CONTEXT& GetDecodingContext() const override { return dec; }
    void SetReconstructingContext(const H264_RECONSTRUCTING_CONTEXT& ctx) override { rec = ctx; }
    const H264_RECONSTRUCTING_CONTEXT& GetReconstructingContext() const override { return rec; }
    // The skip and row functions do nothing; they are here because the interface's functions must
    // be overridden before the class can be instantiated. The tests with this class never get as
    // far as decoding a row.
    void SkipRestOfSlicePSlice() override {}
    void SkipRestOfSliceBSlice() override {}
    void DecompressIMacroBlocksRow() override {}
    void DecompressPMacroBlocksRow() override {}
    void DecompressBMacroBlocksRow() override {}
    void DecompressIMacroBlocksRowCABAC() override {}
    void DecompressPMacroBlocksRowCABAC() override {}
    void DecompressBMacroBlocksRowCABAC() override {}
    H264_DECODING_CONTEXT dec{};
    H264_RECONSTRUCTING_CONTEXT rec{};
};

// The decoding unit with its creation replaced: counting processors, or none (allocation
// failure), as `allocate` says.
class SeamUnit : public CH264DecRecProcessingUnit {
public:
    explicit SeamUnit(std::mutex& guard) : CH264DecRecProcessingUnit(guard, 0) {}
    bool allocate = true;
    // The index of the latest creation request. A request served from the cache does not come
    // through CreateProcessor and leaves it alone.
    uint32_t lastIndex = 0;

protected:
    // The unit takes ownership of the raw pointer. Null stands for a failed allocation, which
    // SetProcessor reports as QV_ERROR_ALLOCATION. Any index yields a processor here, so whether
    // an index has an instance must be decided by the unit before this call.
    IH264Processor* CreateProcessor(uint32_t index) override {
        lastIndex = index;
        return allocate ? new CountingProcessor : nullptr;
    }
};

// Unlike SeamUnit, it makes the real processors while allocation is allowed, because its test
// checks the dynamic type of what was chosen.
class SeamDebUnit : public CH264DebProcessingUnit {
public:
    explicit SeamDebUnit(std::mutex& guard) : CH264DebProcessingUnit(guard, 0, 1) {}
    bool allocate = true;

protected:
    IH264DeblockingProcessor* CreateProcessor(uint32_t index) override {
        return allocate ? CH264DebProcessingUnit::CreateProcessor(index) : nullptr;
    }
};

// A picture of the given kind and one slice on it.
struct PictureAndSlice {
    // Writes into the picture's own parameter sets and header information, then ties the slice to
    // the picture: SetProcessor gets just the slice and has to reach the picture through it.
    explicit PictureAndSlice(const Stream& s) {
        Describe(s, pic.m_seqParamSet, pic.m_picParamSet);
        pic.m_slcHeaderInfo.field_pic_flag = s.field;
        pic.m_slcHeaderInfo.mbaff_pic_flag = s.mbaff;
        slice.SetOwningPicture(pic);
    }
    // Declared before the slice, so it is destroyed after it and the owning picture exists for as
    // long as the slice does.
    CH264Picture pic;
    CH264Slice slice;
};

}  // namespace

// Four requests for two picture kinds must cost two creations and two Initialize calls. The
// pointers are compared as well, because the counters alone would not show a wrong processor being
// made current.
TEST(H264ProcessorCache, ProcessorsAreMadeOnceAndKeptPerIndex) {
    CountingProcessor::Reset();
    std::mutex guard;
    SeamUnit unit(guard);
    PictureAndSlice cabac({.profile = 77, .cabac = true});
    PictureAndSlice cavlc({.profile = 77});
    // Belongs to the same picture as cavlc.slice, which shows that the cache goes by the picture's
    // index and not by the slice.
    CH264Slice second;
    second.SetOwningPicture(cavlc.pic);

    ASSERT_EQ(unit.SetProcessor(cabac.slice), QV_STATUS_OK);
    EXPECT_EQ(unit.lastIndex, uint32_t(MAIN_FRAME_CABAC));
    IH264Processor* const first = unit.CurrentProcessor();
    ASSERT_EQ(unit.SetProcessor(cavlc.slice), QV_STATUS_OK);
    EXPECT_EQ(unit.lastIndex, uint32_t(MAIN_FRAME));
    IH264Processor* const other = unit.CurrentProcessor();
    EXPECT_NE(first, other);
    // A second slice of the picture, and the CABAC picture again: the cached ones, no Initialize.
    ASSERT_EQ(unit.SetProcessor(second), QV_STATUS_OK);
    EXPECT_EQ(unit.CurrentProcessor(), other);
    ASSERT_EQ(unit.SetProcessor(cabac.slice), QV_STATUS_OK);
    EXPECT_EQ(unit.CurrentProcessor(), first);
    EXPECT_EQ(CountingProcessor::created, 2);
    EXPECT_EQ(CountingProcessor::initialized, 2);
    // Changing the current processor must not free the previous one: the unit still holds both,
    // and the switch back to CABAC relies on that.
    EXPECT_EQ(CountingProcessor::destroyed, 0);
}

// Walks through the ways in which SetProcessor can fail, in an order where each step starts from
// the state the one before left: no memory, a failed Initialize, a successful retry, and indices
// without an instance. The current processor must survive every failure.
TEST(H264ProcessorCache, FailuresLeaveTheSlotEmptyAndTheCurrentProcessor) {
    CountingProcessor::Reset();
    std::mutex guard;
    SeamUnit unit(guard);
    PictureAndSlice main({.profile = 77});
    PictureAndSlice high({.profile = 100});
    // Gives the unit a valid current processor first, so that the checks below can tell an
    // untouched pointer from a null one.
    ASSERT_EQ(unit.SetProcessor(main.slice), QV_STATUS_OK);
    IH264Processor* const current = unit.CurrentProcessor();

    unit.allocate = false;
    EXPECT_EQ(unit.SetProcessor(high.slice), QV_ERROR_ALLOCATION);
    EXPECT_EQ(unit.CurrentProcessor(), current);

    unit.allocate = true;
    CountingProcessor::initializeResult = QV_ERROR_ALLOCATION;
    // The unit reports its own QV_ERROR_FAILED here and not the QV_ERROR_ALLOCATION that
    // Initialize returned, so callers can tell a failed creation from a failed initialisation.
    EXPECT_EQ(unit.SetProcessor(high.slice), QV_ERROR_FAILED);
    EXPECT_EQ(unit.CurrentProcessor(), current);
    EXPECT_EQ(CountingProcessor::destroyed, 1);  // the one whose Initialize failed

    // The slot stayed empty: the next request makes and initialises a new processor.
    CountingProcessor::initializeResult = QV_STATUS_OK;
    ASSERT_EQ(unit.SetProcessor(high.slice), QV_STATUS_OK);
    EXPECT_NE(unit.CurrentProcessor(), current);
    // One for the Main picture, one whose Initialize failed and one from the retry. The refused
    // allocation made no object and so is not counted.
    EXPECT_EQ(CountingProcessor::created, 3);
    EXPECT_EQ(CountingProcessor::initialized, 3);

    // Index 56 lies inside the range of the table without naming an instance; the picture after it
    // sets all eight bits and gives 255. Both have to be refused in the same way.
    PictureAndSlice none({.profile = 244, .chroma = 3});
    EXPECT_EQ(unit.SetProcessor(none.slice), QV_ERROR_NOT_IMPLEMENTED);
    PictureAndSlice beyond({.profile = 244, .chroma = 3, .lumaDepth = 14, .seqScaling = true, .cabac = true,
                            .field = true, .mbaff = true});
    EXPECT_EQ(unit.SetProcessor(beyond.slice), QV_ERROR_NOT_IMPLEMENTED);
    // SeamUnit would make a processor for any index, so an unchanged count shows that the unit
    // refused both pictures without making one.
    EXPECT_EQ(CountingProcessor::created, 3);
}

// The two pictures have decoding indices 169 and 237 but the same deblocking index 53, so the
// second request has to return the very processor the first one made.
TEST(H264ProcessorCache, DeblockingProcessorsAreSharedAcrossCodersAndScaling) {
    std::mutex guard;
    SeamDebUnit unit(guard);
    ASSERT_EQ(unit.Initialize(), QV_STATUS_OK);
    PictureAndSlice cavlc({.profile = 122, .chroma = 2, .lumaDepth = 10, .chromaDepth = 10, .field = true});
    PictureAndSlice cabac(
        {.profile = 122, .chroma = 2, .lumaDepth = 10, .chromaDepth = 10, .seqScaling = true, .cabac = true, .field = true});
    ASSERT_EQ(unit.SetProcessor(cavlc.slice), QV_STATUS_OK);
    IH264DeblockingProcessor* const p = unit.CurrentProcessor();
    ASSERT_TRUE(typeid(*p) == typeid(TH264DeblockingProcessor<High, Field, Chroma422, data_types_16bit>));
    ASSERT_EQ(unit.SetProcessor(cabac.slice), QV_STATUS_OK);
    EXPECT_EQ(unit.CurrentProcessor(), p);

    PictureAndSlice main({.profile = 77});
    // The Main picture needs index 8, which is not cached yet, so this request does reach the
    // refused creation. The current processor stays as it was.
    unit.allocate = false;
    EXPECT_EQ(unit.SetProcessor(main.slice), QV_ERROR_ALLOCATION);
    EXPECT_EQ(unit.CurrentProcessor(), p);
    // Index 4 names no instance. Allocation is still refused at this point, yet the answer is
    // QV_ERROR_NOT_IMPLEMENTED: a missing instance must not be mistaken for a lack of memory.
    PictureAndSlice mono({.profile = 100, .chroma = 0});
    EXPECT_EQ(unit.SetProcessor(mono.slice), QV_ERROR_NOT_IMPLEMENTED);
}

// Looks at the state that processors set up for themselves: the coefficient buffer made by
// Initialize, then how a slice is forced to skip its remaining macroblocks, which is a skip run
// under CAVLC and a prepared arithmetic decoder under CABAC.
TEST(H264ProcessorBase, BufferAndForcedSkipState) {
    using Cavlc = H264DecodingProcessorOf<HIGH_FRAME_422_16BITS>::type;
    std::unique_ptr<IH264Processor> cavlcOwner(qvCreateH264Processor(HIGH_FRAME_422_16BITS, nullptr));
    // The interface does not show the coefficient buffer, so the test goes through the concrete
    // type.
    auto* cavlc = dynamic_cast<Cavlc*>(cavlcOwner.get());
    ASSERT_NE(cavlc, nullptr);
    ASSERT_EQ(cavlc->Initialize(), QV_STATUS_OK);
    // Valid only until the second Initialize, which replaces the buffer; it must not be
    // dereferenced after that.
    const int32_t* first = cavlc->m_pCoeffsBuffer.get();
    ASSERT_NE(first, nullptr);
    // The buffer has to begin on a 64-byte boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 64, 0u);
    // A second Initialize replaces the buffer.
    ASSERT_EQ(cavlc->Initialize(), QV_STATUS_OK);
    ASSERT_NE(cavlc->m_pCoeffsBuffer.get(), nullptr);

    H264_DECODING_CONTEXT ctx{};
    // mbLast is exclusive, as in OneSliceFrame, where 12 macroblocks give 12. From mbAddr 40 the
    // macroblocks 40 to 98 are left, 59 of them, and the run becomes 99 - 40 + 1 = 60. mbFirst
    // plays no part: counting from it would give 70.
    ctx.mbFirst = 30;
    ctx.mbLast = 99;
    ctx.mbAddr = 40;
    ctx.mbUnit = 1;
    cavlc->SetDecodingContext(ctx);
    cavlc->SkipRestOfSliceBSlice();
    // One past the macroblocks left from mbAddr, so the slice's last one is not parsed again.
    EXPECT_EQ(cavlc->GetDecodingContext().mb_skip_run, 60u);

    // Under CABAC every mb_skip_flag then decodes as 1 without consuming the stream; when
    // end_of_slice_flag comes out 1, the rows load the same state again and go on.
    std::unique_ptr<IH264Processor> cabac(qvCreateH264Processor(MAIN_FIELD_CABAC, nullptr));
    ASSERT_NE(cabac, nullptr);
    ASSERT_EQ(cabac->Initialize(), QV_STATUS_OK);
    // The guard behind the 64 bytes gives the reader's prefetch memory it may touch. The end
    // pointer passed below leaves the guard out.
    std::vector<uint8_t> data(64 + SOURCE_SAFE_GUARD, 0x00);
    H264_DECODING_CONTEXT cctx{};
    InitializeBitStream(cctx.bitStream, data.data(), data.data() + 64);
    // Needs the bit stream set up first, because the arithmetic decoder takes its starting value
    // from it.
    InitializeCABACDecoding(cctx.bitStream);
    // P and B slices have separate groups of three skip contexts, and each skip function is tested
    // against the group of its own slice type.
    for (uint32_t skipFirst : {uint32_t(P_MB_SKIP_FLAG_CTX), uint32_t(B_MB_SKIP_FLAG_CTX)}) {
        cabac->SetDecodingContext(cctx);
        skipFirst == P_MB_SKIP_FLAG_CTX ? cabac->SkipRestOfSlicePSlice() : cabac->SkipRestOfSliceBSlice();
        // A snapshot of the prepared state. The copy bs is worn down by decoding, while this one
        // is kept to load again and to compare the read position with.
        const H264_BIT_STREAM_CABAC armed = cabac->GetDecodingContext().bitStream;
        H264_BIT_STREAM_CABAC bs = armed;
        int rearmed = 0;
        // 1000 macroblocks take the state through many reloads: with one end every 63 macroblocks,
        // as the serial engine test below shows, there are 15 of them.
        for (int mb = 0; mb < 1000; ++mb) {
            // The remainder moves through all three context increments, since a real row picks one
            // of them from the neighbouring macroblocks.
            ASSERT_EQ(DecodeCABACBin(bs, skipFirst + uint32_t(mb % 3)), 1u) << skipFirst << " macroblock " << mb;
            if (DecodeCABACSymbolEnd(bs)) {
                bs = armed;
                ++rearmed;
            }
            // Neither the pointer nor the count of cached bits may move, otherwise the forced skip
            // would be eating into the slice data.
            ASSERT_EQ(bs.pbCur, armed.pbCur);
            ASSERT_EQ(bs.numBits, armed.numBits);
        }
        // Guards the loop against passing without the reload path ever having been taken.
        EXPECT_GT(rearmed, 0);
    }
}

namespace {

// The arithmetic decoder of the standard's clause 9.3.3.2 with its 9-bit registers, reading the
// data one bit at a time: what the forced-skip state must do in any conforming decoder.
struct SerialCabacEngine {
    // A reference, so the vector has to outlive the engine. Keeping it first lets the test write
    // SerialCabacEngine{data}.
    const std::vector<uint8_t>& data;
    size_t bitsRead = 0;
    // Between bins range stays within 256 to 510 and offset stays below it; Renormalize restores
    // the lower bound.
    uint32_t range = 0, offset = 0;
    // Probability state and most probable symbol of the three skip contexts, indexed by the
    // context increment alone.
    uint8_t state[3] = {}, mps[3] = {};

    // Takes the most significant bit of each byte first: bit 10 is byte 1 shifted right by 5.
    // Beyond the end of the data it gives zeros but still counts, so bitsRead shows each attempt
    // to read.
    uint32_t ReadBit() {
        const size_t at = bitsRead++;
        return at / 8 < data.size() ? (data[at / 8] >> (7 - at % 8)) & 1 : 0;
    }
    // Each doubling of range draws one bit into offset. With range already at 256 or more nothing
    // is read, and the forced-skip state depends on that.
    void Renormalize() {
        while (range < 256) {
            range <<= 1;
            offset = (offset << 1) | ReadBit();
        }
    }
    // DecodeDecision; the forced state only ever takes the MPS path, so an LPS is reported as
    // 2 and leaves the state alone.
    uint32_t Decision(uint32_t k) {
        // The table has a row for each pair of state and MPS and a column for bits 6 and 7 of
        // range. With range 510 the column is (510 >> 6) & 3 = 3.
        const uint32_t lps = rangeTabLPS[2 * state[k] + mps[k]][(range >> 6) & 3];
        range -= lps;
        if (offset >= range)
            return 2;
        // State 62 is the highest that adaptation reaches. State 63 is not advanced, which keeps
        // the forced contexts unchanged for as long as the cycle runs.
        if (state[k] < 62)
            ++state[k];
        Renormalize();
        return mps[k];
    }
    // Takes 2 off the range and signals the end once offset is no longer below it. In that case
    // nothing is renormalised, so the caller has to load a new state before it decodes further.
    uint32_t Terminate() {
        range -= 2;
        if (offset >= range)
            return 1;
        Renormalize();
        return 0;
    }
};

}  // namespace

// The forced-skip state against the serial engine, under the P and the B skip contexts: every
// mb_skip_flag is 1, the terminate bin fires first after the 63rd macroblock, and neither engine
// reads a bit of the data behind it.
TEST(H264ProcessorBase, ForcedSkipCycleEqualsTheSerialEngine) {
    std::unique_ptr<IH264Processor> cabac(qvCreateH264Processor(MAIN_FRAME_CABAC, nullptr));
    ASSERT_NE(cabac, nullptr);
    ASSERT_EQ(cabac->Initialize(), QV_STATUS_OK);
    // A fixed seed makes the bytes the same in every run, so a failure can be repeated.
    std::mt19937 rng(63);
    // Random data with a guard of ones: if an engine took in any of it, the bins would soon depend
    // on it and leave the expected pattern.
    std::vector<uint8_t> data(64 + SOURCE_SAFE_GUARD, 0xFF);
    for (size_t i = 0; i < 64; ++i)
        data[i] = uint8_t(rng());
    H264_DECODING_CONTEXT ctx{};
    InitializeBitStream(ctx.bitStream, data.data(), data.data() + 64);
    InitializeCABACDecoding(ctx.bitStream);
    for (uint32_t skipFirst : {uint32_t(P_MB_SKIP_FLAG_CTX), uint32_t(B_MB_SKIP_FLAG_CTX)}) {
        SCOPED_TRACE(skipFirst);
        cabac->SetDecodingContext(ctx);
        skipFirst == P_MB_SKIP_FLAG_CTX ? cabac->SkipRestOfSlicePSlice() : cabac->SkipRestOfSliceBSlice();
        const H264_BIT_STREAM_CABAC armed = cabac->GetDecodingContext().bitStream;
        // Arming the skip replaces the arithmetic state but must leave the read pointer where it
        // was.
        EXPECT_EQ(armed.pbCur, ctx.bitStream.pbCur);
        // The state in the standard's terms: range 510, offset 258, pStateIdx 63 with MPS 1.
        SerialCabacEngine serial{data};
        serial.range = 510;
        serial.offset = 258;
        for (uint32_t i = 0; i < 3; ++i) {
            // A context packs as 2 * pStateIdx + MPS, the same form as the row number in
            // rangeTabLPS: 2 * 63 + 1 = 127 = 0x7F.
            ASSERT_EQ(armed.context[skipFirst + i], 0x7F);
            serial.state[i] = 63;
            serial.mps[i] = 1;
        }
        H264_BIT_STREAM_CABAC bs = armed;
        std::vector<uint32_t> fired;
        for (uint32_t mb = 0; mb < 200; ++mb) {
            // Since 7 leaves remainder 1 when divided by 3, the increments run 0, 1, 2 and around
            // again.
            const uint32_t inc = (mb * 7) % 3;
            const uint32_t expected = serial.Decision(inc);
            ASSERT_EQ(expected, 1u) << "macroblock " << mb;
            ASSERT_EQ(DecodeCABACBin(bs, skipFirst + inc), expected) << "macroblock " << mb;
            // The terminate bin comes after the skip flag for each macroblock, and both engines
            // have to keep that order, because each of the two bins takes its share of the range.
            const uint32_t end = serial.Terminate();
            ASSERT_EQ(DecodeCABACSymbolEnd(bs), end) << "macroblock " << mb;
            ASSERT_EQ(bs.pbCur, armed.pbCur) << "macroblock " << mb;
            // The range never falls below 258 in a cycle, so the serial engine has no reason to
            // renormalise and therefore reads nothing.
            ASSERT_EQ(serial.bitsRead, 0u) << "macroblock " << mb;
            if (end) {
                // What the rows do on a detected end: the same state again.
                fired.push_back(mb);
                // Both engines are reloaded together. Reloading just one would put their ranges
                // out of step from the next macroblock on.
                bs = armed;
                serial.range = 510;
                serial.offset = 258;
            }
        }
        // A macroblock takes 2 off the range for the flag and 2 for the terminate bin. After
        // macroblock k the range is 510 - 4 * (k + 1), which reaches the offset 258 at k = 62. A
        // reload starts the count again, so the ends are 63 apart: 62, 125, 188, and the next
        // would be 251, beyond the loop.
        const std::vector<uint32_t> cycle = {62, 125, 188};
        EXPECT_EQ(fired, cycle);
    }
}

// more_rbsp_data() of the CAVLC rows at every read position of short slices, the reader's
// prefetch standing anywhere up to past the data's end and into the guard behind it: data is
// left exactly while the position is before the last 1 bit (the stop bit), and never once the
// reader has gone beyond it.
TEST(H264ProcessorBase, MoreDataTestAtEveryPositionAndPastTheEnd) {
    using Parser = std::tuple_element_t<0, Instances>::parser;
    // Ties the first row of the tuple to the 8-bit Main CAVLC frame instance, so reordering the
    // rows stops the build instead of testing another parser.
    static_assert(std::tuple_element_t<0, Instances>::index == MAIN_FRAME);
    auto parser = std::make_unique<Parser>();
    std::mt19937 rng(478);
    for (size_t size = 1; size <= 12; ++size) {
        for (int trial = 0; trial < 4; ++trial) {
            // The guard is filled with ones on purpose: a test that looked behind the end would
            // find 1 bits there and wrongly report more data.
            std::vector<uint8_t> buf(size + SOURCE_SAFE_GUARD, 0xFF);
            for (size_t i = 0; i < size; ++i)
                buf[i] = uint8_t(rng());
            // Makes sure that the last byte is not zero, so the search below ends within it, as it
            // does for a slice without trailing zero bytes.
            buf[size - 1] = uint8_t(buf[size - 1] | (1u << (rng() % 8)));  // where the stop bit is
            // Walks back from the last bit, counting from the most significant bit of each byte. A
            // single byte 0x28 gives position 4, so data is left at positions 0 to 3 and no longer
            // at 4.
            size_t lastOne = 8 * size - 1;
            while (((buf[lastOne / 8] >> (7 - lastOne % 8)) & 1) == 0)
                --lastOne;
            // Goes 80 bits, or ten bytes, past the end of the data, so SOURCE_SAFE_GUARD has to be
            // large enough for that and for the reader's prefetch on top.
            for (size_t p = 0; p <= 8 * size + 80; ++p) {
                // A reference into the parser, so the reads below move the very stream that
                // IsThereMoreData looks at.
                H264_BIT_STREAM& bs = parser->bitStream;
                InitializeBitStream(bs, buf.data(), buf.data() + size);
                // Reads of mixed lengths, so the cache and pbCur take many states.
                for (size_t read = 0; read < p;) {
                    // Lengths run from 1 to 24 bits and are cut off at p. In trial 0 the reads are
                    // 1, 8 and 16 bits long, so position 10 is reached by 1 + 8 + 1. The other
                    // trials shift the pattern and reach the same position with another cache
                    // state.
                    const uint32_t n = uint32_t(std::min<size_t>(p - read, 1 + (read * 7 + trial) % 24));
                    // In odd trials the single bits go through GetBit, so that both read functions
                    // take part in the mix.
                    if (n == 1 && trial % 2)
                        GetBit(bs);
                    else
                        GetBits(bs, n);
                    read += n;
                }
                // Confirms that the reads really arrived at p before the answer for p is judged.
                // BitPosition has to allow for bits that were prefetched but not yet taken.
                ASSERT_EQ(BitPosition(bs, buf.data()), int64_t(p));
                EXPECT_EQ(parser->IsThereMoreData(), p < lastOne)
                        << "size " << size << " position " << p << " stop bit " << lastOne << " pbCur - end "
                        << (bs.pbCur - bs.pbSrcEnd);
            }
        }
    }
}

// CAVLC B mb_type against Table 7-14 (shape and prediction of each partition), and the intra
// codes behind it by Table 7-11 from 23 on: 23 I_NxN, 24 the first I_16x16, 47 the last, 48
// I_PCM, and every larger code I_PCM too.
TEST(H264ProcessorBase, CavlcBMacroblockTypesEqualTheTables) {
    using Parser = std::tuple_element_t<0, Instances>::parser;
    auto parser = std::make_unique<Parser>();
    H264_MB_INFO mb{};
    // The parser writes its results through this pointer, so the local record must stay in place
    // while codes are decoded.
    parser->m_pMbInfo = &mb;
    // Local to this test and unrelated to the Row template of the instance table, which it hides
    // here.
    struct Row {
        uint32_t code;
        uint16_t mbType;
        uint8_t divType;
        char pred[2];  // '0' list 0, '1' list 1, 'B' both, 'D' direct, '-' none
    };
    // From code 4 to 21 the even codes are 16x8 and the odd ones 8x16, and each pair shares its
    // prediction directions.
    const Row rows[] = {
            {0, B_Direct, Div_8x8, {'D', '-'}}, {1, B_16x16, Div_16x16, {'0', '-'}},
            {2, B_16x16, Div_16x16, {'1', '-'}}, {3, B_16x16, Div_16x16, {'B', '-'}},
            {4, B_16x8, Div_16x8, {'0', '0'}},  {5, B_8x16, Div_8x16, {'0', '0'}},
            {6, B_16x8, Div_16x8, {'1', '1'}},  {7, B_8x16, Div_8x16, {'1', '1'}},
            {8, B_16x8, Div_16x8, {'0', '1'}},  {9, B_8x16, Div_8x16, {'0', '1'}},
            {10, B_16x8, Div_16x8, {'1', '0'}}, {11, B_8x16, Div_8x16, {'1', '0'}},
            {12, B_16x8, Div_16x8, {'0', 'B'}}, {13, B_8x16, Div_8x16, {'0', 'B'}},
            {14, B_16x8, Div_16x8, {'1', 'B'}}, {15, B_8x16, Div_8x16, {'1', 'B'}},
            {16, B_16x8, Div_16x8, {'B', '0'}}, {17, B_8x16, Div_8x16, {'B', '0'}},
            {18, B_16x8, Div_16x8, {'B', '1'}}, {19, B_8x16, Div_8x16, {'B', '1'}},
            {20, B_16x8, Div_16x8, {'B', 'B'}}, {21, B_8x16, Div_8x16, {'B', 'B'}},
    };
    // List 0 and list 1 are separate bits, so prediction from both is 3, and the count below can
    // test each list by a shift.
    auto predOf = [](char c) -> uint8_t { return c == '0' ? PredForward : c == '1' ? PredBackward : c == 'B' ? 3 : 0; };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        mb = H264_MB_INFO{};
        // An impossible count, so the test notices if the parser leaves the numbers untouched or
        // adds to them instead of setting them.
        parser->numParts[0] = parser->numParts[1] = 99;
        parser->DecodeBMacroBlockType(r.code);
        EXPECT_EQ(mb.mb_type, r.mbType);
        if (r.code == 0)
            continue;  // direct prediction fills the rest
        EXPECT_EQ(mb.mbDivType, r.divType);
        uint32_t parts[2] = {0, 0};
        // The 16 blocks of 4x4 are in raster order. Block 9 has x = 1 and y = 2, which puts it in
        // the lower partition of a 16x8 macroblock but in the left one of an 8x16.
        for (uint32_t b = 0; b < 16; ++b) {
            const uint32_t x = b % 4, y = b / 4;
            const uint32_t part = r.divType == Div_16x8 ? y / 2 : r.divType == Div_8x16 ? x / 2 : 0;
            EXPECT_EQ(mb.predType[b], predOf(r.pred[part])) << "block " << b;
        }
        // Counts for each list the partitions that use it. Code 12, with list 0 above and both
        // below, gives 2 for list 0 and 1 for list 1.
        for (uint32_t part = 0; part < (r.divType == Div_16x16 ? 1u : 2u); ++part)
            for (uint32_t l = 0; l < 2; ++l)
                parts[l] += (predOf(r.pred[part]) >> l) & 1;
        EXPECT_EQ(parser->numParts[0], parts[0]);
        EXPECT_EQ(parser->numParts[1], parts[1]);
    }
    mb = H264_MB_INFO{};
    // numParts still holds 2 and 2 from code 21, so the zero expected below has to be written by
    // this call.
    parser->DecodeBMacroBlockType(22);
    EXPECT_EQ(mb.mb_type, B_8x8);
    EXPECT_EQ(mb.mbDivType, Div_8x8);
    EXPECT_EQ(parser->numParts[0] + parser->numParts[1], 0u);  // the sub-macroblock types count them

    struct Intra {
        uint32_t code;
        uint16_t mbType;
        uint8_t lumaMode;
        uint32_t cbp;
    };
    // For an I_16x16 code, n = code - 24 holds the mode in n % 4, the chroma pattern in n / 4 % 3
    // and the luma pattern from n = 12 on. Code 35 is n = 11: mode 3 and chroma 2, so 2 * 16 = 32.
    // Code 47 is n = 23: mode 3 and 32 + 15 = 47.
    for (const Intra& i : {Intra{23, I_4x4, 0, 0}, Intra{24, I_16x16, 0, 0}, Intra{25, I_16x16, 1, 0},
                           Intra{35, I_16x16, 3, 32}, Intra{36, I_16x16, 0, 15}, Intra{47, I_16x16, 3, 47},
                           Intra{48, I_PCM, 0, 0}, Intra{49, I_PCM, 0, 0}, Intra{1000, I_PCM, 0, 0}}) {
        SCOPED_TRACE(i.code);
        mb = H264_MB_INFO{};
        parser->coded_block_pattern = 0;
        parser->DecodeBMacroBlockType(i.code);
        EXPECT_EQ(mb.mb_type, i.mbType);
        for (uint32_t b = 0; b < 16; ++b)
            EXPECT_EQ(mb.predType[b], PredIntra);
        // Only I_16x16 carries its luma mode and coded block pattern within the macroblock type,
        // so the other types are not checked for them.
        if (i.mbType == I_16x16) {
            EXPECT_EQ(mb.lumaIntraPredModes[0], i.lumaMode);
            EXPECT_EQ(parser->coded_block_pattern, i.cbp);
        }
    }
}

namespace {

// A frame of 4 x 3 macroblocks in the list the units search, with one I slice over all of it.
struct OneSliceFrame {
    // Builds by hand what the units expect to find in the list: a picture with its macroblock
    // records, and a slice whose three contexts are ready to start at macroblock 0.
    explicit OneSliceFrame(const Stream& s, uint32_t deblockingIdc) {
        auto f = std::make_unique<CH264Frame>();
        frame = f.get();
        Describe(s, frame->m_seqParamSet, frame->m_picParamSet);
        // Both sizes are stored less one: 3 and 2 mean 4 x 3 macroblocks. With frame_mbs_only_flag
        // set, a map unit is one macroblock high.
        frame->m_seqParamSet.pic_width_in_mbs_minus1 = 3;
        frame->m_seqParamSet.pic_height_in_map_units_minus1 = 2;
        frame->m_seqParamSet.frame_mbs_only_flag = 1;
        frame->m_picStructure = frame->m_frameStructure = H264_PIC_FRAME;
        // Has to follow the parameter sets, which give the picture its size, and precede the use
        // of m_pMbInfo below.
        EXPECT_EQ(frame->Initialize(), QV_STATUS_OK);
        auto sl = std::make_unique<CH264Slice>();
        slice = sl.get();
        slice->SetOwningPicture(*frame);
        slice->m_slcHeader.slice_type = I_SLICE;
        slice->m_slcHeader.disable_deblocking_filter_idc = uint8_t(deblockingIdc);
        H264_BASE_CONTEXT base{};
        base.pSlice = slice;
        base.mbWidth = 4;
        base.mbUnit = 1;
        // One past the last macroblock of the slice: 4 x 3 = 12, counting from 0.
        base.mbLast = 12;
        // The cast to the base assigns just the part that the three contexts have in common and
        // leaves the members each adds of its own as they were.
        static_cast<H264_BASE_CONTEXT&>(slice->m_decCtx) = base;
        static_cast<H264_BASE_CONTEXT&>(slice->m_recCtx) = base;
        static_cast<H264_BASE_CONTEXT&>(slice->m_debCtx) = base;
        // The QP that concealed macroblocks must show: ExpectPlaceholders looks for this 30.
        slice->m_decCtx.QPyPrev = 30;
        // The frame owns the slice from here on; the raw pointer kept in the struct does not.
        frame->m_slices.push_back(std::move(sl));
        // Records left by an earlier picture in the same buffer.
        for (uint32_t i = 0; i < 3 * uint32_t(frame->m_mbInfoStride); ++i)
            frame->m_pMbInfo[i].mb_type = P_16x16;
        dpb.push_back(std::move(f));
    }
    // A finished slice moves from m_slices to m_usedSlices. Checking both tells a completed slice
    // from one that was merely dropped.
    bool Done() const { return frame->m_slices.empty() && frame->m_usedSlices.size() == 1; }
    // Every record must have been overwritten with an I_16x16 at the slice's QP. A record still
    // showing P_16x16 is one that concealment missed. Rows are m_mbInfoStride apart, which need
    // not be the picture width.
    void ExpectPlaceholders() const {
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t x = 0; x < 4; ++x) {
                const H264_MB_INFO& mb = frame->m_pMbInfo[frame->m_mbInfoStride * y + x];
                EXPECT_EQ(mb.mb_type, I_16x16) << x << "," << y;
                EXPECT_EQ(mb.QPy, 30) << x << "," << y;
            }
    }
    // Owns the frame, and through it the slice. The two pointers below are only views into it for
    // the tests.
    H264FrameList dpb;
    CH264Frame* frame;
    CH264Slice* slice;
};

}  // namespace

// A slice that can't get a processor must not hold up its picture. The blocks cover a missing
// instance, which is final at once, two passing failures that get one more attempt, and the case
// where the loop filter still has to follow.
TEST(H264ProcessorFailure, SliceWithoutProcessorIsConcealedAndFinished) {
    std::mutex guard;
    {
        // No instance: finished at once.
        CH264DecRecProcessingUnit unit(guard, 0);
        // A disable_deblocking_filter_idc of 1 switches the filter off, so the decoding unit alone
        // can bring the slice to its end.
        OneSliceFrame f({.profile = 244, .chroma = 3}, 1);
        // False means that there is no job to run, even though the call has concealed and finished
        // the slice on the way.
        EXPECT_FALSE(unit.LoadJob(f.dpb));
        EXPECT_TRUE(f.Done());
        f.ExpectPlaceholders();
    }
    {
        // Allocation fails: tried again once, then finished.
        CountingProcessor::Reset();
        SeamUnit unit(guard);
        unit.allocate = false;
        OneSliceFrame f({.profile = 77}, 1);
        EXPECT_FALSE(unit.LoadJob(f.dpb));
        EXPECT_FALSE(f.Done());
        // After the first failure the slice is as it was before: still at macroblock 0 and marked
        // vacant, so the next LoadJob can take it again.
        EXPECT_EQ(f.slice->m_decCtx.mbAddr, 0u);
        EXPECT_TRUE(f.slice->m_bDecVacant);
        EXPECT_FALSE(unit.LoadJob(f.dpb));
        EXPECT_TRUE(f.Done());
        f.ExpectPlaceholders();
    }
    {
        // Initialize fails twice: the same.
        CountingProcessor::Reset();
        // Has to come after Reset, which sets the result back to QV_STATUS_OK.
        CountingProcessor::initializeResult = QV_ERROR_ALLOCATION;
        SeamUnit unit(guard);
        OneSliceFrame f({.profile = 77}, 1);
        EXPECT_FALSE(unit.LoadJob(f.dpb));
        EXPECT_FALSE(f.Done());
        EXPECT_FALSE(unit.LoadJob(f.dpb));
        EXPECT_TRUE(f.Done());
        // Each attempt made a processor of its own and destroyed it when Initialize failed, so
        // nothing is left over from either.
        EXPECT_EQ(CountingProcessor::destroyed, 2);
    }
    {
        // With the loop filter on, the slice still completes through the deblocking unit, which
        // has no processor for it either.
        CH264DecRecProcessingUnit unit(guard, 0);
        CH264DebProcessingUnit deb(guard, 0, 1);
        ASSERT_EQ(deb.Initialize(), QV_STATUS_OK);
        OneSliceFrame f({.profile = 244, .chroma = 3}, 0);
        EXPECT_FALSE(unit.LoadJob(f.dpb));
        // The placeholders are written by now, but with the filter on the slice stays in the list
        // until the deblocking unit has dealt with it as well.
        EXPECT_FALSE(f.Done());
        EXPECT_FALSE(deb.LoadJob(f.dpb));
        EXPECT_TRUE(f.Done());
        f.ExpectPlaceholders();
    }
}

// Frame pictures of the Main and the High processors with I, P and B slices are taken under
// both coders; a High tool in a Main stream counts as High.
TEST(H264ProcessorSetUp, FrameIPAndBPicturesAreDecodable) {
    // A picture kind and a slice type with the answer expected from the check that comes before
    // decoding.
    struct Case {
        const char* what;
        Stream stream;
        eH264SliceType type;
        eQvStatus expected;
    };
    // The refusals follow three rules: an SP slice, a chroma format of 4:0:0 or 4:4:4, and profile
    // 244 even when its chroma is 4:2:0. Structure, coder, matrices and bit depth do not lead to a
    // refusal in any case here.
    const Case cases[] = {
        {"main CAVLC I frame", {.profile = 77}, I_SLICE, QV_STATUS_OK},
        {"baseline CAVLC I frame", {.profile = 66}, I_SLICE, QV_STATUS_OK},
        {"P slice", {.profile = 77}, P_SLICE, QV_STATUS_OK},
        {"SP slice", {.profile = 77}, SP_SLICE, QV_ERROR_UNSUPPORTED},
        {"high P slice", {.profile = 100}, P_SLICE, QV_STATUS_OK},
        {"high 4:2:2 10-bit P slice", {.profile = 122, .chroma = 2, .lumaDepth = 10, .chromaDepth = 10}, P_SLICE,
         QV_STATUS_OK},
        {"high 14-bit luma, 8-bit chroma P slice", {.profile = 110, .lumaDepth = 14}, P_SLICE, QV_STATUS_OK},
        {"B slice", {.profile = 77}, B_SLICE, QV_STATUS_OK},
        {"high B slice", {.profile = 100}, B_SLICE, QV_STATUS_OK},
        {"high 4:2:2 10-bit B slice", {.profile = 122, .chroma = 2, .lumaDepth = 10, .chromaDepth = 10}, B_SLICE,
         QV_STATUS_OK},
        {"high B field", {.profile = 100, .field = true}, B_SLICE, QV_STATUS_OK},
        {"high 4:2:2 10-bit B field", {.profile = 122, .chroma = 2, .lumaDepth = 10, .chromaDepth = 10, .field = true},
         B_SLICE, QV_STATUS_OK},
        {"B field", {.profile = 77, .field = true}, B_SLICE, QV_STATUS_OK},
        {"CABAC B field", {.profile = 77, .cabac = true, .field = true}, B_SLICE, QV_STATUS_OK},
        {"high CABAC B field", {.profile = 100, .cabac = true, .field = true}, B_SLICE, QV_STATUS_OK},
        {"high CABAC 4:2:2 B field", {.profile = 122, .chroma = 2, .cabac = true, .field = true}, B_SLICE,
         QV_STATUS_OK},
        {"high CABAC matrices B field",
         {.profile = 100, .picScaling = true, .transform8x8 = true, .cabac = true, .field = true}, B_SLICE,
         QV_STATUS_OK},
        {"high CABAC 4:2:2 matrices B field",
         {.profile = 122, .chroma = 2, .seqScaling = true, .cabac = true, .field = true}, B_SLICE, QV_STATUS_OK},
        {"high CABAC 10-bit B field",
         {.profile = 110, .lumaDepth = 10, .chromaDepth = 10, .cabac = true, .field = true}, B_SLICE, QV_STATUS_OK},
        {"high CABAC 4:2:2 10-bit B field",
         {.profile = 122, .chroma = 2, .lumaDepth = 10, .chromaDepth = 10, .cabac = true, .field = true}, B_SLICE,
         QV_STATUS_OK},
        {"high CABAC 10-bit matrices B field",
         {.profile = 110, .lumaDepth = 10, .chromaDepth = 10, .seqScaling = true, .cabac = true, .field = true},
         B_SLICE, QV_STATUS_OK},
        {"high CABAC 4:2:2 10-bit matrices B field",
         {.profile = 122, .chroma = 2, .lumaDepth = 10, .chromaDepth = 10, .picScaling = true, .cabac = true,
          .field = true},
         B_SLICE, QV_STATUS_OK},
        {"high CABAC 4:0:0 B field", {.profile = 100, .chroma = 0, .cabac = true, .field = true}, B_SLICE,
         QV_ERROR_UNSUPPORTED},
        {"high CABAC 4:4:4 B field", {.profile = 244, .chroma = 3, .cabac = true, .field = true}, B_SLICE,
         QV_ERROR_UNSUPPORTED},
        {"SP CABAC 4:2:2 field", {.profile = 122, .chroma = 2, .cabac = true, .field = true}, SP_SLICE,
         QV_ERROR_UNSUPPORTED},
        {"B MBAFF", {.profile = 77, .mbaff = true}, B_SLICE, QV_STATUS_OK},
        {"main CABAC I frame", {.profile = 77, .cabac = true}, I_SLICE, QV_STATUS_OK},
        {"CABAC P slice", {.profile = 77, .cabac = true}, P_SLICE, QV_STATUS_OK},
        {"CABAC B slice", {.profile = 77, .cabac = true}, B_SLICE, QV_STATUS_OK},
        {"high CABAC B slice", {.profile = 100, .cabac = true}, B_SLICE, QV_STATUS_OK},
        {"high CABAC 4:2:2 matrices B slice", {.profile = 122, .chroma = 2, .seqScaling = true, .cabac = true},
         B_SLICE, QV_STATUS_OK},
        {"high CABAC B MBAFF", {.profile = 100, .cabac = true, .mbaff = true}, B_SLICE, QV_STATUS_OK},
        {"high CABAC 4:2:2 10-bit B MBAFF",
         {.profile = 122, .chroma = 2, .lumaDepth = 10, .chromaDepth = 10, .cabac = true, .mbaff = true}, B_SLICE,
         QV_STATUS_OK},
        {"high 4:0:0 B MBAFF", {.profile = 100, .chroma = 0, .mbaff = true}, B_SLICE, QV_ERROR_UNSUPPORTED},
        {"high CABAC P slice", {.profile = 100, .cabac = true}, P_SLICE, QV_STATUS_OK},
        {"CABAC field", {.profile = 77, .cabac = true, .field = true}, I_SLICE, QV_STATUS_OK},
        {"field", {.profile = 77, .field = true}, I_SLICE, QV_STATUS_OK},
        {"P field", {.profile = 77, .field = true}, P_SLICE, QV_STATUS_OK},
        {"SP field", {.profile = 77, .field = true}, SP_SLICE, QV_ERROR_UNSUPPORTED},
        {"CABAC P field", {.profile = 77, .cabac = true, .field = true}, P_SLICE, QV_STATUS_OK},
        {"high field", {.profile = 100, .field = true}, I_SLICE, QV_STATUS_OK},
        {"high CABAC 4:2:2 10-bit P field", {.profile = 122, .chroma = 2, .lumaDepth = 10, .chromaDepth = 10, .cabac = true, .field = true},
         P_SLICE, QV_STATUS_OK},
        {"high 4:4:4 field", {.profile = 244, .chroma = 3, .field = true}, I_SLICE, QV_ERROR_UNSUPPORTED},
        {"high 4:0:0 field", {.profile = 100, .chroma = 0, .field = true}, P_SLICE, QV_ERROR_UNSUPPORTED},
        {"MBAFF, filter on", {.profile = 77, .mbaff = true}, I_SLICE, QV_STATUS_OK},
        {"high MBAFF, filter on", {.profile = 100, .cabac = true, .mbaff = true}, P_SLICE, QV_STATUS_OK},
        {"high", {.profile = 100}, I_SLICE, QV_STATUS_OK},
        {"high CABAC 4:2:2 matrices", {.profile = 122, .chroma = 2, .seqScaling = true, .cabac = true}, I_SLICE,
         QV_STATUS_OK},
        {"high 4:0:0", {.profile = 100, .chroma = 0}, I_SLICE, QV_ERROR_UNSUPPORTED},
        {"high 4:4:4", {.profile = 244, .chroma = 3}, I_SLICE, QV_ERROR_UNSUPPORTED},
        {"high 4:4:4 profile with 4:2:0", {.profile = 244}, I_SLICE, QV_ERROR_UNSUPPORTED},
        {"main with 8x8 transform", {.profile = 77, .transform8x8 = true}, P_SLICE, QV_STATUS_OK},
        {"main with picture matrices", {.profile = 77, .picScaling = true}, I_SLICE, QV_STATUS_OK},
        {"main with unequal chroma offsets", {.profile = 77, .cbOffset = 1}, P_SLICE, QV_STATUS_OK},
    };
    CH264FusionCore core(1);
    for (const Case& c : cases) {
        PictureAndSlice ps(c.stream);
        ps.slice.m_slcHeader.slice_type = c.type;
        // The slice header has its own copies of these flags. PictureAndSlice filled only those of
        // the picture, so they are set here too and the two agree.
        ps.slice.m_slcHeader.field_pic_flag = c.stream.field;
        ps.slice.m_slcHeader.mbaff_pic_flag = c.stream.mbaff;
        EXPECT_EQ(core.CheckSliceDecodable(ps.pic, ps.slice), c.expected) << c.what;
    }
}
