// The title mixer components: three versions of one service over the title
// compositing, the title RLE compressor and the fill kernels.
#pragma once

#include "CMixTitle.h"
#include "qv/QVComObject.h"
#include "qvcvi/ITitleMixer.h"
#include "qvcvi/QVConvertImage.h"

namespace qvcvi {

// The operations behind every version's slots, written once.
namespace title_ops {
// Puts one set of title operations behind three component classes. A client's call lands in an
// override of the shared templates, which forwards it to the free functions of title_ops; these
// build image records for the compositing services or call the compressor held by the object. The
// second template adds a single slot to the first, and the third component adds the format-aware
// conversions, fills and the plane blend itself. The objects carry no data from one call to the
// next, so there is no order of calls to keep, apart from the RLE stream, whose position lives in
// the caller's two pointers.
HRESULT MovTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                 int srcStride, int regionAlpha);
HRESULT AddTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                 int srcStride, int regionAlpha);
// Both ppOutput and ppCount are read and advanced. Before the first call of a stream the caller
// has to reserve a zeroed count slot and point them at and behind it, as CMixTitle describes.
HRESULT CompressToRLE(CMixTitle& mixTitle, unsigned char** ppOutput, unsigned char* src, unsigned width,
                      unsigned height, int srcStride, int** ppCount);
// The destination gets blocks without counts, so its size depends on width and height alone and
// not on the picture.
HRESULT Convert4CableTV(CMixTitle& mixTitle, unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                        int dstStride, int srcStride);
}  // namespace title_ops

// The slots all three versions share. Root is the version's component root,
// Interfaces its interfaces: one override here fills the same slot of each,
// and every interface keeps its own vtable layout.
//
// None keeps state or takes the object's lock: calls run independently as
// long as their destinations do not overlap.
template <class Root, class... Interfaces>
class CTitleMixerCommon : public Root, public Interfaces... {
public:
    HRESULT MovTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                     int srcStride, int regionAlpha) override
    {
        // The prefix is needed because the member hides the free function of the same name.
        return title_ops::MovTitle(dst, src, width, height, dstStride, srcStride, regionAlpha);
    }
    HRESULT AddTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                     int srcStride, int regionAlpha) override
    {
        return title_ops::AddTitle(dst, src, width, height, dstStride, srcStride, regionAlpha);
    }
    HRESULT CompressToRLE(unsigned char** ppOutput, unsigned char* src, unsigned width, unsigned height,
                          int srcStride, int** ppCount) override
    {
        return title_ops::CompressToRLE(m_MixTitle, ppOutput, src, width, height, srcStride, ppCount);
    }

protected:
    // Protected rather than private, because CTitleMixerCableTV passes it on as well. It has no
    // fields, so simultaneous calls can share it without a lock.
    CMixTitle m_MixTitle;
};

// The shared slots and the one versions 2 and up add.
template <class Root, class... Interfaces>
class CTitleMixerCableTV : public CTitleMixerCommon<Root, Interfaces...> {
public:
    HRESULT Convert4CableTV(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                            int srcStride) override
    {
        // The base class depends on the template parameters, so a bare m_MixTitle would not be
        // looked up in it; this-> puts the lookup off until the template is instantiated.
        return title_ops::Convert4CableTV(this->m_MixTitle, dst, src, width, height, dstStride, srcStride);
    }
};

// Built on the smaller template, so it has no Convert4CableTV. The class passes itself to its
// root, as the other two do, which gives each version a root type and class information of its
// own.
class CTitleMixer : public CTitleMixerCommon<qv::QVComObjectRoot<CTitleMixer, &CLINFO_TitleMixer>, ITitleMixer> {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override;
};

// All of its operations come from the templates; only the interface lookup is its own.
class CTitleMixer2
    : public CTitleMixerCableTV<qv::QVComObjectRoot<CTitleMixer2, &CLINFO_TitleMixer2>, ITitleMixer2> {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override;
};

// Carries four interfaces in one object. A slot that occurs in several of them, such as MovTitle,
// is filled by the single override in the template; the operations declared below are the ones the
// templates lack.
class CTitleMixer3 : public CTitleMixerCableTV<qv::QVComObjectRoot<CTitleMixer3, &CLINFO_TitleMixer3>, ITitleMixer2,
                                               ITitleMixer3, ITitleMixer4, ITitleMixer5> {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override;

    HRESULT ConvertImageToTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                int dstStride, int srcStride, int regionAlpha, int srcFormatId) override;
    HRESULT ConvertImageToNPTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                  int dstStride, int srcStride, int regionAlpha, int srcFormatId) override;
    HRESULT AddImageToTitle(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                            int srcStride, int regionAlpha, int srcFormatId) override;
    HRESULT AddTitleToImage(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                            int srcStride, int regionAlpha, int dstFormatId) override;
    // Takes no region alpha, unlike its neighbours.
    HRESULT ConvertTitleToImage(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                int dstStride, int srcStride, int dstFormatId) override;
    HRESULT MoveImageToUYVYBuffer(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                  int dstStride, int srcStride, int regionAlpha, int dstFormatId, int srcFormatId) override;
    HRESULT AddImageToUYVYBuffer(unsigned char* dst, unsigned char* src, unsigned width, unsigned height,
                                 int dstStride, int srcStride, int regionAlpha, int dstFormatId, int srcFormatId) override;
    // In the three fills the stride is in bytes but the width in elements of 1, 2 or 4 bytes.
    HRESULT SetImageByte(unsigned char* pixels, int stride, unsigned width, unsigned height, int value) override;
    HRESULT SetImageWord(unsigned char* pixels, int stride, unsigned width, unsigned height, int value) override;
    HRESULT SetImageDword(unsigned char* pixels, int stride, unsigned width, unsigned height, int value) override;
    // Answers E_INVALIDARG unless alphaFormatId stands for Y400. The alpha plane shares the width
    // and height of the images.
    HRESULT BlendImagesByPlane(unsigned char* dst, unsigned char* src, unsigned width, unsigned height, int dstStride,
                               int srcStride, unsigned char* alpha, int alphaStride, int dstFormatId, int srcFormatId,
                               int alphaFormatId) override;
};

}  // namespace qvcvi
