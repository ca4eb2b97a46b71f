// The AVX-512 VBMI2 JPEG encoder rows over emulated instructions, against
// row 0 through the same checker as the native rows, on every processor.
#include "qv_codec/vlc/qv_codec_vlc_families.h"
#include "qv_codec/vlc/tests/qv_codec_vlc_checkers.h"
#include "qv_test_system/kernel_harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// Checks encoder rows built on emulated instructions without going through the row tables. The
// tests pass the emulated functions to run_emulated, which pairs each with row 0 of its family in
// an EmulatedCheck and hands that to the shared checker. The checker collects failures as strings,
// and these become test failures only after it returns.
void qv_encode_vlc_luma_block_jpeg_16s_avx512vbmi2_emulated(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock,
                                                            uint32_t numLevels, int32_t* pDCPrediction);
void qv_encode_vlc_chroma_block_jpeg_16s_avx512vbmi2_emulated(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock,
                                                              uint32_t numLevels, int32_t* pDCPrediction);
void qv_encode_vlc_block_ac_values_table1_mpeg2_16s_avx512vbmi2_emulated(QV_ENCODE_VLC_CONTEXT* pCtx,
                                                                         const int16_t* psBlock, uint32_t numLevels,
                                                                         const uint8_t* pReorderTable);

namespace {

// The checker's view of one emulated row.
template <class Impl>
struct EmulatedCheck {
    using function_t = typename Impl::function_t;
    // reference and row must stay the first two members, in this order, because run_emulated fills
    // them by aggregate initialisation.
    function_t reference;
    function_t row;
    std::string_view family = Impl::family;
    std::string_view rowName = "avx512vbmi2-emulated";
    std::mt19937_64 generator{qvts::test_seed()};
    std::vector<std::string> failures;
    std::mt19937_64& rng() { return generator; }
    void begin_case(std::string_view) {}
    void fail(std::string geometry, std::string detail) { failures.push_back(geometry + ": " + detail); }
};

// Impl supplies the family name and the reference; the row comes in as a pointer since the tables
// do not hold it.
template <class Impl, class Checker>
void run_emulated(typename Impl::function_t row, Checker checker)
{
    EmulatedCheck<Impl> check{Impl::table[0].pFunction, row};
    checker(check);
    for (const auto& f : check.failures)
        ADD_FAILURE() << Impl::family << "/avx512vbmi2-emulated/" << f;
    // Printed on failure too, so a log shows that the emulation ran and not the native row.
    std::printf("[ rows     ] %.*s: ran avx512vbmi2 emulated (not the native row)\n",
                static_cast<int>(Impl::family.size()), Impl::family.data());
}

TEST(VlcRowsEmulated, JpegEncodersAvx512Vbmi2)
{
    // One lambda serves luma and chroma, as the flag does not affect the checker; the row passed
    // decides.
    const auto jpeg = [](auto& c) { qv_codec_test::check_encode_vlc<qv_codec_test::StreamKind::jpeg>(c, true); };
    run_emulated<qv_encode_vlc_luma_block_jpeg_16s_namespace::impl>(
        qv_encode_vlc_luma_block_jpeg_16s_avx512vbmi2_emulated, jpeg);
    run_emulated<qv_encode_vlc_chroma_block_jpeg_16s_namespace::impl>(
        qv_encode_vlc_chroma_block_jpeg_16s_avx512vbmi2_emulated, jpeg);
}

TEST(VlcRowsEmulated, Mpeg2AcEncoderAvx512Vbmi2)
{
    run_emulated<qv_encode_vlc_block_ac_values_table1_mpeg2_16s_namespace::impl>(
        qv_encode_vlc_block_ac_values_table1_mpeg2_16s_avx512vbmi2_emulated,
        [](auto& c) { qv_codec_test::check_encode_ac_mpeg2(c); });
}

} // namespace
