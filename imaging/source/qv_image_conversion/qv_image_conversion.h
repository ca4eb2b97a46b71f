// The image converter object: copy, convert, resize, or resize and convert
// through pooled temporary images, whichever the two descriptors call for.
#pragma once

#include "qv_basic/TBasicObject.h"
#include "qv_services/qv_color_conversion.h"
#include "qv_vm/automatic_memory.h"

#include <cstddef>
#include <cstdint>
#include <list>

namespace QuovantSoftware {

class CImageConverter : public TBasicObject<IImageConverter> {
public:
    CImageConverter() = default;
    CImageConverter(const CImageConverter&) = delete;
    CImageConverter& operator=(const CImageConverter&) = delete;

protected:
    // Objects end through Destroy; a derived object may live on the stack.
    virtual ~CImageConverter();

public:
    eQvStatus Initialize(conversion_function_t function) override;
    eQvStatus ConvertImage(IMAGE& destination, const IMAGE& source) override;
    eQvStatus ConvertImage(IMAGE& destination, const IMAGE& source, qvRegion region) override;
    eQvStatus ConvertImage(IMAGE& destination, const IMAGE& source, qvRegion destinationRegion,
                           qvRegion sourceRegion) override;

protected:
    using buffer_t = automatic_memory<uint8_t>;

    // Releases both pools and forgets the function.
    void Close();
    // Same colour format, other size: two one-dimension passes through one
    // pooled intermediate, the height pass first when the destination is
    // lower or its intermediate under half the other's. A format the resize
    // does not take answers -8 before a buffer is taken.
    eQvStatus ResizeImage(const IMAGE& destination, const IMAGE& source);
    // Other format and size: a resize in the source's format and the stored
    // function, in the order that keeps the intermediate small (resize first
    // into board blocks; convert first into 16-bit planar from other
    // formats). An intermediate the resize cannot take answers -8 before a
    // buffer is taken.
    eQvStatus ResizeImageAndChangeColor(const IMAGE& destination, const IMAGE& source);

    // The free buffer of smallest capacity that holds size bytes (the first
    // of equal ones), else a new guarded buffer of exactly size bytes; it
    // moves to the front of the used list. Null for size 0 or when memory is
    // short.
    uint8_t* AllocateTemporalBuffer(size_t size);
    // Moves the used buffer with that data pointer to the front of the free
    // list; an unknown pointer changes nothing.
    void FreeTemporalBuffer(uint8_t* pBuffer);

    std::list<buffer_t> m_freeBuffers;
    std::list<buffer_t> m_usedBuffers;
    conversion_function_t m_pConversionFunction = nullptr;
};

} // namespace QuovantSoftware
