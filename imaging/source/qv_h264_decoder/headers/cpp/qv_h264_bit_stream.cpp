// Exp-Golomb codes, the RBSP end test, emulation-prevention removal and the NAL header
// extensions.
#include "qv_h264_decoder/headers/qv_h264_bit_stream.h"

namespace QuovantSoftware {

// The zeros before the first 1 are counted across refills, then GetBits takes that 1 and the
// suffix. Bits 00101 give two zeros, GetBits(3) = 5 and the result 4. A prefix of 32 or more zeros
// throws an int, which the decoding entry points catch.
uint32_t GetUExpGolombCode(H264_BIT_STREAM& bs) {
    uint32_t leadingZeros = 0;
    for (;;) {
        if (bs.numBits == 0) {
            bs.bits = (uint64_t(LoadBigEndian32(bs, bs.pbCur)) << 32) | LoadBigEndian32(bs, bs.pbCur + 4);
            bs.pbCur += 8;
            bs.numBits = 64;
        }
        // numBits is 1 to 64 here, so the shift stays below 64; it drops the used bits and puts
        // the next unread one on top.
        const uint64_t window = bs.bits << (64 - bs.numBits);
        // __builtin_clzll is undefined for 0, so an all-zero rest is counted here and the next
        // word loaded.
        if (window == 0) {
            leadingZeros += bs.numBits;
            bs.numBits = 0;
            if (leadingZeros >= 32)
                throw 0;
            continue;
        }
        const uint32_t z = uint32_t(__builtin_clzll(window));
        leadingZeros += z;
        bs.numBits -= z;
        break;
    }
    if (leadingZeros >= 32)
        throw 0;
    // The 1 and the suffix as one value of leadingZeros + 1 bits: 2^lz + suffix.
    const uint32_t v = GetBits(bs, leadingZeros + 1);
    return v - 1;
}

// Codes 0, 1, 2, 3, 4 become 0, 1, -1, 2, -2: code 3 gives v = 4, even, so +2; code 4 gives v = 5,
// odd, so -2.
int32_t GetSExpGolombCode(H264_BIT_STREAM& bs) {
    const uint64_t v = uint64_t(GetUExpGolombCode(bs)) + 1;
    const int32_t magnitude = int32_t(v >> 1);
    return (v & 1) ? -magnitude : magnitude;
}

bool more_rbsp_data(const H264_BIT_STREAM& bs) {
    // Bit offset of the bit after the candidate stop bit, relative to pbSrcEnd.
    int64_t b = BitPosition(bs, bs.pbSrcEnd) + 1;
    if (b >= 0)
        return false;
    // For b = -13 the byte is pbSrcEnd - 2 and the bit in it is 3, as -16 + 3 = -13.
    const uint8_t* p = bs.pbSrcEnd + (b >> 3);  // arithmetic shift: floor
    const uint32_t bitInByte = uint32_t(b & 7);
    if (bitInByte != 0) {
        if ((*p & (0xFFu >> bitInByte)) != 0)
            return true;
        ++p;
    }
    for (; p < bs.pbSrcEnd; ++p)
        if (*p != 0)
            return true;
    return false;
}

// pbDst needs room for srcSize bytes, since input without 00 00 03 or trailing zeros is copied
// whole; dstSize is output only.
void qvRemovePreventionBytes(uint8_t* pbDst, size_t& dstSize, const uint8_t* pbSrc, size_t srcSize) {
    size_t r = 0;
    size_t w = 0;
    while (srcSize - r >= 3) {
        // Eight bytes without a zero start no 00 00 03 and lose no byte: they are
        // copied a word at a time, as slice data mostly is.
        for (;;) {
            if (srcSize - r < 8)
                break;
            uint64_t v;
            std::memcpy(&v, pbSrc + r, 8);
            if (((v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull) != 0)
                break;
            std::memcpy(pbDst + w, &v, 8);
            r += 8;
            w += 8;
        }
        if (srcSize - r < 3)
            break;
        const uint8_t* p = pbSrc + r;
        // A byte above 3 is no part of 00 00 03, so no sequence can start at any of these three
        // bytes.
        if (p[2] > 3) {
            pbDst[w++] = p[0];
            pbDst[w++] = p[1];
            pbDst[w++] = p[2];
            r += 3;
        } else if (p[1] != 0) {
            pbDst[w++] = p[0];
            pbDst[w++] = p[1];
            r += 2;
        } else {
            pbDst[w++] = p[0];
            // 00 00 03 01 becomes 00 00 01. Without a match only one byte is passed, because p[1]
            // is 0 and may open the next sequence.
            if (p[0] == 0 && p[2] == 3) {
                pbDst[w++] = p[1];
                r += 3;
            } else {
                r += 1;
            }
        }
    }
    while (r < srcSize)
        pbDst[w++] = pbSrc[r++];
    // Trailing zeros are dropped, so the output ends on a nonzero byte: 80 00 00 03 leaves just
    // 80.
    while (w > 0 && pbDst[w - 1] == 0)
        --w;
    dstSize = w;
}

eQvStatus qvDecodeH264NalHeaderSvcExt(H264_NAL_UNIT_HEADER_SVC_EXTENSION& e, H264_BIT_STREAM& bs) {
    e.idr_flag = uint8_t(GetBits(bs, 1));
    e.priority_id = uint8_t(GetBits(bs, 6));
    e.no_inter_layer_pred_flag = uint8_t(GetBits(bs, 1));
    e.dependency_id = uint8_t(GetBits(bs, 3));
    e.quality_id = uint8_t(GetBits(bs, 4));
    e.temporal_id = uint8_t(GetBits(bs, 3));
    e.use_ref_base_pic_flag = uint8_t(GetBits(bs, 1));
    e.discardable_flag = uint8_t(GetBits(bs, 1));
    e.output_flag = uint8_t(GetBits(bs, 1));
    SkipBits(bs, 2);
    return QV_STATUS_OK;
}

eQvStatus qvDecodeH264NalHeaderMvcExt(H264_NAL_UNIT_HEADER_MVC_EXTENSION& e, H264_BIT_STREAM& bs) {
    e.non_idr_flag = uint8_t(GetBits(bs, 1));
    e.priority_id = uint16_t(GetBits(bs, 6));
    e.view_id = uint16_t(GetBits(bs, 10));
    e.temporal_id = uint8_t(GetBits(bs, 3));
    e.anchor_pic_flag = uint8_t(GetBits(bs, 1));
    e.inter_view_flag = uint8_t(GetBits(bs, 1));
    SkipBits(bs, 1);
    return QV_STATUS_OK;
}

}  // namespace QuovantSoftware
