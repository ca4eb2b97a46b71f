// Entry points of the colour-conversion front end that the module's
// component classes call: conversion, copy and the image converter object.
#pragma once

#include "qv_basic/IBasicInterface.h"
#include "qv_basic/qv_image_types.h"

// Converts source into the colour format of destination; both of one
// dimension. Null source -2; a source format without a converter (NONE,
// AYUV, NV11, YVU9, BGR8, S400, Y416, Y410, V210, P400) -3; null destination
// -2; unequal dimensions -4; the destination completed by qvFixUpImage (its
// code returned when non-zero); a destination format that cannot be produced
// -3; an exception -6 with the processor state reset. A width and height
// of 0 with non-null planes reads and writes nothing and gives 0 for a
// supported pair.
eQvStatus qvConvertImage(const IMAGE* destination, const IMAGE* source);

// The converter of Y16 block sources (source format must be QV_FORMAT_Y16,
// else -3), with the checks and codes of qvConvertImage; I420 is among its
// destinations (width a multiple of 16 and height even, else -5).
eQvStatus qvConvertY16Image(const IMAGE* destination, const IMAGE* source);

// Copies every plane row by row into an image of the same dimension and
// colour format: null -2, unequal dimension -4, unequal format -3, both
// completed by qvFixUpImage first; an exception -6.
eQvStatus qvCopyImage(const IMAGE* destination, const IMAGE* source);

namespace QuovantSoftware {

// What the converter calls for a change of format at equal sizes.
using conversion_function_t = eQvStatus (*)(const IMAGE* destination, const IMAGE* source);

inline constexpr qvGuid IImageConverter_GUID = {0x92CF3C06, 0x2E92, 0x4D22, {0x88, 0x9B, 0x32, 0xDC, 0x09, 0x7F, 0x10, 0x28}};

// The converter's view, reached through QueryInterface of the object that
// qvCreateImageConverter made. One thread at a time per object. Its pool of
// temporary buffers only grows: a buffer given back is kept for the next
// call, and all of them are released only by Initialize or the object's end.
class IImageConverter {
public:
    static const qvGuid& GetGuid() { return IImageConverter_GUID; }

    // Frees the pooled temporary buffers and stores function (null allowed); 0.
    virtual eQvStatus Initialize(conversion_function_t function) = 0;
    // Without a function: formats that differ -3; NONE into NONE copies the
    // descriptor. With one, a destination of format QV_FORMAT_NONE receives a
    // copy of the source descriptor (0). Equal formats and sizes:
    // qvCopyImage. Different formats, equal sizes: the stored function.
    // Otherwise qvResizeImage, and when that fails a two-pass resize, or a
    // resize and a conversion, through pooled temporary buffers: an
    // intermediate in a format the resize does not take -8 before anything
    // is written, one of no pixels -4, no buffer -7, an exception -6.
    virtual eQvStatus ConvertImage(IMAGE& destination, const IMAGE& source) = 0;
    // The stored function on copies of both narrowed to one region, no copy
    // or resize shortcut: -10 without a function; a NONE destination becomes
    // the source descriptor narrowed to the region (unchanged when the
    // narrowing fails). Narrowing statuses pass.
    virtual eQvStatus ConvertImage(IMAGE& destination, const IMAGE& source, qvRegion region) = 0;
    // Copies narrowed to regions of their own, which may differ in size, then
    // the two-argument form: -10 without a function; a NONE destination
    // becomes the source descriptor narrowed to the source region.
    virtual eQvStatus ConvertImage(IMAGE& destination, const IMAGE& source, qvRegion destinationRegion,
                                   qvRegion sourceRegion) = 0;

protected:
    ~IImageConverter() = default;
};

} // namespace QuovantSoftware

// A new converter with no conversion function and empty pools, owned by the
// caller and ended through its Destroy; null when memory runs out.
QuovantSoftware::IBasicInterface* qvCreateImageConverter();
