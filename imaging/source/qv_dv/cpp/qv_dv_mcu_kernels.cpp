// The kernel choice of the DV image readers and writers.
#include "qv_dv/qv_dv_mcu_kernels.h"

#include "qv_codec/qv_codec_load_mcu.h"

namespace QuovantSoftware {

namespace {

struct LoadRow {
    eColorFormat format;
    dv_load_mcu_t k411, k411Edge, k420, k422;
};

constexpr LoadRow kLoads[] = {
    {QV_FORMAT_BGR, qvLoad411MCUFromBGRImage_DV, qvLoad411MCUFromBGRImageEdge_DV, qvLoad420MCUFromBGRImage_DV,
     qvLoad422MCUFromBGRImage_DV},
    {QV_FORMAT_BGRA, qvLoad411MCUFromBGRAImage_DV, qvLoad411MCUFromBGRAImageEdge_DV, qvLoad420MCUFromBGRAImage_DV,
     qvLoad422MCUFromBGRAImage_DV},
    {QV_FORMAT_UYVY, qvLoad411MCUFromUYVYImage_DV, qvLoad411MCUFromUYVYImageEdge_DV, qvLoad420MCUFromUYVYImage_DV,
     qvLoad422MCUFromUYVYImage_DV},
    {QV_FORMAT_YUY2, qvLoad411MCUFromYUY2Image_DV, qvLoad411MCUFromYUY2ImageEdge_DV, qvLoad420MCUFromYUY2Image_DV,
     qvLoad422MCUFromYUY2Image_DV},
    {QV_FORMAT_YVYU, qvLoad411MCUFromYVYUImage_DV, qvLoad411MCUFromYVYUImageEdge_DV, qvLoad420MCUFromYVYUImage_DV,
     qvLoad422MCUFromYVYUImage_DV},
    {QV_FORMAT_Y16, qvLoad411MCUFromY16Image_DV, qvLoad411MCUFromY16ImageEdge_DV, qvLoad420MCUFromY16Image_DV,
     qvLoad422MCUFromY16Image_DV},
};

} // namespace

DV_SAVE_KERNELS qvDVSaveKernels(eDVMCULayout layout, eColorFormat format)
{
    (void)layout;
    (void)format;
    return {};
}

DV_LOAD_KERNELS qvDVLoadKernels(eDVMCULayout layout, eColorFormat format)
{
    for (const LoadRow& r : kLoads) {
        if (r.format != format)
            continue;
        switch (layout) {
        case eDVMCULayout::L411:
            return {r.k411, r.k411Edge};
        case eDVMCULayout::L420:
            return {r.k420, r.k420};
        case eDVMCULayout::L422:
            return {r.k422, r.k422};
        }
    }
    return {};
}

} // namespace QuovantSoftware
