// Signatures and rows of the JPEG and KSXD block VLC families and the JPEG
// stream join. The only header their asm/ units see.
#pragma once

#include "qv_codec/qv_codec_block_constants.h"
#include "qv_codec/qv_codec_records.h"
#include "qv_codec/qv_codec_vlc_jpeg_tables.h"

#include <cstddef>
#include <cstdint>

// Declares one decode family: its function_t in a namespace named after the family, and its
// reference row. The type has the same name in each family, so code that knows the family name can
// form the type, the namespace and the row from it. The last declaration is left open, and the
// semicolon at the use closes it.
#define QV_VLC_DECODE_ROWS(family)                                                                          \
    namespace family##_namespace {                                                                          \
    using function_t = void (*)(int16_t * psBlock, uint32_t * pNumLevels, int32_t * pDCPrediction,          \
                                QV_DECODE_VLC_CONTEXT * pCtx);                                              \
    }                                                                                                       \
    void family##_reference(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,                 \
                            QV_DECODE_VLC_CONTEXT* pCtx)

// The encode form puts the context first and takes the block as const. numLevels is an input by
// value here, while the decoders return it through a pointer. pDCPrediction stays a pointer
// because encoding a block also moves the predictor on.
#define QV_VLC_ENCODE_ROWS(family)                                                                          \
    namespace family##_namespace {                                                                          \
    using function_t = void (*)(QV_ENCODE_VLC_CONTEXT * pCtx, const int16_t* psBlock, uint32_t numLevels,    \
                                int32_t* pDCPrediction);                                                    \
    }                                                                                                       \
    void family##_reference(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock, uint32_t numLevels,         \
                            int32_t* pDCPrediction)

// The context and the predictor carry state from block to block, so calls must follow the order of
// the blocks in the stream, with a separate predictor for each colour component.
QV_VLC_DECODE_ROWS(qv_decode_luma_block_ksxd_16s);
// Luma and chroma rows have the same type, so the compiler cannot notice a mix-up. The codes
// differ, though: DC size 7 takes 5 bits in luma and 7 in chroma, and the wrong row would lose its
// place in the stream.
QV_VLC_DECODE_ROWS(qv_decode_chroma_block_ksxd_16s);
// The JPEG rows keep the KSXD signatures; the two differ in their bit-stream checks, so a context
// has to go to the rows of its own stream kind.
QV_VLC_DECODE_ROWS(qv_decode_luma_block_jpeg_16s);
QV_VLC_DECODE_ROWS(qv_decode_chroma_block_jpeg_16s);
// numLevels counts scan positions including the DC, so 1 means a block without AC coefficients and
// 64 a full one.
QV_VLC_ENCODE_ROWS(qv_encode_luma_block_ksxd_16s);
QV_VLC_ENCODE_ROWS(qv_encode_chroma_block_ksxd_16s);
// The JPEG encode families have vlc in their names, unlike the KSXD ones and the JPEG decoders.
// The macro pastes the name as given, so it must be spelled exactly like this wherever the row is
// defined or used.
QV_VLC_ENCODE_ROWS(qv_encode_vlc_luma_block_jpeg_16s);
QV_VLC_ENCODE_ROWS(qv_encode_vlc_chroma_block_jpeg_16s);

// The macros declare just the reference rows, so the other rows are written out by hand. Each must
// match the function_t of its family exactly to fit the same pointer. As these are C++ functions,
// their parameter types are also part of the linked name, and a change has to be made in
// declaration and definition together.
void qv_decode_luma_block_ksxd_16s_sse2_asm(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,
                                            QV_DECODE_VLC_CONTEXT* pCtx);
void qv_decode_chroma_block_ksxd_16s_sse2_asm(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,
                                              QV_DECODE_VLC_CONTEXT* pCtx);
// Encode order: context, block, level count, predictor. The block is read-only, the predictor is
// not.
void qv_encode_luma_block_ksxd_16s_sse2_asm(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock, uint32_t numLevels,
                                            int32_t* pDCPrediction);
void qv_encode_chroma_block_ksxd_16s_sse2_asm(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock, uint32_t numLevels,
                                              int32_t* pDCPrediction);
// The JPEG decoders have rows for SSE2, BMI and BMI2, where KSXD has SSE2 alone.
void qv_decode_luma_block_jpeg_16s_sse2_asm(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,
                                            QV_DECODE_VLC_CONTEXT* pCtx);
void qv_decode_chroma_block_jpeg_16s_sse2_asm(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,
                                              QV_DECODE_VLC_CONTEXT* pCtx);
// A row may run only on a processor with the instruction set in its name. This header makes no
// such test, so whoever picks the row has to.
void qv_decode_luma_block_jpeg_16s_bmi_asm(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,
                                           QV_DECODE_VLC_CONTEXT* pCtx);
void qv_decode_chroma_block_jpeg_16s_bmi_asm(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,
                                             QV_DECODE_VLC_CONTEXT* pCtx);
// BMI2 is a processor feature of its own, so finding BMI does not prove that this row can run.
void qv_decode_luma_block_jpeg_16s_bmi2_asm(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,
                                            QV_DECODE_VLC_CONTEXT* pCtx);
void qv_decode_chroma_block_jpeg_16s_bmi2_asm(int16_t* psBlock, uint32_t* pNumLevels, int32_t* pDCPrediction,
                                              QV_DECODE_VLC_CONTEXT* pCtx);
// Rows of a family are interchangeable behind one pointer, so a change to the coding in the
// reference row has to be carried over to these as well.
void qv_encode_vlc_luma_block_jpeg_16s_sse2_asm(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock,
                                                uint32_t numLevels, int32_t* pDCPrediction);
void qv_encode_vlc_chroma_block_jpeg_16s_sse2_asm(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock,
                                                  uint32_t numLevels, int32_t* pDCPrediction);
void qv_encode_vlc_luma_block_jpeg_16s_sse3s_asm(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock,
                                                 uint32_t numLevels, int32_t* pDCPrediction);
void qv_encode_vlc_chroma_block_jpeg_16s_sse3s_asm(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock,
                                                   uint32_t numLevels, int32_t* pDCPrediction);
// AVX-512 VBMI2 is an extension beyond the AVX-512 foundation and needs its own processor check;
// the operating system must also save the wide registers.
void qv_encode_vlc_luma_block_jpeg_16s_avx512vbmi2_asm(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock,
                                                       uint32_t numLevels, int32_t* pDCPrediction);
void qv_encode_vlc_chroma_block_jpeg_16s_avx512vbmi2_asm(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock,
                                                         uint32_t numLevels, int32_t* pDCPrediction);

#undef QV_VLC_DECODE_ROWS
#undef QV_VLC_ENCODE_ROWS

// The AC routines the reference rows share.
void qv_decode_block_jpeg_16s_reference(int16_t* psBlock, uint32_t* pNumLevels, QV_DECODE_VLC_CONTEXT* pCtx,
                                        const QV_VLC_AC_DECODE_ITEM_8U* pVlcTable);
// Reads the AC part alone: the DC bits must already be consumed, and psBlock[0] is left as it is.
// The caller's table decides between luma and chroma. The returned level count includes the DC
// slot and so lies between 1 and 64.
void qv_decode_block_ksxd_16s_reference(int16_t* psBlock, uint32_t* pNumLevels, QV_DECODE_VLC_CONTEXT* pCtx,
                                        const QV_VLC_AC_DECODE_ITEM_8U* pVlcTable);
// Writes no DC bits, so the DC code must already be in the stream. The table must be the encode
// table of the same component as the DC before it.
void qv_encode_vlc_block_jpeg_16s_reference(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock, uint32_t numLevels,
                                            const QV_VLC_AC_ENCODE_ITEM* vlcTable);
// Takes the same table type as the JPEG routine; the luma and chroma rows supply the table.
void qv_encode_block_ksxd_16s_reference(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock, uint32_t numLevels,
                                        const QV_VLC_AC_ENCODE_ITEM* vlcTable);

namespace qv_copy_bit_stream_jpeg_namespace {
using function_t = void (*)(uint8_t** ppDst, uint32_t* pFirstDstByteFreeBitsRight, const uint8_t* pSrc,
                            size_t srcSize, uint32_t lastSrcByteValidBitsLeft);
}
// The destination position is a pair, a byte pointer and a count of free bits in a byte. Both are
// passed by address, and a caller that joins several pieces has to keep the two together. The
// source end is likewise a byte count plus a bit count for the last byte, since entropy-coded data
// need not end on a byte boundary.
void qv_copy_bit_stream_jpeg_reference(uint8_t** ppDst, uint32_t* pFirstDstByteFreeBitsRight, const uint8_t* pSrc,
                                       size_t srcSize, uint32_t lastSrcByteValidBitsLeft);
void qv_copy_bit_stream_jpeg_mmp_asm(uint8_t** ppDst, uint32_t* pFirstDstByteFreeBitsRight, const uint8_t* pSrc,
                                     size_t srcSize, uint32_t lastSrcByteValidBitsLeft);
void qv_copy_bit_stream_jpeg_sse3s_asm(uint8_t** ppDst, uint32_t* pFirstDstByteFreeBitsRight, const uint8_t* pSrc,
                                       size_t srcSize, uint32_t lastSrcByteValidBitsLeft);

// MPEG-2 DC differentials.
#include "qv_codec/vlc/qv_codec_vlc_mpeg2_tables.h"
#include "qv_codec/vlc/qv_codec_vlc_mpeg2_ac_tables.h"

namespace qv_decode_vlc_luma_dc_value_mpeg2_16s_namespace {
using function_t = void (*)(int16_t* psDcValue, int32_t* pDcPredictor, QV_DECODE_VLC_CONTEXT* pCtx);
}
namespace qv_decode_vlc_chroma_dc_value_mpeg2_16s_namespace {
using function_t = void (*)(int16_t* psDcValue, int32_t* pDcPredictor, QV_DECODE_VLC_CONTEXT* pCtx);
}
namespace qv_encode_vlc_luma_dc_value_mpeg2_16s_namespace {
using function_t = void (*)(QV_ENCODE_VLC_CONTEXT* pCtx, int32_t* pDcPredictor, const int16_t* psDcValue);
}
namespace qv_encode_vlc_chroma_dc_value_mpeg2_16s_namespace {
using function_t = void (*)(QV_ENCODE_VLC_CONTEXT* pCtx, int32_t* pDcPredictor, const int16_t* psDcValue);
}
// Handles one DC value rather than a block, with the predictor passed by address. The AC
// coefficients have separate routines below, to be called after this one on the same context.
void qv_decode_vlc_luma_dc_value_mpeg2_16s_reference(int16_t* psDcValue, int32_t* pDcPredictor,
                                                     QV_DECODE_VLC_CONTEXT* pCtx);
// Not interchangeable with the luma row: by the tables, the bits 001000 are a difference of 1 in 3
// bits for luma, but 0 in 2 bits for chroma.
void qv_decode_vlc_chroma_dc_value_mpeg2_16s_reference(int16_t* psDcValue, int32_t* pDcPredictor,
                                                       QV_DECODE_VLC_CONTEXT* pCtx);
// The parameters run in the opposite order to the decoder's: context, predictor, value. The value
// is an input here and therefore const.
void qv_encode_vlc_luma_dc_value_mpeg2_16s_reference(QV_ENCODE_VLC_CONTEXT* pCtx, int32_t* pDcPredictor,
                                                     const int16_t* psDcValue);
void qv_encode_vlc_chroma_dc_value_mpeg2_16s_reference(QV_ENCODE_VLC_CONTEXT* pCtx, int32_t* pDcPredictor,
                                                       const int16_t* psDcValue);
// Among the MPEG-2 DC rows declared here, the encoders have an SSE2 form and the decoders have the
// reference alone.
void qv_encode_vlc_luma_dc_value_mpeg2_16s_sse2_asm(QV_ENCODE_VLC_CONTEXT* pCtx, int32_t* pDcPredictor,
                                                    const int16_t* psDcValue);
void qv_encode_vlc_chroma_dc_value_mpeg2_16s_sse2_asm(QV_ENCODE_VLC_CONTEXT* pCtx, int32_t* pDcPredictor,
                                                      const int16_t* psDcValue);

// MPEG-2 intra AC coefficients: Table B-15 both ways, Table B-14 decoding.
namespace qv_decode_vlc_block_ac_values_table1_mpeg2_16s_namespace {
using function_t = void (*)(int16_t* psBlock, uint32_t* pNumLevels, QV_DECODE_VLC_CONTEXT* pCtx,
                            const uint8_t* pReorderTable);
}
namespace qv_decode_vlc_block_ac_values_table0_mpeg2_16s_namespace {
using function_t = void (*)(int16_t* psBlock, uint32_t* pNumLevels, QV_DECODE_VLC_CONTEXT* pCtx,
                            const uint8_t* pReorderTable);
}
namespace qv_encode_vlc_block_ac_values_table1_mpeg2_16s_namespace {
using function_t = void (*)(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock, uint32_t numLevels,
                            const uint8_t* pReorderTable);
}
// Unlike the JPEG rows, the scan comes from the caller, because MPEG-2 allows a zigzag and an
// alternate scan. There is no code table parameter; the table is fixed by the function's name.
// There is no predictor either, as the DC is handled by the routines above.
void qv_decode_vlc_block_ac_values_table1_mpeg2_16s_reference(int16_t* psBlock, uint32_t* pNumLevels,
                                                              QV_DECODE_VLC_CONTEXT* pCtx,
                                                              const uint8_t* pReorderTable);
// Has the same signature as the table1 row, so only the caller can keep them apart:
// intra_vlc_format in the picture header says which table an intra block uses.
void qv_decode_vlc_block_ac_values_table0_mpeg2_16s_reference(int16_t* psBlock, uint32_t* pNumLevels,
                                                              QV_DECODE_VLC_CONTEXT* pCtx,
                                                              const uint8_t* pReorderTable);
// The reorder table must be the scan that the stream announces, or the decoder will put the levels
// in other places.
void qv_encode_vlc_block_ac_values_table1_mpeg2_16s_reference(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock,
                                                              uint32_t numLevels, const uint8_t* pReorderTable);
void qv_decode_vlc_block_ac_values_table1_mpeg2_16s_sse2_asm(int16_t* psBlock, uint32_t* pNumLevels,
                                                             QV_DECODE_VLC_CONTEXT* pCtx,
                                                             const uint8_t* pReorderTable);
// Keeps the encoder's parameter order, with the context first and the scan last.
void qv_encode_vlc_block_ac_values_table1_mpeg2_16s_sse2_asm(QV_ENCODE_VLC_CONTEXT* pCtx, const int16_t* psBlock,
                                                             uint32_t numLevels, const uint8_t* pReorderTable);
// Needs AVX-512 VBMI2, like the JPEG rows with that suffix; the table1 encoder is the one MPEG-2
// family here that has such a row.
void qv_encode_vlc_block_ac_values_table1_mpeg2_16s_avx512vbmi2_asm(QV_ENCODE_VLC_CONTEXT* pCtx,
                                                                    const int16_t* psBlock, uint32_t numLevels,
                                                                    const uint8_t* pReorderTable);
