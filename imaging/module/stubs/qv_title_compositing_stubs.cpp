// Stand-ins for the title compositing entry points not built yet: each fails.
// qvConvertBGRAToTitle and qvAddBGRAToTitle come from
// imaging/source/qv_color_conversion.
#include "qv_services/qv_title_compositing.h"

eQvStatus qvConvertImageToTitle(const IMAGE*, const IMAGE*, uint32_t) { return QV_ERROR_NOT_IMPLEMENTED; }
eQvStatus qvConvertImageToNPTitle(const IMAGE*, const IMAGE*, uint32_t) { return QV_ERROR_NOT_IMPLEMENTED; }
eQvStatus qvAddImageToTitle(const IMAGE*, const IMAGE*, uint32_t) { return QV_ERROR_NOT_IMPLEMENTED; }
eQvStatus qvAddTitleToImage(const IMAGE*, const IMAGE*, uint32_t) { return QV_ERROR_NOT_IMPLEMENTED; }
eQvStatus qvConvertTitleToImage(const IMAGE*, const IMAGE*) { return QV_ERROR_NOT_IMPLEMENTED; }
eQvStatus qvMoveImageToXYZYBuffer(const IMAGE*, const IMAGE*, uint32_t) { return QV_ERROR_NOT_IMPLEMENTED; }
eQvStatus qvAddImageToXYZYBuffer(const IMAGE*, const IMAGE*, uint32_t) { return QV_ERROR_NOT_IMPLEMENTED; }
