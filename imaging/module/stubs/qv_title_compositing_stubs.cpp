// Stand-ins for the title compositing until it is built: every entry point fails.
#include "qv_services/qv_title_compositing.h"

eQvStatus qvConvertBGRAToTitle(IMAGE*, IMAGE*, unsigned) { return QV_ERROR_NOT_IMPLEMENTED; }
eQvStatus qvAddBGRAToTitle(IMAGE*, IMAGE*, unsigned) { return QV_ERROR_NOT_IMPLEMENTED; }
eQvStatus qvConvertImageToTitle(IMAGE*, IMAGE*, unsigned) { return QV_ERROR_NOT_IMPLEMENTED; }
eQvStatus qvConvertImageToNPTitle(IMAGE*, IMAGE*, unsigned) { return QV_ERROR_NOT_IMPLEMENTED; }
eQvStatus qvAddImageToTitle(IMAGE*, IMAGE*, unsigned) { return QV_ERROR_NOT_IMPLEMENTED; }
eQvStatus qvAddTitleToImage(IMAGE*, IMAGE*, unsigned) { return QV_ERROR_NOT_IMPLEMENTED; }
eQvStatus qvConvertTitleToImage(IMAGE*, IMAGE*) { return QV_ERROR_NOT_IMPLEMENTED; }
eQvStatus qvMoveImageToXYZYBuffer(IMAGE*, IMAGE*, unsigned) { return QV_ERROR_NOT_IMPLEMENTED; }
eQvStatus qvAddImageToXYZYBuffer(IMAGE*, IMAGE*, unsigned) { return QV_ERROR_NOT_IMPLEMENTED; }
