// Entry points of the title and mixing-buffer compositing that the title
// mixer components call. In each the first image is the destination. A
// title is premultiplied BGRA; the region alpha (0..255) weights the whole
// operation by (regionAlpha + 1) / 256.
#pragma once

#include "qv_basic/qv_image_types.h"

#include <cstdint>

extern "C" {

// Premultiplied title from a BGRA image of the same size (in place allowed):
// null -2, either not BGRA -3, sizes differ -4, an exception -6. The
// descriptors are not changed; the title's pixels are written through its
// plane pointer.
eQvStatus qvConvertBGRAToTitle(const IMAGE* destination, const IMAGE* source, uint32_t regionAlpha);
// Composites a straight BGRA source behind the title: null -2, source not
// BGRA -3, sizes differ -4, then title not BGRA -3, an exception -6.
eQvStatus qvAddBGRAToTitle(const IMAGE* destination, const IMAGE* source, uint32_t regionAlpha);
// Title from BGRA, BGR or packed 4:2:2 sources: null source -2, destination
// not BGRA -3, sizes differ -4, odd width of a packed source -5, sources
// AYUV, Y444, Y16, Y16A and Y422 to IMC4 -8, other formats -3.
eQvStatus qvConvertImageToTitle(const IMAGE* destination, const IMAGE* source, uint32_t regionAlpha);
// Title with straight colours: destination BGRA of the same size (-3, -4),
// null source -2, formats below 3 or above 26 and Y32 to Y32A_2 -3, BGR and
// other formats -8.
eQvStatus qvConvertImageToNPTitle(const IMAGE* destination, const IMAGE* source, uint32_t regionAlpha);
// Composites an image behind the title: null source -2, AYUV, Y444, Y16,
// Y16A and Y422 to IMC4 -8, other unsupported formats -3, destination not
// BGRA -3, sizes differ -4.
eQvStatus qvAddImageToTitle(const IMAGE* destination, const IMAGE* source, uint32_t regionAlpha);
// Not implemented: -2 for a null pointer, else -8; writes nothing.
eQvStatus qvAddTitleToImage(const IMAGE* destination, const IMAGE* title, uint32_t regionAlpha);
// Undoes the premultiplication into BGRA of the same size: null -2, title
// BGR -8, other titles -3 or -8, destination not BGRA -3, sizes differ -4.
eQvStatus qvConvertTitleToImage(const IMAGE* destination, const IMAGE* title);
// Writes the source into a mixing buffer (UYVY, YUY2 or Y216), faded by the
// region alpha: null source -2, unsupported source -8, destination not UYVY,
// YUY2 or Y216 -3, sizes differ -4, odd width -5, an exception -6.
eQvStatus qvMoveImageToXYZYBuffer(const IMAGE* destination, const IMAGE* source, uint32_t regionAlpha);
// Blends the source over a mixing buffer, by the alpha plane (plane 3) of a
// packed source when it carries one; failures as qvMoveImageToXYZYBuffer.
eQvStatus qvAddImageToXYZYBuffer(const IMAGE* destination, const IMAGE* source, uint32_t regionAlpha);

} // extern "C"
