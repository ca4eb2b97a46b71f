// The output conversion unit of worker 0: once the frame due for output is ready, its cropped
// planes are converted (and resized when the sizes differ) into the destination's image, and
// the destination learns the picture's time, structure and aspect ratio; a destination offering
// the H.264 sample interfaces also gets the frame type, profile, level and the per-macroblock
// description.
#pragma once

#include <memory>

#include "qv_basic/qv_basic_types.h"
#include "qv_h264_decoder/pictures/CH264Picture.h"
#include "qv_h264_decoder/core/CH264ProcessingUnit.h"
#include "qv_services/qv_color_conversion.h"

// The converter's function: by the source's format, IMC4, S420, Y422 or S422 into the
// destination's format; any other source QV_ERROR_UNSUPPORTED.
eQvStatus H264ConversionFunction(const IMAGE* destination, const IMAGE* source);

class CH264ColorCnvProcessingUnit : public CH264ProcessingUnit {
public:
    using CH264ProcessingUnit::CH264ProcessingUnit;
    eQvStatus Initialize() override;
    bool LoadJob(const H264FrameList& dpb) override;
    // 0 once the picture is in the destination. A failure gives the job up as well (the frame
    // counts as shown) and is kept for DecodeFrame to report.
    int DoJob() override;
    void HandleError() override;
    void UnloadJob() override;

    // The failure of the last conversion, QV_STATUS_OK if none; reading clears it.
    eQvStatus TakeStatus() override {
        const eQvStatus s = m_status;
        m_status = QV_STATUS_OK;
        return s;
    }

private:
    eQvStatus Convert();

    H264_COLOR_CONVERTING_CONTEXT m_cnvCtx{};
    std::shared_ptr<QuovantSoftware::IImageConverter> m_pConverter;
    eQvStatus m_status = QV_STATUS_OK;
};
