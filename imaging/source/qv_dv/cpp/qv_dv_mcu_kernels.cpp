// The kernel choice of the DV image readers and writers.
#include "qv_dv/qv_dv_mcu_kernels.h"

#include "qv_codec/qv_codec_load_mcu.h"
#include "qv_codec/qv_codec_save_mcu.h"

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

struct SaveRow {
    eColorFormat format;
    dv_save_mcu_t k411, k411Edge, k420, k422;
};

// Y41P has no 4:2:0 or 4:2:2 save, DV12 no 4:1:1 or 4:2:2 one.
constexpr SaveRow kSaves[] = {
    {QV_FORMAT_BGR, qvSave411MCUToBGRImage_DV, qvSave411MCUToBGRImageEdge_DV, qvSave420MCUToBGRImage_DV,
     qvSave422MCUToBGRImage_DV},
    {QV_FORMAT_BGRA, qvSave411MCUToBGRAImage_DV, qvSave411MCUToBGRAImageEdge_DV, qvSave420MCUToBGRAImage_DV,
     qvSave422MCUToBGRAImage_DV},
    {QV_FORMAT_UYVY, qvSave411MCUToUYVYImage_DV, qvSave411MCUToUYVYImageEdge_DV, qvSave420MCUToUYVYImage_DV,
     qvSave422MCUToUYVYImage_DV},
    {QV_FORMAT_YUY2, qvSave411MCUToYUY2Image_DV, qvSave411MCUToYUY2ImageEdge_DV, qvSave420MCUToYUY2Image_DV,
     qvSave422MCUToYUY2Image_DV},
    {QV_FORMAT_YVYU, qvSave411MCUToYVYUImage_DV, qvSave411MCUToYVYUImageEdge_DV, qvSave420MCUToYVYUImage_DV,
     qvSave422MCUToYVYUImage_DV},
    {QV_FORMAT_Y16, qvSave411MCUToY16Image_DV, qvSave411MCUToY16ImageEdge_DV, qvSave420MCUToY16Image_DV,
     qvSave422MCUToY16Image_DV},
    {QV_FORMAT_Y41P, qvSave411MCUToY41PImage_DV, qvSave411MCUToY41PImageEdge_DV, nullptr, nullptr},
    {QV_FORMAT_DV12, nullptr, nullptr, qvSave420MCUToDV12Image_DV, nullptr},
};

} // namespace

DV_SAVE_KERNELS qvDVSaveKernels(eDVMCULayout layout, eColorFormat format)
{
    for (const SaveRow& r : kSaves) {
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
