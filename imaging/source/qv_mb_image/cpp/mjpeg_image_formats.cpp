// The colour formats of the JPEG MCU readers and writers, with their kernels
// and the bytes one MCU column takes in a line.
#include <cstring>

#include "qv_codec/qv_codec_load_mcu.h"
#include "qv_codec/qv_codec_save_mcu.h"
#include "qv_mb_image/MJPEGImageReaders.h"
#include "qv_mb_image/TMJPEGImageWriter.h"
#include "qv_mb_image/TMJPEGImageWriter420.h"

namespace QuovantSoftware {

namespace {

template <typename Fn>
struct FormatRow {
    eColorFormat format;
    Fn kernel;
    ptrdiff_t mbStep;
    // The same bytes with streaming stores, for pictures past the temporal
    // limit; null for layouts whose MCU rows are not whole 64-byte lines
    // (streaming the half lines of UYVY was slower at 1080p than storing).
    Fn nonTemporal = nullptr;
};

constexpr FormatRow<load_mcu_t> kLoad422[] = {
    {QV_FORMAT_BGR, qvLoad422MCUFromBGRImage_MJPG, 48},   {QV_FORMAT_BGRA, qvLoad422MCUFromBGRAImage_MJPG, 64},
    {QV_FORMAT_UYVY, qvLoad422MCUFromUYVYImage_MJPG, 32}, {QV_FORMAT_YUY2, qvLoad422MCUFromYUY2Image_MJPG, 32},
    {QV_FORMAT_YVYU, qvLoad422MCUFromYVYUImage_MJPG, 32}, {QV_FORMAT_Y16, qvLoad422MCUFromY16Image_MJPG, 32},
    {QV_FORMAT_Y16A, qvLoad422MCUFromY16AImage_MJPG, 48},
};
constexpr FormatRow<save_mcu_t> kSave422[] = {
    {QV_FORMAT_BGR, qvSave422MCUToBGRImage_MJPG, 48},   {QV_FORMAT_BGRA, qvSave422MCUToBGRAImage_MJPG, 64, qvSave422MCUToBGRAImageNonTemporal_MJPG},
    {QV_FORMAT_AYUV, qvSave422MCUToAYUVImage_MJPG, 64}, {QV_FORMAT_UYVY, qvSave422MCUToUYVYImage_MJPG, 32},
    {QV_FORMAT_YUY2, qvSave422MCUToYUY2Image_MJPG, 32}, {QV_FORMAT_YVYU, qvSave422MCUToYVYUImage_MJPG, 32},
    {QV_FORMAT_Y16, qvSave422MCUToY16Image_MJPG, 32},   {QV_FORMAT_Y16A, qvSave422MCUToY16AImage_MJPG, 48},
};
constexpr FormatRow<save_mcu_t> kSave420[] = {
    {QV_FORMAT_BGR, qvSave420MCUToBGRImage_MJPG, 48},   {QV_FORMAT_BGRA, qvSave420MCUToBGRAImage_MJPG, 64},
    {QV_FORMAT_UYVY, qvSave420MCUToUYVYImage_MJPG, 32}, {QV_FORMAT_YUY2, qvSave420MCUToYUY2Image_MJPG, 32},
    {QV_FORMAT_YVYU, qvSave420MCUToYVYUImage_MJPG, 32},
};

// The load kernels fill `rows` lines of each of the four blocks and leave the
// others as they were: stale samples there would reach the transform, cost
// bits and, once quantised, bleed into the picture's own lines.
void RepeatLastLine(int16_t* psMCU, uint32_t rows)
{
    if (rows == 0 || rows >= 8)
        return;
    for (int b = 0; b < 4; ++b) {
        int16_t* block = psMCU + 64 * b;
        for (uint32_t r = rows; r < 8; ++r)
            std::memcpy(block + 8 * r, block + 8 * (rows - 1), 8 * sizeof(int16_t));
    }
}

// The row's kernel for a destination of mbStep / 16 bytes a pixel.
save_mcu_t SaveKernel(const FormatRow<save_mcu_t>& row, const IMAGE& destination)
{
    const size_t bytes = size_t(destination.format.dimension.width) * destination.format.dimension.height *
                         size_t(row.mbStep / 16);
    return row.nonTemporal && qvIsBeyondTemporalLimit(bytes) ? row.nonTemporal : row.kernel;
}

template <typename Fn, size_t N>
const FormatRow<Fn>* FindFormat(const FormatRow<Fn> (&rows)[N], eColorFormat format)
{
    for (const auto& r : rows)
        if (r.format == format)
            return &r;
    return nullptr;
}

} // namespace

template <uint32_t progressive>
eQvStatus TMJPEGImageWriter<progressive>::SetDestination(const IMAGE& destination, uint32_t fieldNum, uint32_t flags)
{
    this->Prepare(destination, fieldNum, flags);
    const auto* row = FindFormat(kSave422, destination.format.colorFormat);
    this->m_pSaveFunc = row ? SaveKernel(*row, destination) : nullptr;
    if (progressive && this->m_fieldNum != 0) {
        this->m_pSaveFunc = nullptr;
        this->m_mbStep = 0;
        return QV_ERROR_INVALID_PARAMETER;
    }
    return this->Complete(row != nullptr, row ? row->mbStep : 0);
}

template <uint32_t progressive>
eQvStatus TMJPEGImageWriter420<progressive>::SetDestination(const IMAGE& destination, uint32_t fieldNum,
                                                            uint32_t flags)
{
    this->Prepare(destination, fieldNum, flags);
    const auto* row = FindFormat(kSave420, destination.format.colorFormat);
    this->m_pSaveFunc = row ? row->kernel : nullptr;
    if (progressive && this->m_fieldNum != 0) {
        this->m_pSaveFunc = nullptr;
        this->m_mbStep = 0;
        return QV_ERROR_INVALID_PARAMETER;
    }
    return this->Complete(row != nullptr, row ? row->mbStep : 0);
}

template class TMJPEGImageWriter<0>;
template class TMJPEGImageWriter<1>;
template class TMJPEGImageWriter420<0>;
template class TMJPEGImageWriter420<1>;

namespace MJPEG {

eQvStatus CImageReader::SetSource(const IMAGE& source, uint32_t fieldNum, uint32_t flags)
{
    Prepare(source, fieldNum, flags);
    const auto* row = FindFormat(kLoad422, source.format.colorFormat);
    m_pLoadFunc = row ? row->kernel : nullptr;
    return Complete(row != nullptr, row ? row->mbStep : 0);
}

eQvStatus CFieldReader::SetSource(const IMAGE& source, uint32_t, uint32_t)
{
    Prepare(source, 0, 0);
    const auto* row = FindFormat(kLoad422, source.format.colorFormat);
    m_pLoadFunc = row ? row->kernel : nullptr;
    return Complete(row != nullptr, row ? row->mbStep : 0);
}

void CImageReader::LoadMb(int16_t* psMCU)
{
    const bool loads = m_mcu.height != 0 && m_pLoadFunc && m_mbX < m_mbWidth;
    QuovantSoftware::CImageReader<8, 0>::LoadMb(psMCU);
    if (loads)
        RepeatLastLine(psMCU, m_mcu.height);
}

void CFieldReader::LoadMb(int16_t* psMCU)
{
    const bool loads = m_mcu.height != 0 && m_pLoadFunc && m_mbX < m_mbWidth;
    QuovantSoftware::CImageReader<8, 1>::LoadMb(psMCU);
    if (loads)
        RepeatLastLine(psMCU, m_mcu.height);
}

} // namespace MJPEG

} // namespace QuovantSoftware
