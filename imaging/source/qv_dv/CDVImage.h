// A 720-sample picture of a DV, DVCPRO or DVCPRO50 frame and where each
// compressed macroblock of its layout lies in it. The writer and reader
// derived from it move the macroblocks.
#pragma once

#include "qv_basic/qv_basic_types.h"
#include "qv_basic/qv_image_types.h"
#include "qv_basic/qv_stream_types.h"
#include "qv_dv/qv_dv_geometry.h"
#include "qv_dv/qv_dv_mcu_kernels.h"

#include <cstdint>

namespace QuovantSoftware {

class CDVImage {
public:
    CDVImage() = default;
    virtual ~CDVImage() = default;

    // Takes the picture for a stream of that compression: 720 x 480 or
    // 720 x 576 (else QV_ERROR_BAD_SIZE); BGR, BGRA, UYVY, YUY2, YVYU, Y16,
    // Y41P or DV12, and QV_VIDEO_DV, QV_VIDEO_DVCPRO or QV_VIDEO_DVCPRO50
    // (else QV_ERROR_BAD_FORMAT). BGR and BGRA are addressed from their last
    // stored line up. The flags are not consulted.
    eQvStatus Initialize(const IMAGE& image, eVideoFormat compression, uint32_t flags = 0);
    void Close();

    // The top-left luma sample of macroblock (s, k, j); s, k and j must be
    // in range for the layout, nothing is checked.
    qvPoint16u GetImagePosition(uint32_t s, uint32_t k, uint32_t j) const;
    uint32_t GetMBSize() const { return m_mbSize; }
    uint32_t GetMBWidth() const { return m_mbWidth; }
    uint32_t GetMBHeight() const { return m_mbHeight; }
    eDVMCULayout Layout() const { return m_layout; }
    const IMAGE& Image() const { return m_image; }

protected:
    // Whether (k, j) is one of the 16 x 16 right-edge macroblocks of 4:1:1.
    bool is_edge(uint32_t k, uint32_t j) const { return m_layout == eDVMCULayout::L411 && j == 4 && k >= 24; }
    uint8_t* plane0_at(qvPoint16u p) const;
    uint8_t* plane1_at(qvPoint16u p) const;

    IMAGE m_image{};
    uint32_t m_bitsPerPixel = 0;
    const uint16_t* m_pSBHorzOffset = nullptr;
    const std::array<uint16_t, 5>* m_pSBVertOffset = nullptr;
    const std::array<TPoint, 5>* m_pMBOffset = nullptr;
    uint32_t m_mbWidth = 0;
    uint32_t m_mbHeight = 0;
    uint32_t m_mbSize = 0;
    eDVMCULayout m_layout = eDVMCULayout::L411;
};

} // namespace QuovantSoftware
