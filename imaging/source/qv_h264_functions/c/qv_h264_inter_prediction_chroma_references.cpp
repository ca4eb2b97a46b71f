// Reference rows of chroma prediction: the bilinear eighth-sample interpolation of ITU-T H.264
// clause 8.4.2.2.2; the kinds differ only in which fractions may be non-zero.
#include "qv_h264_functions/c/qv_h264_inter_prediction_reference.h"
#include "qv_h264_functions/qv_h264_inter_prediction_rows.h"

namespace {

// Builds each chroma sample from up to four neighbouring source samples, weighted by the
// eighth-sample fractions of the vector. The macros below wrap this one template into rows for
// four kinds, three widths and two sample sizes. The kind never reaches the template: the
// fractions in the record alone decide which neighbours are read.
template <int width, class data_t>
void predict(const QV_PREDICT_INTER<data_t>* p)
{
    // The mask also works for negative vectors: -3 & 7 is 5. The whole-sample part is not applied
    // here, so pSource must already include it.
    const int xf = p->mv.vector.x & 7;
    const int yf = p->mv.vector.y & 7;
    const int height = 1 << p->log2BlockSize.height;
    const data_t* s = p->pSource;
    const int64_t st = p->srcStride;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The four weights add up to 64: fractions 3 and 2 give 30 + 18 + 10 + 6. The result
            // therefore stays within the source range and needs no clip.
            int32_t v = (8 - xf) * (8 - yf) * s[y * st + x];
            // A neighbour is read only when its weight is non-zero, so a zero fraction needs no
            // extra column or row.
            if (xf)
                v += xf * (8 - yf) * s[y * st + x + 1];
            if (yf)
                v += (8 - xf) * yf * s[(y + 1) * st + x];
            if (xf && yf)
                v += xf * yf * s[(y + 1) * st + x + 1];
            p->pDestination[y * p->dstStride + x] = static_cast<data_t>((v + 32) >> 6);
        }
}

} // namespace

#define QV_CHROMA_ROW(kind, width)                                                                                     \
    void qv_predict_inter_chroma_##kind##_w##width##_h264_8u_reference(const QV_PREDICT_INTER_8U* p)                   \
    {                                                                                                                  \
        predict<width>(p);                                                                                             \
    }                                                                                                                  \
    void qv_predict_inter_chroma_##kind##_w##width##_h264_16u_reference(const QV_PREDICT_INTER_16U* p)                 \
    {                                                                                                                  \
        predict<width>(p);                                                                                             \
    }
#define QV_CHROMA_WIDTH(width)                                                                                         \
    QV_CHROMA_ROW(copy, width) QV_CHROMA_ROW(horz, width) QV_CHROMA_ROW(vert, width) QV_CHROMA_ROW(frac, width)

QV_CHROMA_WIDTH(2)
QV_CHROMA_WIDTH(4)
QV_CHROMA_WIDTH(8)
