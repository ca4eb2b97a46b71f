// The built module opened as a host opens it, and the rows of its video
// codec component looked up by FourCC.
#pragma once

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>

#include "qv/IQVUnknown.h"
#include "qv/QVBSTR.h"
#include "qv/QVModule.h"
#include "qv_basic/qv_basic_fourcc.h"
#include "qvcvi/IVideoCodec.h"
#include "qvcvi/QVConvertImage.h"

namespace qvcvitest {

// The class factory of `clsid` from the DllGetClassObject of the module at
// `path`; the module stays loaded for the rest of the process.
inline void GetModuleClassFactory(const char* path, const qv::CLSID& clsid, qv::IQVClassFactory*& factory)
{
    void* handle = dlopen(path, RTLD_NOW);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto* getClassObject = reinterpret_cast<qv::DllGetClassObjectFn*>(dlsym(handle, "DllGetClassObject"));
    ASSERT_NE(getClassObject, nullptr);
    ASSERT_EQ(getClassObject(clsid, qv::IID_IQVClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
}

// The video codec component's row enumerator, created through the module's
// class factory.
inline void CreateVideoCodecEnum(const char* path, qvcvi::IVideoCodecEnum*& codecs)
{
    qv::IQVClassFactory* factory = nullptr;
    ASSERT_NO_FATAL_FAILURE(GetModuleClassFactory(path, qvcvi::CLSID_VideoCodec, factory));
    ASSERT_EQ(factory->CreateInstance(nullptr, qvcvi::IVideoCodecEnum::__uuid, reinterpret_cast<void**>(&codecs)),
              S_OK);
    factory->Release();
}

// The index of the row whose code the enumerator calls equal to `fourcc`;
// -1, and a failure, when there is none.
inline int FindCodecRow(qvcvi::IVideoCodecEnum* codecs, const char* fourcc)
{
    int count = 0;
    EXPECT_EQ(codecs->Count(&count), S_OK);
    for (int i = 0; i < count; ++i) {
        uint32_t code = 0;
        qv::QVBSTR name = nullptr;
        EXPECT_EQ(codecs->Info(&code, &name, i), S_OK);
        qv::QVSysFreeString(name);
        if (codecs->IsEqual(code, qvGetIntegerFourccANSI(fourcc)) == S_OK)
            return i;
    }
    ADD_FAILURE() << "no row " << fourcc;
    return -1;
}

}  // namespace qvcvitest
