// The AVX-512 row of the scaled DCT, its own source compiled over emulated
// instructions (qv_codec_emulated_rows.cpp), against row 0 on every
// processor; the native row is checked by the kernel check where it runs.
#include "qv_codec/block/tests/qv_codec_checkers.h"
#include "qv_codec/tests/qv_codec_row_check.h"

#include <gtest/gtest.h>

#include <cstdio>

void qv_do_8x8_dct_scale_16s_avx512bwvl_emulated(int16_t* psBlocks, uint32_t numBlocks);

// The AVX-512 row's source over emulated instructions, on every processor.
TEST(RowsAgainstReference, qv_do_8x8_dct_scale_16s_avx512bwvl_emulated)
{
    using impl = qv_do_8x8_dct_scale_16s_namespace::impl;
    qv_codec_test::EmulatedRowCheck<impl> check{impl::table[0].pFunction, &qv_do_8x8_dct_scale_16s_avx512bwvl_emulated,
                                        impl::family, "avx512bwvl-emulated"};
    qv_codec_test::check_dct_blocks(check);
    std::printf("[ rows     ] qv_do_8x8_dct_scale_16s: ran avx512bwvl emulated (not the native row)\n");
}

