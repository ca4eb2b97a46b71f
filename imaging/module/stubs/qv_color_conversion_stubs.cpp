// Stand-ins for the colour-conversion front end until it is built: every
// entry point fails, so nothing built on it can pass for working.
#include "qv_services/qv_color_conversion.h"

eQvStatus qvConvertImage(IMAGE*, IMAGE*) { return QV_ERROR_NOT_IMPLEMENTED; }
eQvStatus qvConvertY16Image(IMAGE*, IMAGE*) { return QV_ERROR_NOT_IMPLEMENTED; }
eQvStatus qvCopyImage(IMAGE*, IMAGE*) { return QV_ERROR_NOT_IMPLEMENTED; }
QuovantSoftware::IBasicInterface* qvCreateImageConverter() { return nullptr; }
