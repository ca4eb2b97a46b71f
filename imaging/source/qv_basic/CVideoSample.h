// Video sample: a media sample whose buffer holds one picture.
#pragma once

#include "qv_basic/CMediaSample.h"
#include "qv_basic/IVideoSample.h"

namespace QuovantSoftware {

class CVideoSample : public TMediaSample<IVideoSample> {
public:
    CVideoSample() = default;
    virtual ~CVideoSample() = default;

    // Answers the IMediaSample and IVideoSample identifiers, with itself.
    eQvStatus QueryInterface(const qvGuid& guid, void** ppInterface) override;
    void Destroy() override;

    // Sets the buffer as a media sample does, then lays the image held out
    // inside it by its size (qvSetUpImageBySize) and returns that result; the
    // buffer members are set whatever it is.
    eQvStatus SetBufferPointer(void* pBuffer, size_t bufferSize) override;

    eQvStatus SaveFormat(void* info) const override;
    eQvStatus LoadFormat(void* info) override;

    const IMAGE& GetImage() const override { return m_Image; }
    IMAGE& GetImage() override { return m_Image; }
    eQvStatus SetImageFormat(const IMAGE_FORMAT& format) override;
    ePictureStructure GetPictureStructure() const override { return m_picStructure; }
    void SetPictureStructure(ePictureStructure picStructure) override { m_picStructure = picStructure; }
    const qvAspectRatio& GetAspectRatio() const override { return m_aspectRatio; }
    void SetAspectRatio(const qvAspectRatio& aspectRatio) override { m_aspectRatio = aspectRatio; }

private:
    IMAGE m_Image = {};
    ePictureStructure m_picStructure = QV_PIC_PROGRESSIVE;
    qvAspectRatio m_aspectRatio = {0, 0};
};

} // namespace QuovantSoftware
