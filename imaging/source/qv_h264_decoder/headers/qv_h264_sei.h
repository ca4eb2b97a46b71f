// The one SEI message the decoder reads: pic_timing.
#pragma once

#include "qv_h264_decoder/headers/qv_h264_bit_stream.h"

namespace QuovantSoftware {

// Decodes the delays and pic_struct from a pic_timing payload at pbSrc; bytes from pbSrc to
// pbSrc + srcSize + SOURCE_SAFE_GUARD must be readable (zero behind the unit). Returns 0.
eQvStatus qvDecodeH264SEIPicTimig(H264_SEI_PIC_TIMING& seiPicTimig, const uint8_t* pbSrc, size_t srcSize,
                                  const H264_SEQ_PARAM_SET& seqParamSet);

// Walks the SEI messages of an RBSP copy (start code and header byte first, zero padding behind)
// and decodes the last pic_timing into seiPicTimig; true when one was found.
bool qvWalkH264SEIMessages(H264_SEI_PIC_TIMING& seiPicTimig, const uint8_t* pbUnit, size_t unitSize,
                           const H264_SEQ_PARAM_SET& seqParamSet);

}  // namespace QuovantSoftware
