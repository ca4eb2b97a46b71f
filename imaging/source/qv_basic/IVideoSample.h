// Interface of a media sample that also carries a picture: the destination of
// every decode and the source of every encode.
#pragma once

#include "qv_basic/IMediaSample.h"
#include "qv_basic/qv_image_types.h"

namespace QuovantSoftware {

inline constexpr qvGuid IVideoSample_GUID = {0x211013F2, 0x0FDD, 0x4DFF, {0xAA, 0xCD, 0x1F, 0xB3, 0x6D, 0xDE, 0xD8, 0x53}};

class IVideoSample : public IMediaSample {
public:
    static const qvGuid& GetGuid() { return IVideoSample_GUID; }

    virtual const IMAGE& GetImage() const = 0;
    virtual IMAGE& GetImage() = 0;
    // Replaces the image's format only; the planes stay.
    virtual eQvStatus SetImageFormat(const IMAGE_FORMAT& format) = 0;
    virtual ePictureStructure GetPictureStructure() const = 0;
    virtual void SetPictureStructure(ePictureStructure picStructure) = 0;
    virtual const qvAspectRatio& GetAspectRatio() const = 0;
    virtual void SetAspectRatio(const qvAspectRatio& aspectRatio) = 0;

protected:
    ~IVideoSample() = default;
};

} // namespace QuovantSoftware
