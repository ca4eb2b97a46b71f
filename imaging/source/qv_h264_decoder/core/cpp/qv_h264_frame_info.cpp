// The frame-information export: one record per macroblock of the cropping window.
#include "qv_h264_decoder/core/qv_h264_frame_info.h"

#include <bit>
#include <cstring>

#include "qv_h264_decoder/headers/qv_h264_param_sets.h"

namespace QuovantSoftware {

namespace {

// The records are little-endian, as this platform's own stores are.
static_assert(std::endian::native == std::endian::little);

// Records start at any byte, so every field is stored by copy.
template <typename T>
void Put(uint8_t* at, size_t offset, const T& value) {
    std::memcpy(at + offset, &value, sizeof value);
}

mb_partition_e Partition(uint32_t mbDivType) {
    switch (mbDivType) {
        case Div_16x16: return D_16x16;
        case Div_16x8: return D_16x8;
        case Div_8x16: return D_8x16;
        default: return D_8x8;
    }
}

// The list-0 code of an 8x8 block's division; the list-1 and bi-predicted codes follow at +4, +8.
uint32_t SubPartition(uint8_t blockDivType) {
    switch (blockDivType) {
        case Div_8x8: return D_L0_8x8;
        case Div_8x4: return D_L0_8x4;
        case Div_4x8: return D_L0_4x8;
        default: return D_L0_4x4;
    }
}

bool OneOrBothLists(uint8_t predType) { return predType >= PredForward && predType <= PredBiDir; }

void PutHead(uint8_t* at, size_t size, mb_class_e type) {
    at[0] = uint8_t(size);
    at[1] = uint8_t(type);
}

// The record of one macroblock at `at` (with H264_FRAME_INFO_RECORD_ROOM bytes of room); its
// length, or 0 for a macroblock no record describes.
size_t WriteRecord(uint8_t* at, const H264_MB_INFO& mb) {
    // Skipped and direct macroblocks are told by mb_skip_type: their mb_type keeps the
    // partition shape, or for B_Direct_16x16 the type the parser gave it before the direct
    // derivation.
    if (mb.mb_skip_type == Mb_Skip) {
        // Bit 9 marks the types of B slices.
        PutHead(at, 2, (uint32_t(mb.mb_type) & 0x200u) ? B_SKIP_ : P_SKIP_);
        return 2;
    }
    if (mb.mb_skip_type == Mb_Direct || mb.mb_type == B_Direct) {
        PutHead(at, 2, B_DIRECT_);
        return 2;
    }
    // The modes sit in raster order of the 4x4 blocks, an 8x8 mode in each block of its
    // quadrant (whose first blocks are 0, 2, 8 and 10).
    switch (mb.mb_type) {
        case I_4x4: {
            PutHead(at, sizeof(QV_H264_I_4x4_MB_PARAMETERS), I_4x4_);
            for (size_t i = 0; i < 16; ++i)
                Put(at, offsetof(QV_H264_I_4x4_MB_PARAMETERS, lumaPredMode) + 4 * i,
                    uint32_t(mb.lumaIntraPredModes[i]));
            Put(at, offsetof(QV_H264_I_4x4_MB_PARAMETERS, chromaPredMode), uint32_t(mb.chromaIntraPredMode));
            return sizeof(QV_H264_I_4x4_MB_PARAMETERS);
        }
        case I_8x8: {
            PutHead(at, sizeof(QV_H264_I_8x8_MB_PARAMETERS), I_8x8_);
            constexpr size_t kFirstBlock[4] = {0, 2, 8, 10};
            for (size_t q = 0; q < 4; ++q)
                Put(at, offsetof(QV_H264_I_8x8_MB_PARAMETERS, lumaPredMode) + 4 * q,
                    uint32_t(mb.lumaIntraPredModes[kFirstBlock[q]]));
            Put(at, offsetof(QV_H264_I_8x8_MB_PARAMETERS, chromaPredMode), uint32_t(mb.chromaIntraPredMode));
            return sizeof(QV_H264_I_8x8_MB_PARAMETERS);
        }
        case I_16x16:
            PutHead(at, sizeof(QV_H264_I_16x16_MB_PARAMETERS), I_16x16_);
            Put(at, offsetof(QV_H264_I_16x16_MB_PARAMETERS, lumaPredMode), uint32_t(mb.lumaIntraPredModes[0]));
            Put(at, offsetof(QV_H264_I_16x16_MB_PARAMETERS, chromaPredMode), uint32_t(mb.chromaIntraPredMode));
            return sizeof(QV_H264_I_16x16_MB_PARAMETERS);
        case I_PCM:
            PutHead(at, 2, I_PCM_);
            return 2;
        case P_16x16:
        case P_16x8:
        case P_8x16:
        case P_8x8: {
            const bool split = mb.mb_type == P_8x8;
            PutHead(at, sizeof(QV_H264_P_MB_PARAMETERS), split ? P_8x8_ : P_L0_);
            Put(at, offsetof(QV_H264_P_MB_PARAMETERS, partition), uint32_t(Partition(mb.mbDivType)));
            if (split)
                for (size_t j = 0; j < 4; ++j)
                    Put(at, offsetof(QV_H264_P_MB_PARAMETERS, subPartition) + 4 * j, SubPartition(mb.blockDivType[j]));
            static_assert(sizeof(mb.mv[0]) == sizeof(QV_H264_P_MB_PARAMETERS::mv_list));
            std::memcpy(at + offsetof(QV_H264_P_MB_PARAMETERS, mv_list), mb.mv[0], sizeof(mb.mv[0]));
            std::memcpy(at + offsetof(QV_H264_P_MB_PARAMETERS, i_ref_list), mb.refIdx[0], 16);
            return sizeof(QV_H264_P_MB_PARAMETERS);
        }
        case B_16x16:
        case B_16x8:
        case B_8x16:
        case B_8x8: {
            const bool split = mb.mb_type == B_8x8;
            mb_class_e type = B_8x8_;
            if (!split) {
                // The directions of the first and the last partition: B_L0_L0_ to B_BI_BI_.
                if (!OneOrBothLists(mb.predType[0]) || !OneOrBothLists(mb.predType[15]))
                    return 0;
                type = mb_class_e(3 * mb.predType[0] + mb.predType[15] + 4);
            }
            PutHead(at, sizeof(QV_H264_B_MB_PARAMETERS), type);
            Put(at, offsetof(QV_H264_B_MB_PARAMETERS, partition), uint32_t(Partition(mb.mbDivType)));
            if (split) {
                constexpr size_t kFirstBlock[4] = {0, 2, 8, 10};
                for (size_t j = 0; j < 4; ++j) {
                    uint32_t code = D_DIRECT_8x8;
                    if (!mb.blockDirectFlag[j]) {
                        const uint8_t pred = mb.predType[kFirstBlock[j]];
                        if (!OneOrBothLists(pred))
                            return 0;
                        code = SubPartition(mb.blockDivType[j]) + 4 * (uint32_t(pred) - 1);
                    }
                    Put(at, offsetof(QV_H264_B_MB_PARAMETERS, subPartition) + 4 * j, code);
                }
            }
            std::memcpy(at + offsetof(QV_H264_B_MB_PARAMETERS, mv_list_0), mb.mv[0], sizeof(mb.mv[0]));
            std::memcpy(at + offsetof(QV_H264_B_MB_PARAMETERS, mv_list_1), mb.mv[1], sizeof(mb.mv[1]));
            std::memcpy(at + offsetof(QV_H264_B_MB_PARAMETERS, i_ref_list_0), mb.refIdx[0], 16);
            std::memcpy(at + offsetof(QV_H264_B_MB_PARAMETERS, i_ref_list_1), mb.refIdx[1], 16);
            return sizeof(QV_H264_B_MB_PARAMETERS);
        }
        default:
            // P_8x8ref0 (stored as P_8x8 by the parsers), I_NxN and anything unknown.
            return 0;
    }
}

}  // namespace

eQvStatus qvH264FillFrameInfo(void* buffer, size_t& dataSize, size_t bufferSize, const H264_MB_INFO* mbInfo,
                              ptrdiff_t mbInfoStride, const H264_SEQ_PARAM_SET& sps) {
    dataSize = 0;
    if (buffer == nullptr || mbInfo == nullptr)
        return QV_ERROR_NULL_POINTER;
    if (bufferSize < sizeof(QV_H264_FRAME_PARAMETERS))
        return QV_ERROR_BAD_SIZE;
    auto* const start = static_cast<uint8_t*>(buffer);
    Put(start, offsetof(QV_H264_FRAME_PARAMETERS, size), uint32_t(0));
    Put(start, offsetof(QV_H264_FRAME_PARAMETERS, version), FRAME_INFO_VERSION);
    Put(start, offsetof(QV_H264_FRAME_PARAMETERS, headerSize), uint32_t(sizeof(QV_H264_FRAME_PARAMETERS)));

    // A crop the parameter-set reader lets through may leave no samples: no records then.
    qvRegion region{};
    qvGetImageRegion(region, sps);
    const int32_t columns = region.width > 0 ? (region.width + 15) / 16 : 0;
    const int32_t rows = region.height > 0 ? (region.height + 15) / 16 : 0;
    size_t written = sizeof(QV_H264_FRAME_PARAMETERS);
    if (columns > 0 && rows > 0) {
        const H264_MB_INFO* row = mbInfo + ptrdiff_t(region.y / 16) * mbInfoStride + region.x / 16;
        for (int32_t r = 0; r < rows; ++r, row += mbInfoStride) {
            for (int32_t c = 0; c < columns; ++c) {
                if (bufferSize - written < H264_FRAME_INFO_RECORD_ROOM)
                    return QV_ERROR_BAD_SIZE;
                const size_t n = WriteRecord(start + written, row[c]);
                if (n == 0)
                    return QV_ERROR_NOT_IMPLEMENTED;
                written += n;
            }
        }
    }
    Put(start, offsetof(QV_H264_FRAME_PARAMETERS, size), uint32_t(written));
    dataSize = written;
    return QV_STATUS_OK;
}

}  // namespace QuovantSoftware
