// Stand-in for the image resize until it is built: it fails.
#include "qv_services/qv_image_resize.h"

eQvStatus qvResizeImage(IMAGE*, IMAGE*) { return QV_ERROR_NOT_IMPLEMENTED; }
