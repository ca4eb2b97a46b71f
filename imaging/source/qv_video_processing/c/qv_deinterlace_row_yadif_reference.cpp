// The six YADIF reference rows: grey or planar planes, and the packed 4:2:2
// orders, whose luma and two chroma streams each take a pass of their own.
#include "qv_video_processing/qv_deinterlace_row_yadif.h"
#include "qv_video_processing/qv_deinterlace_row_yadif_rows.h"

namespace {

// Offsets of Y, the first and the second chroma byte inside a pixel pair.
template <bool check, ptrdiff_t y, ptrdiff_t c0, ptrdiff_t c1>
void packed_row(uint8_t* pbDst, const uint8_t* pbPrev, const uint8_t* pbCur, const uint8_t* pbNext, ptrdiff_t stride,
                uint32_t width, eFieldPosition parity)
{
    qv_deinterlace_row_yadif<2, check>(pbDst + y, pbPrev + y, pbCur + y, pbNext + y, stride, width, parity);
    qv_deinterlace_row_yadif<4, check>(pbDst + c0, pbPrev + c0, pbCur + c0, pbNext + c0, stride, width >> 1, parity);
    qv_deinterlace_row_yadif<4, check>(pbDst + c1, pbPrev + c1, pbCur + c1, pbNext + c1, stride, width >> 1, parity);
}

} // namespace

QV_YADIF_ROW(qv_deinterlace_row_yadif_mode0_y400_8u_reference)
{
    qv_deinterlace_row_yadif<1, true>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}

QV_YADIF_ROW(qv_deinterlace_row_yadif_mode2_y400_8u_reference)
{
    qv_deinterlace_row_yadif<1, false>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}

QV_YADIF_ROW(qv_deinterlace_row_yadif_mode0_uyvy_8u_reference)
{
    packed_row<true, 1, 0, 2>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}

QV_YADIF_ROW(qv_deinterlace_row_yadif_mode2_uyvy_8u_reference)
{
    packed_row<false, 1, 0, 2>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}

QV_YADIF_ROW(qv_deinterlace_row_yadif_mode0_yuy2_8u_reference)
{
    packed_row<true, 0, 1, 3>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}

QV_YADIF_ROW(qv_deinterlace_row_yadif_mode2_yuy2_8u_reference)
{
    packed_row<false, 0, 1, 3>(pbDst, pbPrev, pbCur, pbNext, stride, width, parity);
}
