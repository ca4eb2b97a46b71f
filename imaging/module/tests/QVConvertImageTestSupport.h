// Creating the module's objects in process, through their class table rows'
// own creators, as DllGetClassObject would.
#pragma once

#include <gtest/gtest.h>

#include "qv/CLINFO.h"
#include "qv/IQVUnknown.h"
#include "qv/QVSmartPtr.h"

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

}  // namespace qvcvitest
