// The creator of the YADIF deinterlacing filter.
#include "qv_video_processing/cpp/qv_deinterlace_filter_yadif_impl.h"

#include <new>

QuovantSoftware::IBasicInterface* qvCreateVideoDeinterlacerYADIF()
{
    return new (std::nothrow) QuovantSoftware::CDeinterlaceFilterYADIF();
}
