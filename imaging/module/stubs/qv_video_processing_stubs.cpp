// Stand-ins for the deinterlacing filter and alpha combining until they are
// built: no filter can be created and combining fails.
#include "qv_services/qv_video_processing.h"

QuovantSoftware::IBasicInterface* qvCreateVideoDeinterlacerYADIF() { return nullptr; }
eQvStatus qvCombineImagesAlpha(IMAGE*, IMAGE*, IMAGE*, uint32_t) { return QV_ERROR_NOT_IMPLEMENTED; }
