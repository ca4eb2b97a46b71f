// Creating the module's objects in process, through their class table rows'
// own creators, as DllGetClassObject would.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "qv/CLINFO.h"
#include "qv/IQVUnknown.h"
#include "qv/QVSmartPtr.h"
#include "qv_basic/qv_image_types.h"

namespace qvcvitest {

// Holds the object's interface I in `into`; empty after a test failure.
template <class I>
void CreateInProcess(qv::QVCreateClassFactoryFn creator, qv::QVSmartPtr<I>& into)
{
    qv::IQVClassFactory* factory = nullptr;
    const HRESULT hr = creator(qv::IID_IQVClassFactory, reinterpret_cast<void**>(&factory));
    EXPECT_EQ(hr, S_OK);
    if (!factory)
        return;
    I* object = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, I::__uuid, reinterpret_cast<void**>(&object)), S_OK);
    factory->Release();
    into.Attach(object);
}

// An 8-bit single-plane record over `pixels`, the other planes empty.
inline void ExpectRecord(const IMAGE& image, eColorFormat format, eColorSpace space, const void* pixels,
                         ptrdiff_t stride, uint32_t width, uint32_t height)
{
    EXPECT_EQ(image.format.colorFormat, format);
    EXPECT_EQ(image.format.colorSpace, space);
    EXPECT_EQ(image.format.dimension.width, width);
    EXPECT_EQ(image.format.dimension.height, height);
    EXPECT_EQ(image.format.bitDepthMinus8, 0);
    EXPECT_EQ(image.format.bitDepthChromaMinus8, 0);
    EXPECT_EQ(image.pvPlane[0], pixels);
    EXPECT_EQ(image.planeStride[0], stride);
    for (int plane = 1; plane < 4; ++plane) {
        EXPECT_EQ(image.pvPlane[plane], nullptr) << plane;
        EXPECT_EQ(image.planeStride[plane], 0) << plane;
    }
}

}  // namespace qvcvitest
