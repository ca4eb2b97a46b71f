// Row 0 of qv_get_sum_of_abs_8x8_16s: the block's activity, DC included.
#include "qv_codec/block/qv_codec_block_rows.h"

uint32_t qv_get_sum_of_abs_8x8_16s_reference(const int16_t* psBlock)
{
    uint32_t sum = 0;
    for (int i = 0; i < 64; ++i)
        sum += static_cast<uint32_t>(psBlock[i] < 0 ? -int32_t{psBlock[i]} : int32_t{psBlock[i]});
    return sum;
}
