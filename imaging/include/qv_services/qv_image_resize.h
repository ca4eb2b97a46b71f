// Entry points of the image resize that the stretch component and the image
// converter call.
#pragma once

#include "qv_basic/qv_image_types.h"

// Resizes the source into the destination's dimension, same colour format;
// neither descriptor is written. Equal heights take the width entry, equal
// widths the height entry; a change of both is done by the whole-image
// routes where one exists, else -13. Null -2.
eQvStatus qvResizeImage(const IMAGE* pDestination, const IMAGE* pSource);

// One dimension only, routed by the source's format: null source -2, a
// format without a route -8; the route answers -2, -3 (formats or depths
// differ), -4/-5 (its size code), -6 (an exception, processor state reset).
eQvStatus qvResizeImageWidth(const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus qvResizeImageHeight(const IMAGE* pDestination, const IMAGE* pSource);
