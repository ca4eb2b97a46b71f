// Test-side model of direct prediction in frame and field pictures, from ITU-T H.264 clauses
// 8.4.1.2.1-8.4.1.2.3 in the standard's own formulation (colocated block by sample position,
// Table 8-6's choice of the colocated picture, MinPositive, median prediction, colZeroFlag, the
// vertical vector scale between frame and field data, the DistScaleFactor of POC distances),
// over a random scene of neighbours and colocated macroblocks; shared by the unit test and the
// differential fuzz target. MBAFF scenes add the macroblock pair: a frame or field macroblock
// over a progressive frame, a field pair or an MBAFF frame (Tables 8-6 and 8-8), the field
// reference lists of clause 8.4.2.1 and the neighbours of the other kind scaled (8.4.1.3.2).
#pragma once

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "qv_h264_decoder/macroblock/CH264DecompressorMBAFF.h"
#include "qv_h264_decoder/pictures/CH264Frame.h"
#include "qv_h264_decoder/macroblock/qv_h264_decompressor.h"

namespace h264test::direct {

using namespace QuovantSoftware;


constexpr int kWidth = 3;   // macroblocks
constexpr int kHeight = 4;  // macroblock rows

inline int Clip3(int lo, int hi, int v) { return std::clamp(v, lo, hi); }

// One list's motion of one 4x4 block as the standard states it.
struct Motion {
    bool used = false;
    int refIdx = -1;
    int mvx = 0;
    int mvy = 0;
};
struct BlockMotion {
    Motion l[2];
};

// What a neighbour partition offers to prediction of list l (8.4.1.3.2): refIdx -1 and a zero
// vector when not available, intra, or not predicting from the list.
struct Offer {
    bool available = false;
    int refIdx = -1;
    int mvx = 0;
    int mvy = 0;
};

inline Offer OfferOf(const H264_MB_INFO* mb, int raster, int l) {
    Offer o;
    if (mb == nullptr)
        return o;
    o.available = true;
    if (mb->mb_type < 256 || (mb->predType[raster] & (l + 1)) == 0)
        return o;
    o.refIdx = mb->refIdx[l][raster];
    o.mvx = mb->mv[l][raster].x;
    o.mvy = mb->mv[l][raster].y;
    return o;
}

inline int MinPositive(int x, int y) { return (x >= 0 && y >= 0) ? std::min(x, y) : std::max(x, y); }

inline int Median3(int a, int b, int c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

// vertMvScale of 8.4.1.2.3: how the colocated data's lines relate to the current picture's.
enum class VertScale { OneToOne, FrameToField, FieldToFrame };

struct Scene {
    std::mt19937 rng;
    H264_SEQ_PARAM_SET sps{};
    H264_SLICE_HEADER header{};
    CH264Frame cur;
    std::array<CH264Frame, 6> pics;  // candidates of list 0; pics[5] is list 1's first entry
    std::vector<H264_MB_INFO> curRecords = std::vector<H264_MB_INFO>(kWidth * kHeight);
    std::vector<H264_MB_INFO> colRecords = std::vector<H264_MB_INFO>(kWidth * kHeight);
    CH264Picture* refs[2][32] = {};
    eH264ReferenceType refTypes[2][32] = {};
    int16_t dsf[32] = {};
    int16_t iw[32][32] = {};
    int n0 = 1;
    int mbY = 1;
    bool fieldPair = false;
    // A field picture's scene: the current field's parity, and RefPicList1[0] a field (of
    // parity colParity) of a field pair or of a frame.
    bool curField = false;
    bool frameColocated = false;
    bool mbaffColocated = false;  // the frame is an MBAFF frame of pairs of either kind
    int curParity = 0;
    int colParity = 0;
    const H264_MB_INFO* neighbour[4] = {};  // A, B, C, D of the current macroblock
    int neighbourBlock[4] = {3, 12, 12, 15};  // the 4x4 block of each that borders it
    // An MBAFF scene: the current macroblock, Cur(1, mbY), is the top (mbY even) or bottom one
    // of its pair and a field (mbField) or frame macroblock; RefPicList1[0] is a progressive
    // frame (colKind 0), a field pair (1) or an MBAFF frame of pairs of either kind (2). refs,
    // refTypes, dsf, n0 and header are the macroblock's own: the frame's, or for a field
    // macroblock the field lists of its parity.
    bool mbaff = false;
    bool mbField = false;
    int colKind = 0;
    H264_REFERENCE_SET frameSet{};
    H264_REFERENCE_SET fieldSets[2]{};

    explicit Scene(uint32_t seed) : rng(seed) {}

    int Rand(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    H264_MB_INFO& Cur(int x, int y) { return curRecords[size_t(y * kWidth + x)]; }

    // A decoded neighbour: intra, or inter with a direction, index and vector per block.
    void RandomNeighbour(H264_MB_INFO& mb) {
        std::memset(&mb, 0, sizeof(mb));
        if (Rand(0, 5) == 0) {
            mb.mb_type = I_16x16;
            return;
        }
        mb.mb_type = B_16x16;
        for (int b = 0; b < 16; ++b) {
            mb.predType[b] = uint8_t(Rand(1, 3));
            for (int l = 0; l < 2; ++l) {
                mb.refIdx[l][b] = uint8_t(Rand(0, 3));
                mb.mv[l][b].x = int16_t(Rand(-3, 3) * (Rand(0, 3) == 0 ? 40 : 1));
                mb.mv[l][b].y = int16_t(Rand(-3, 3) * (Rand(0, 3) == 0 ? 40 : 1));
            }
        }
    }

    // A colocated macroblock that a real stream could hold: per partition one direction, one
    // reference and one vector per sub-partition of its shape.
    void RandomColocated(H264_MB_INFO& mb, bool field) {
        std::memset(&mb, 0, sizeof(mb));
        mb.isField = uint8_t(field);
        if (Rand(0, 5) == 0) {
            mb.mb_type = Rand(0, 1) ? I_16x16 : I_4x4;
            mb.mbDivType = mb.mb_type == I_4x4 ? Div_4x4 : Div_16x16;
            return;
        }
        mb.mb_type = B_8x8;
        mb.mbDivType = eH264DivBlockType(Rand(0, 3));
        // Partition of each block: which 8x8 (or larger) partition and which sub-partition.
        int part[16];
        int sub[16];
        for (int b = 0; b < 16; ++b) {
            const int x = b & 3, y = b >> 2;
            const int q = (y / 2) * 2 + x / 2;
            switch (mb.mbDivType) {
                case Div_16x16: part[b] = 0; sub[b] = 0; break;
                case Div_16x8: part[b] = y / 2; sub[b] = 0; break;
                case Div_8x16: part[b] = x / 2; sub[b] = 0; break;
                default: part[b] = q; sub[b] = 0; break;
            }
        }
        if (mb.mbDivType == Div_8x8)
            for (int q = 0; q < 4; ++q)
                mb.blockDivType[q] = uint8_t(Rand(Div_8x8, Div_4x4));
        for (int b = 0; b < 16; ++b) {
            const int x = b & 3, y = b >> 2;
            const int q = (y / 2) * 2 + x / 2;
            if (mb.mbDivType != Div_8x8)
                continue;
            switch (mb.blockDivType[q]) {
                case Div_8x4: sub[b] = y & 1; break;
                case Div_4x8: sub[b] = x & 1; break;
                case Div_4x4: sub[b] = (y & 1) * 2 + (x & 1); break;
                default: sub[b] = 0; break;
            }
        }
        int dir[4], ref[4][2], mvs[4][4][2][2];
        for (int p = 0; p < 4; ++p) {
            dir[p] = Rand(1, 3);
            for (int l = 0; l < 2; ++l) {
                // Mostly the first list entry, so that still blocks occur.
                ref[p][l] = Rand(0, 2) == 0 ? Rand(0, 30) : 0;
                for (int s = 0; s < 4; ++s)
                    for (int c = 0; c < 2; ++c)
                        mvs[p][s][l][c] = Rand(0, 2) ? Rand(-2, 2) : Rand(-300, 300);
            }
        }
        for (int b = 0; b < 16; ++b) {
            const int p = part[b];
            mb.predType[b] = uint8_t(dir[p]);
            for (int l = 0; l < 2; ++l) {
                mb.refIdx[l][b] = uint8_t(ref[p][l] & 3);
                mb.refNum[l][b] = uint8_t(ref[p][l]);  // an ordinal, possibly of no list-0 picture
                mb.mv[l][b].x = int16_t(mvs[p][sub[b]][l][0]);
                mb.mv[l][b].y = int16_t(mvs[p][sub[b]][l][1]);
            }
        }
    }

    void Build(bool inference, bool spatial, bool fieldColocated) {
        fieldPair = fieldColocated;
        sps.direct_8x8_inference_flag = uint8_t(inference || fieldColocated);
        header.slice_type = B_SLICE;
        header.direct_spatial_mv_pred_flag = uint8_t(spatial);
        n0 = Rand(1, 5);
        header.num_ref_idx_lx_active_minus1[0] = uint8_t(n0 - 1);
        mbY = fieldColocated ? Rand(1, 2) : 1;
        cur.m_picStructure = H264_PIC_FRAME;
        cur.PicOrderCnt = 20;
        cur.SetMbInfoPointer(curRecords.data(), kWidth);
        // Distinct ordinals and output times; list 0 holds the first n0 candidates in a random
        // order, list 1 starts with pics[5].
        std::vector<int> order = {0, 1, 2, 3, 4};
        std::shuffle(order.begin(), order.end(), rng);
        for (int i = 0; i < 6; ++i) {
            pics[size_t(i)].SetOrdinalNumber(uint32_t(i * 3 + 1));
            pics[size_t(i)].PicOrderCnt = Rand(0, 40) * 2;
            pics[size_t(i)].m_picStructure = H264_PIC_FRAME;
        }
        CH264Frame& col = pics[5];
        for (int i = 0; i < 32; ++i) {
            refs[0][i] = &pics[size_t(order[size_t(i % n0)])];
            refTypes[0][i] = Rand(0, 4) == 0 ? LONG_TERM_REFERENCE : SHORT_TERM_REFERENCE;
            refs[1][i] = &col;
            refTypes[1][i] = Rand(0, 3) == 0 ? LONG_TERM_REFERENCE : SHORT_TERM_REFERENCE;
        }
        // The colocated records name pictures by ordinal: some of list 0's, some of none.
        col.SetMbInfoPointer(colRecords.data(), kWidth);
        if (fieldColocated) {
            col.m_picStructure = H264_PIC_FIELD_PAIR;
            col.m_fields[0].PicOrderCnt = col.PicOrderCnt;
            col.m_fields[1].PicOrderCnt = col.PicOrderCnt + Rand(-1, 1) * 3;
        }
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                H264_MB_INFO& mb = colRecords[size_t(y * kWidth + x)];
                RandomColocated(mb, fieldColocated);
                for (int l = 0; l < 2; ++l)
                    for (int b = 0; b < 16; ++b) {
                        const int pick = mb.refNum[l][b];
                        const uint32_t frameOrdinal = pick < 24 ? refs[0][pick % n0]->m_ordinalFrameNum : 100;
                        mb.refNum[l][b] =
                            uint8_t(fieldColocated ? 2 * frameOrdinal + uint32_t(Rand(0, 1)) : frameOrdinal);
                    }
            }
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                RandomNeighbour(Cur(x, y));
        ComputeDistScaleFactors();
        PickNeighbours();
    }

    // The decompressor on the current macroblock, with the scene's neighbours.
    const CH264Picture& CurPic() const { return curField || (mbaff && mbField) ? cur.m_fields[curParity] : cur; }

    void ComputeDistScaleFactors() {
        for (int i = 0; i < 32; ++i) {
            // DistScaleFactor of clause 8.4.1.2.3 from the pictures' (or fields') output times.
            const int tb = Clip3(-128, 127, CurPic().PicOrderCnt - refs[0][i]->PicOrderCnt);
            const int td = Clip3(-128, 127, refs[1][0]->PicOrderCnt - refs[0][i]->PicOrderCnt);
            if (td == 0) {
                dsf[i] = 9999;  // never read: equal times keep mvCol
                continue;
            }
            const int tx = (16384 + std::abs(td / 2)) / td;
            dsf[i] = int16_t(Clip3(-1024, 1023, (tb * tx + 32) >> 6));
        }
    }

    void PickNeighbours() {
        const int x = 1;
        const bool have[4] = {Rand(0, 4) != 0, Rand(0, 4) != 0, Rand(0, 4) != 0, Rand(0, 4) != 0};
        neighbour[0] = have[0] ? &Cur(x - 1, mbY) : nullptr;
        neighbour[1] = have[1] ? &Cur(x, mbY - 1) : nullptr;
        neighbour[2] = have[2] ? &Cur(x + 1, mbY - 1) : nullptr;
        neighbour[3] = have[3] ? &Cur(x - 1, mbY - 1) : nullptr;
    }

    // A macroblock of a B field (bottom or top at random) whose RefPicList1[0] is a field of
    // a field pair (one to one) or of a frame (frame to field: the frame macroblocks T and U
    // above each other cover the field macroblock), or of an MBAFF frame, whose field pairs
    // give the macroblock of the current field's parity one to one. List 0 holds fields of
    // both parities.
    void BuildField(bool spatial, bool frameCol, bool mbaffCol = false) {
        curField = true;
        frameColocated = frameCol;
        mbaffColocated = frameCol && mbaffCol;
        fieldPair = false;
        sps.direct_8x8_inference_flag = 1;  // streams with field pictures must set it
        header.slice_type = B_SLICE;
        header.field_pic_flag = 1;
        curParity = Rand(0, 1);
        colParity = Rand(0, 1);
        header.bottom_field_flag = uint8_t(curParity);
        header.direct_spatial_mv_pred_flag = uint8_t(spatial);
        n0 = Rand(1, 6);
        header.num_ref_idx_lx_active_minus1[0] = uint8_t(n0 - 1);
        mbY = Rand(1, kHeight - 1);
        const eH264PicStructure parities[2] = {H264_PIC_UPPER_FIELD, H264_PIC_LOWER_FIELD};
        cur.m_picStructure = cur.m_frameStructure = H264_PIC_FIELD_PAIR;
        cur.m_fields[curParity].PicOrderCnt = 40 + curParity;
        cur.m_fields[curParity].m_picStructure = parities[curParity];
        cur.SetMbInfoPointer(curRecords.data(), kWidth);
        std::vector<const CH264Picture*> fields;
        for (int i = 0; i < 6; ++i) {
            CH264Frame& f = pics[size_t(i)];
            f.SetOrdinalNumber(uint32_t(i * 3 + 1));
            const eH264PicStructure s = (i == 5 && frameCol) ? H264_PIC_FRAME : H264_PIC_FIELD_PAIR;
            f.m_picStructure = f.m_frameStructure = s;
            f.m_fields[0].PicOrderCnt = Rand(0, 40) * 2;
            f.m_fields[1].PicOrderCnt = f.m_fields[0].PicOrderCnt + Rand(-1, 2);
            f.PicOrderCnt = std::min(f.m_fields[0].PicOrderCnt, f.m_fields[1].PicOrderCnt);
            for (int p = 0; p < 2; ++p) {
                f.m_fields[p].m_picStructure = parities[p];
                f.m_fields[p].m_frameStructure = s;
                if (i < 5)
                    fields.push_back(&f.m_fields[p]);
            }
        }
        std::shuffle(fields.begin(), fields.end(), rng);
        CH264Frame& col = pics[5];
        if (mbaffColocated)
            col.m_frameStructure = col.m_fields[0].m_frameStructure = col.m_fields[1].m_frameStructure =
                H264_PIC_FRAME_MBAFF;
        for (int i = 0; i < 32; ++i) {
            refs[0][i] = const_cast<CH264Picture*>(fields[size_t(i % n0)]);
            refTypes[0][i] = Rand(0, 4) == 0 ? LONG_TERM_REFERENCE : SHORT_TERM_REFERENCE;
            refs[1][i] = &col.m_fields[colParity];
            refTypes[1][i] = Rand(0, 3) == 0 ? LONG_TERM_REFERENCE : SHORT_TERM_REFERENCE;
        }
        // The colocated records cover the whole frame: field records interleave line by line.
        colRecords.assign(size_t(kWidth * 2 * kHeight), H264_MB_INFO{});
        col.SetMbInfoPointer(colRecords.data(), kWidth);
        bool pairField[kWidth] = {};
        for (int y = 0; y < 2 * kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                H264_MB_INFO& mb = colRecords[size_t(y * kWidth + x)];
                if (mbaffColocated && y % 2 == 0)
                    pairField[x] = Rand(0, 1) != 0;
                const bool fieldMb = !frameCol || (mbaffColocated && pairField[x]);
                RandomColocated(mb, fieldMb);
                // A field names fields, a frame names frames: of list 0's, or of none.
                for (int l = 0; l < 2; ++l)
                    for (int b = 0; b < 16; ++b) {
                        const int pick = mb.refNum[l][b];
                        const uint32_t field = pick < 24 ? refs[0][pick % n0]->m_ordinalFrameNum : 200u + (pick & 1);
                        mb.refNum[l][b] = uint8_t(fieldMb ? field : field / 2);
                    }
            }
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                RandomNeighbour(Cur(x, y));
        ComputeDistScaleFactors();
        PickNeighbours();
    }

    void BuildMbaff(bool spatial, int colStructure) {
        mbaff = true;
        colKind = colStructure;
        fieldPair = false;
        sps.direct_8x8_inference_flag = 1;  // frame_mbs_only_flag 0 requires it
        sps.frame_mbs_only_flag = 0;
        sps.mb_adaptive_frame_field_flag = 1;
        header.slice_type = B_SLICE;
        header.mbaff_pic_flag = 1;
        header.direct_spatial_mv_pred_flag = uint8_t(spatial);
        const int frames = Rand(1, 5);
        header.num_ref_idx_lx_active_minus1[0] = uint8_t(frames - 1);
        mbField = Rand(0, 1) != 0;
        const int bottom = Rand(0, 1);
        mbY = 2 * Rand(0, kHeight / 2 - 1) + bottom;
        curParity = bottom;
        cur.m_picStructure = H264_PIC_FRAME;
        cur.m_frameStructure = H264_PIC_FRAME_MBAFF;
        cur.m_fields[0].PicOrderCnt = 40;
        cur.m_fields[1].PicOrderCnt = 40 + Rand(-1, 2);
        cur.PicOrderCnt = std::min(cur.m_fields[0].PicOrderCnt, cur.m_fields[1].PicOrderCnt);
        cur.SetMbInfoPointer(curRecords.data(), kWidth);
        std::vector<int> order = {0, 1, 2, 3, 4};
        std::shuffle(order.begin(), order.end(), rng);
        eH264ReferenceType types[6];
        for (int i = 0; i < 6; ++i) {
            CH264Frame& f = pics[size_t(i)];
            f.SetOrdinalNumber(uint32_t(i * 3 + 1));
            f.m_fields[0].PicOrderCnt = Rand(0, 40) * 2;
            f.m_fields[1].PicOrderCnt = f.m_fields[0].PicOrderCnt + Rand(-1, 2);
            f.PicOrderCnt = std::min(f.m_fields[0].PicOrderCnt, f.m_fields[1].PicOrderCnt);
            f.m_picStructure = f.m_frameStructure = H264_PIC_FRAME;
            types[i] = Rand(0, 3) == 0 ? LONG_TERM_REFERENCE : SHORT_TERM_REFERENCE;
        }
        CH264Frame& col = pics[5];
        if (colKind == 1) {
            col.m_picStructure = col.m_frameStructure = H264_PIC_FIELD_PAIR;
        } else if (colKind == 2) {
            col.m_frameStructure = H264_PIC_FRAME_MBAFF;
        }
        for (CH264Picture& field : col.m_fields)
            field.m_frameStructure = col.m_frameStructure;
        // The frame lists, and each parity's field lists: entry 2i the field of frame i with
        // that parity, 2i + 1 the other field.
        for (int i = 0; i < 32; ++i) {
            const int k = order[size_t(i % frames)];
            frameSet.pRefs[0][i] = &pics[size_t(k)];
            frameSet.refTypes[0][i] = types[k];
            frameSet.pRefs[1][i] = &col;
            frameSet.refTypes[1][i] = types[5];
            for (int p = 0; p < 2; ++p) {
                const int kf = order[size_t((i / 2) % frames)];
                fieldSets[p].pRefs[0][i] = &pics[size_t(kf)].m_fields[(i & 1) ? 1 - p : p];
                fieldSets[p].refTypes[0][i] = types[kf];
                fieldSets[p].pRefs[1][i] = &col.m_fields[(i & 1) ? 1 - p : p];
                fieldSets[p].refTypes[1][i] = types[5];
            }
        }
        const H264_REFERENCE_SET& own = mbField ? fieldSets[bottom] : frameSet;
        for (int l = 0; l < 2; ++l)
            for (int i = 0; i < 32; ++i) {
                refs[l][i] = own.pRefs[l][i];
                refTypes[l][i] = own.refTypes[l][i];
            }
        n0 = mbField ? 2 * frames : frames;
        if (mbField) {
            header.num_ref_idx_lx_active_minus1[0] = uint8_t(2 * frames - 1);
            header.bottom_field_flag = uint8_t(bottom);
        }
        // Colocated records of the kinds the structure allows, pairs alike in kind; frame
        // macroblocks name frames, field macroblocks fields (of list 0's frames, or of none).
        col.SetMbInfoPointer(colRecords.data(), kWidth);
        for (int y = 0; y < kHeight; y += 2)
            for (int x = 0; x < kWidth; ++x) {
                const bool field = colKind == 1 || (colKind == 2 && Rand(0, 1) != 0);
                for (int r = 0; r < 2; ++r) {
                    H264_MB_INFO& mb = colRecords[size_t((y + r) * kWidth + x)];
                    RandomColocated(mb, field);
                    for (int l = 0; l < 2; ++l)
                        for (int b = 0; b < 16; ++b) {
                            const int pick = mb.refNum[l][b];
                            const uint32_t frameOrdinal =
                                pick < 24 ? frameSet.pRefs[0][pick % frames]->m_ordinalFrameNum : 100;
                            // One field a partition: its parity from the partition's index.
                            mb.refNum[l][b] = uint8_t(field ? 2 * frameOrdinal + (mb.refIdx[l][b] & 1u) : frameOrdinal);
                        }
                }
            }
        // Neighbours of either kind on the columns beside the current macroblock, each at one of
        // the blocks the pair tables can name.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                RandomNeighbour(Cur(x, y));
                Cur(x, y).isField = uint8_t(Rand(0, 1));
            }
        const bool have[4] = {Rand(0, 4) != 0, Rand(0, 4) != 0, Rand(0, 4) != 0, Rand(0, 4) != 0};
        neighbour[0] = have[0] ? &Cur(0, Rand(0, kHeight - 1)) : nullptr;
        neighbour[1] = have[1] ? &Cur(2, Rand(0, kHeight - 1)) : nullptr;
        neighbour[2] = have[2] ? &Cur(2, Rand(0, kHeight - 1)) : nullptr;
        neighbour[3] = have[3] ? &Cur(0, Rand(0, kHeight - 1)) : nullptr;
        neighbourBlock[0] = 4 * Rand(0, 3) + 3;
        neighbourBlock[3] = 4 * Rand(0, 3) + 3;
        ComputeDistScaleFactors();
    }

    // The walk on the current macroblock (in macroblock row walkRow of its picture) with the
    // scene's neighbours, lists and parameter sets.
    void BindWalk(CH264Decompressor& d, uint32_t walkRow) {
        d.m_pSeqParamSet = &sps;
        d.m_pSlcHeader = &header;
        d.m_pPic = const_cast<CH264Picture*>(&CurPic());
        d.m_pRefs = refs;
        d.m_pRefTypes = refTypes;
        d.m_pDistScaleFactorsMV = dsf;
        d.m_pDistScaleFactorsIW = iw;
        d.m_pMbInfoBase = curRecords.data();
        d.m_mbInfoStride = kWidth;
        d.m_mbWidth = kWidth;
        d.m_mbX = 1;
        d.m_mbY = walkRow;
        d.m_mbAddr = uint32_t(mbY * kWidth + 1);
        d.m_pMbInfo = &Cur(1, mbY);
        H264_MB_INFO* const a = const_cast<H264_MB_INFO*>(neighbour[0]);
        for (H264_MB_INFO*& p : d.m_pLeftMb)
            p = a;
        d.m_leftLumaBlock[0] = uint32_t(neighbourBlock[0]);
        d.m_pAboveMb = const_cast<H264_MB_INFO*>(neighbour[1]);
        d.m_pAboveRightMb = const_cast<H264_MB_INFO*>(neighbour[2]);
        d.m_pAboveLeftMb[0] = const_cast<H264_MB_INFO*>(neighbour[3]);
        d.m_aboveLeftLumaBlock[0] = uint32_t(neighbourBlock[3]);
        d.m_pAboveLeftMb[1] = d.m_pAboveLeftMb[2] = d.m_pAboveLeftMb[3] = a;
        std::memset(d.m_pMbInfo, 0, sizeof(H264_MB_INFO));
    }

    void Bind(CH264Decompressor& d) {
        BindWalk(d, uint32_t(mbY));
        d.PrepareColocated();
        d.SetColocatedMb();
    }

    // The MBAFF walk on the current macroblock as the pair rows leave it: the colocated pair
    // prepared against the frame, then the macroblock's own picture, lists and colocated one.
    void BindMbaff(CH264DecompressorMBAFF& d) {
        BindWalk(d, uint32_t(mbField ? mbY / 2 : mbY));
        d.m_pPic = &cur;
        d.m_pPicFrame = &cur;
        d.m_pPicFields[0] = &cur.m_fields[0];
        d.m_pPicFields[1] = &cur.m_fields[1];
        d.m_pFrameRefSet = &frameSet;
        d.m_pFieldRefSet[0] = &fieldSets[0];
        d.m_pFieldRefSet[1] = &fieldSets[1];
        d.m_mbUnit = 2;
        d.pairMbY = uint32_t(mbY & ~1);
        d.m_pMbInfo->isField = uint8_t(mbField);
        d.PrepareColocated();
        d.m_pPic = const_cast<CH264Picture*>(&CurPic());
        if (mbY & 1)
            d.SetColocatedMbBottom();
        else
            d.SetColocatedMbTop();
    }

    // The colocated macroblock and block of current block b (8.4.1.2.1, Tables 8-6 and 8-8).
    void Colocated(int b, const H264_MB_INFO*& mb, int& block, VertScale& scale) const {
        const int q = (b >> 3) * 2 + ((b & 3) >> 1);
        const int sub = ((b >> 2) & 1) * 2 + (b & 1);
        const int luma4x4BlkIdx = sps.direct_8x8_inference_flag ? 5 * q : 4 * q + sub;
        const int xCol = 8 * ((luma4x4BlkIdx / 4) % 2) + 4 * ((luma4x4BlkIdx % 4) % 2);
        const int yCol = 8 * ((luma4x4BlkIdx / 4) / 2) + 4 * ((luma4x4BlkIdx % 4) / 2);
        if (mbaff) {
            // The colocated pair at the current pair's place; a field pair is its two fields'
            // macroblocks at the pair row, top field's first, in a field pair and in an MBAFF
            // frame alike.
            const int pairTop = mbY & ~1;
            const int bottom = mbY & 1;
            const bool colField = colKind == 1 || (colKind == 2 && colRecords[size_t(pairTop * kWidth + 1)].isField);
            if (mbField == colField) {
                // Frame over frame: the same macroblock. Field over field: the field of the
                // macroblock's own parity (Table 8-6), the same macroblock of the pair.
                mb = &colRecords[size_t((pairTop + bottom) * kWidth + 1)];
                block = (yCol / 4) * 4 + xCol / 4;
                scale = VertScale::OneToOne;
            } else if (mbField) {
                // mbAddrCol7: the frame pair's top macroblock for the upper half, its bottom one
                // for the lower, at yM = (2 yCol) % 16.
                mb = &colRecords[size_t((pairTop + yCol / 8) * kWidth + 1)];
                const int yM = (2 * yCol) % 16;
                block = (yM / 4) * 4 + xCol / 4;
                scale = VertScale::FrameToField;
            } else {
                // mbAddrCol5/6: the field nearer the current frame in output order, the bottom
                // one on a tie; yM = 8 (CurrMbAddr % 2) + 4 (yCol / 8).
                const CH264Frame& col = pics[5];
                const int top = std::abs(col.m_fields[0].PicOrderCnt - cur.PicOrderCnt);
                const int bot = std::abs(col.m_fields[1].PicOrderCnt - cur.PicOrderCnt);
                mb = &colRecords[size_t((pairTop + (top < bot ? 0 : 1)) * kWidth + 1)];
                const int yM = 8 * bottom + 4 * (yCol / 8);
                block = (yM / 4) * 4 + xCol / 4;
                scale = VertScale::FieldToFrame;
            }
            return;
        }
        if (curField && mbaffColocated && colRecords[size_t(2 * mbY * kWidth + 1)].isField) {
            // mbAddrCol3: of the MBAFF frame's field pair, the macroblock of the current field's
            // parity.
            mb = &colRecords[size_t((2 * mbY + curParity) * kWidth + 1)];
            block = (yCol / 4) * 4 + xCol / 4;
            scale = VertScale::OneToOne;
            return;
        }
        if (curField && !frameColocated) {
            // The field RefPicList1[0] itself, in the frame's interleaved records.
            mb = &colRecords[size_t((2 * mbY + colParity) * kWidth + 1)];
            block = (yCol / 4) * 4 + xCol / 4;
            scale = VertScale::OneToOne;
            return;
        }
        if (curField) {
            // mbAddrCol6: the frame macroblock T (yCol < 8) or U below it, at yM = (2 yCol) % 16.
            mb = &colRecords[size_t((2 * mbY + yCol / 8) * kWidth + 1)];
            const int yM = (2 * yCol) % 16;
            block = (yM / 4) * 4 + xCol / 4;
            scale = VertScale::FrameToField;
            return;
        }
        if (!fieldPair) {
            mb = &colRecords[size_t(mbY * kWidth + 1)];
            block = (yCol / 4) * 4 + xCol / 4;
            scale = VertScale::OneToOne;
            return;
        }
        // The field nearer in output order, the bottom one on a tie.
        const CH264Frame& col = pics[5];
        const int top = std::abs(col.m_fields[0].PicOrderCnt - cur.PicOrderCnt);
        const int bottom = std::abs(col.m_fields[1].PicOrderCnt - cur.PicOrderCnt);
        const int parity = top < bottom ? 0 : 1;
        const int fieldRow = mbY / 2;
        mb = &colRecords[size_t((2 * fieldRow + parity) * kWidth + 1)];
        const int yM = 8 * (mbY % 2) + 4 * (yCol / 8);
        block = (yM / 4) * 4 + xCol / 4;
        scale = VertScale::FieldToFrame;
    }

    void ColocatedMotion(int b, int& refIdxCol, int& mvx, int& mvy, int& refNumCol, VertScale& scale) const {
        const H264_MB_INFO* mb;
        int c;
        Colocated(b, mb, c, scale);
        if (mb->mb_type < 256) {
            refIdxCol = -1;
            mvx = mvy = 0;
            refNumCol = -1;
            return;
        }
        const int l = (mb->predType[c] & 1) ? 0 : 1;
        refIdxCol = mb->refIdx[l][c];
        refNumCol = mb->refNum[l][c];
        mvx = mb->mv[l][c].x;
        mvy = mb->mv[l][c].y;
    }

    BlockMotion Spatial(int b) const {
        BlockMotion r;
        int refIdx[2];
        Offer off[2][3];
        // A neighbour of the other kind in the current macroblock's units (8.4.1.3.2): for a
        // field macroblock a frame neighbour's index doubled and vertical component halved
        // toward zero, for a frame macroblock a field neighbour's index halved and vertical
        // component doubled.
        auto offer = [&](int n, int l) {
            Offer o = OfferOf(neighbour[n], neighbourBlock[n], l);
            if (!mbaff || o.refIdx < 0 || (neighbour[n]->isField != 0) == mbField)
                return o;
            if (mbField) {
                o.refIdx *= 2;
                o.mvy /= 2;
            } else {
                o.refIdx /= 2;
                o.mvy *= 2;
            }
            return o;
        };
        for (int l = 0; l < 2; ++l) {
            const Offer a = offer(0, l);
            const Offer bb = offer(1, l);
            Offer c = offer(2, l);
            if (!c.available)
                c = offer(3, l);
            off[l][0] = a;
            off[l][1] = bb;
            off[l][2] = c;
            refIdx[l] = MinPositive(a.refIdx, MinPositive(bb.refIdx, c.refIdx));
        }
        if (refIdx[0] < 0 && refIdx[1] < 0) {
            for (int l = 0; l < 2; ++l)
                r.l[l] = {true, 0, 0, 0};
            return r;
        }
        // The colocated vector as stored: spatial direct does not scale it between frame and field.
        int refIdxCol, cmx, cmy, refNum;
        VertScale scale;
        ColocatedMotion(b, refIdxCol, cmx, cmy, refNum, scale);
        const bool colZero = refTypes[1][0] == SHORT_TERM_REFERENCE && refIdxCol == 0 && cmx >= -1 && cmx <= 1 &&
                             cmy >= -1 && cmy <= 1;
        for (int l = 0; l < 2; ++l) {
            if (refIdx[l] < 0)
                continue;
            Offer a = off[l][0], bb = off[l][1], c = off[l][2];
            if (!bb.available && !c.available && a.available)
                bb = c = a;
            int mvx, mvy;
            const int matches = int(a.refIdx == refIdx[l]) + int(bb.refIdx == refIdx[l]) + int(c.refIdx == refIdx[l]);
            if (matches == 1) {
                const Offer& m = a.refIdx == refIdx[l] ? a : bb.refIdx == refIdx[l] ? bb : c;
                mvx = m.mvx;
                mvy = m.mvy;
            } else {
                mvx = Median3(a.mvx, bb.mvx, c.mvx);
                mvy = Median3(a.mvy, bb.mvy, c.mvy);
            }
            if (refIdx[l] == 0 && colZero)
                mvx = mvy = 0;
            r.l[l] = {true, refIdx[l], mvx, mvy};
        }
        return r;
    }

    BlockMotion Temporal(int b) const {
        BlockMotion r;
        int refIdxCol, cmx, cmy, refNum;
        VertScale scale;
        ColocatedMotion(b, refIdxCol, cmx, cmy, refNum, scale);
        if (scale == VertScale::FieldToFrame)
            cmy *= 2;
        if (scale == VertScale::FrameToField)
            cmy /= 2;
        int refIdxL0 = 0;
        if (refIdxCol >= 0) {
            // The lowest list-0 index naming refPicCol: the frame holding the colocated field's
            // reference (field to frame), the field of the colocated frame's reference with the
            // current field's parity (frame to field), or the reference itself (one to one).
            const uint32_t want = scale == VertScale::FieldToFrame   ? uint32_t(refNum) / 2
                                  : scale == VertScale::FrameToField ? 2 * uint32_t(refNum) + uint32_t(curParity)
                                                                     : uint32_t(refNum);
            for (int i = 0; i < n0; ++i)
                if (refs[0][i]->m_ordinalFrameNum == want) {
                    refIdxL0 = i;
                    break;
                }
        }
        int mvx = cmx, mvy = cmy;
        const int td = Clip3(-128, 127, refs[1][0]->PicOrderCnt - refs[0][refIdxL0]->PicOrderCnt);
        if (refTypes[0][refIdxL0] != LONG_TERM_REFERENCE && td != 0) {
            const int tb = Clip3(-128, 127, CurPic().PicOrderCnt - refs[0][refIdxL0]->PicOrderCnt);
            const int tx = (16384 + std::abs(td / 2)) / td;
            const int scale = Clip3(-1024, 1023, (tb * tx + 32) >> 6);
            mvx = int16_t((scale * cmx + 128) >> 8);
            mvy = int16_t((scale * cmy + 128) >> 8);
        }
        r.l[0] = {true, refIdxL0, mvx, mvy};
        r.l[1] = {true, 0, int16_t(mvx - cmx), int16_t(mvy - cmy)};
        return r;
    }
};

// The first block and list where the decompressor's record leaves the model; empty when none.
inline std::string FirstMismatch(const Scene& s, const H264_MB_INFO& mb) {
    for (int b = 0; b < 16; ++b) {
        const BlockMotion want = s.header.direct_spatial_mv_pred_flag ? s.Spatial(b) : s.Temporal(b);
        for (int l = 0; l < 2; ++l) {
            const std::string at = "block " + std::to_string(b) + " list " + std::to_string(l) + ": ";
            const bool used = (mb.predType[b] & (l + 1)) != 0;
            if (used != want.l[l].used)
                return at + (used ? "used, the model's not" : "unused, the model's used");
            if (!used)
                continue;
            if (int(mb.refIdx[l][b]) != want.l[l].refIdx)
                return at + "refIdx " + std::to_string(mb.refIdx[l][b]) + ", model " + std::to_string(want.l[l].refIdx);
            if (mb.mv[l][b].x != want.l[l].mvx || mb.mv[l][b].y != want.l[l].mvy)
                return at + "mv (" + std::to_string(mb.mv[l][b].x) + ", " + std::to_string(mb.mv[l][b].y) + "), model (" +
                       std::to_string(want.l[l].mvx) + ", " + std::to_string(want.l[l].mvy) + ")";
            // Deblocking compares pictures: refNum names the picture refIdx does.
            if (mb.refNum[l][b] != uint8_t(s.refs[l][mb.refIdx[l][b]]->m_ordinalFrameNum))
                return at + "refNum";
        }
    }
    return "";
}

// The decompressor's direct prediction of its current macroblock as B_8x8 with four direct
// quadrants (sub_mb_type 0 throughout), then each quadrant's reference numbers of both lists.
inline void PredictDirectQuadrants(CH264Decompressor& d) {
    H264_MB_INFO& mb = *d.m_pMbInfo;
    mb.mb_type = B_8x8;
    mb.mbDivType = Div_8x8;
    d.ReconstructMotionVectorsBMacroBlock();
    d.SetReferenceNumbersMacroBlock(PredForward);
    d.SetReferenceNumbersMacroBlock(PredBackward);
}

}  // namespace h264test::direct
