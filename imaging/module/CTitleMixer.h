// The title mixer components: three versions of one service over the title
// compositing, the title RLE compressor and the fill kernels.
#pragma once

#include "CMixTitle.h"
#include "qv/QVComObject.h"
#include "qvcvi/ITitleMixer.h"
#include "qvcvi/QVConvertImage.h"

namespace qvcvi {

// None keeps state or takes the object's lock: calls run independently as
// long as their destinations do not overlap.
class CTitleMixer : public qv::QVComObjectRoot<CTitleMixer, &CLINFO_TitleMixer>,
                    public ITitleMixer {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override;

    HRESULT MovTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                     int srcStride, int regionAlpha) override;
    HRESULT AddTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                     int srcStride, int regionAlpha) override;
    HRESULT CompressToRLE(unsigned char** ppOutput, unsigned char* src, unsigned width, unsigned height,
                          int srcStride, int** ppCount) override;

private:
    CMixTitle m_MixTitle;
};

class CTitleMixer2 : public qv::QVComObjectRoot<CTitleMixer2, &CLINFO_TitleMixer2>,
                     public ITitleMixer2 {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override;

    HRESULT MovTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                     int srcStride, int regionAlpha) override;
    HRESULT AddTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                     int srcStride, int regionAlpha) override;
    HRESULT CompressToRLE(unsigned char** ppOutput, unsigned char* src, unsigned width, unsigned height,
                          int srcStride, int** ppCount) override;
    HRESULT Convert4CableTV(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                            int srcStride) override;

private:
    CMixTitle m_MixTitle;
};

class CTitleMixer3 : public qv::QVComObjectRoot<CTitleMixer3, &CLINFO_TitleMixer3>,
                     public ITitleMixer2,
                     public ITitleMixer3,
                     public ITitleMixer4,
                     public ITitleMixer5 {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override;

    HRESULT MovTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                     int srcStride, int regionAlpha) override;
    HRESULT AddTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                     int srcStride, int regionAlpha) override;
    HRESULT CompressToRLE(unsigned char** ppOutput, unsigned char* src, unsigned width, unsigned height,
                          int srcStride, int** ppCount) override;
    HRESULT Convert4CableTV(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                            int srcStride) override;
    HRESULT ConvertImageToTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                int dstStride, int srcStride, int regionAlpha, int srcFormatId) override;
    HRESULT ConvertImageToNPTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                  int dstStride, int srcStride, int regionAlpha, int srcFormatId) override;
    HRESULT AddImageToTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                            int srcStride, int regionAlpha, int srcFormatId) override;
    HRESULT AddTitleToImage(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                            int srcStride, int regionAlpha, int dstFormatId) override;
    HRESULT ConvertTitleToImage(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                int dstStride, int srcStride, int dstFormatId) override;
    HRESULT MoveImageToUYVYBuffer(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                  int dstStride, int srcStride, int regionAlpha, int dstFormatId, int srcFormatId) override;
    HRESULT AddImageToUYVYBuffer(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                 int dstStride, int srcStride, int regionAlpha, int dstFormatId, int srcFormatId) override;
    HRESULT SetImageByte(unsigned char* pixels, int stride, unsigned width, unsigned height, int value) override;
    HRESULT SetImageWord(unsigned char* pixels, int stride, unsigned width, unsigned height, int value) override;
    HRESULT SetImageDword(unsigned char* pixels, int stride, unsigned width, unsigned height, int value) override;
    HRESULT BlendImagesByPlane(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                               int srcStride, unsigned char* alpha, int alphaStride, int dstFormatId, int srcFormatId,
                               int alphaFormatId) override;

private:
    CMixTitle m_MixTitle;
};

}  // namespace qvcvi
