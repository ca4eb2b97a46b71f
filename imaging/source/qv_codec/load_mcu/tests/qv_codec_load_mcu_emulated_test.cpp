// The AVX-512 row of the MPEG-2 UYVY load, its own source compiled over
// emulated instructions (qv_codec_load_mcu_emulated_rows.cpp), against row 0
// on every processor; the native row is checked by the kernel check where it
// runs.
#include "qv_codec/load_mcu/tests/qv_codec_load_mcu_checker.h"
#include "qv_codec/tests/qv_codec_row_check.h"

#include <gtest/gtest.h>

#include <cstdio>

void qv_load_422_mcu_from_uyvy_mpeg2_8u_avx512bwvl_emulated(const QV_LOAD_MCU* pLoadMCU);

// The MPEG-2 UYVY load's AVX-512 row over emulated instructions.
TEST(RowsAgainstReference, qv_load_422_mcu_from_uyvy_mpeg2_8u_avx512bwvl_emulated)
{
    using impl = qv_load_422_mcu_from_uyvy_mpeg2_8u_namespace::impl;
    qv_codec_test::EmulatedRowCheck<impl> check{impl::table[0].pFunction,
                                                &qv_load_422_mcu_from_uyvy_mpeg2_8u_avx512bwvl_emulated, impl::family,
                                                "avx512bwvl-emulated"};
    qv_codec_test::load_mcu_checker{}(check);
    std::printf("[ rows     ] qv_load_422_mcu_from_uyvy_mpeg2_8u: ran avx512bwvl emulated (not the native row)\n");
}
