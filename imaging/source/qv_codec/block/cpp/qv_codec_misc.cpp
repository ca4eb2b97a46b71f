// Entry point of the block activity.
#include "qv_codec/qv_codec.h"
#include "qv_codec/block/qv_codec_block_families.h"

uint32_t qvGetSumOfAbs8x8_16s(const int16_t* psBlock)
{
    return qv_get_sum_of_abs_8x8_16s_namespace::impl::p(psBlock);
}
