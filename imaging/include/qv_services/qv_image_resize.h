// Entry point of the image resize that the stretch component and the image
// converter call.
#pragma once

#include "qv_basic/qv_image_types.h"

// Resizes source into the dimension of destination, same colour format:
// null -2; formats BGRA, Y444, UYVY, YUY2, YVYU, Y422, I420, YV12, NV12 and
// Y400, any other -13. Shrinking averages areas, enlarging interpolates.
eQvStatus qvResizeImage(IMAGE* destination, IMAGE* source);
