// Loading a simulated module the way the runtime does, for in-process tests.
#pragma once

#include <dlfcn.h>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "qv/IQVUnknown.h"
#include "qv/QVModule.h"

namespace platformtest {

inline std::vector<nlohmann::json> Lines(const std::string& path, const std::string& ev = "")
{
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        auto l = nlohmann::json::parse(line);
        if (ev.empty() || l["ev"] == ev)
            lines.push_back(l);
    }
    return lines;
}

inline void WriteJson(const std::string& path, const nlohmann::json& j)
{
    std::ofstream(path, std::ios::trunc) << j.dump();
}

// Creates an object of a module's class through its own factory.
template <class T>
HRESULT Create(void* module, const qv::CLSID& clsid, T** out)
{
    auto get = reinterpret_cast<qv::DllGetClassObjectFn*>(dlsym(module, "DllGetClassObject"));
    if (get == nullptr)
        return CLASS_E_CLASSNOTAVAILABLE;
    qv::IQVClassFactory* factory = nullptr;
    HRESULT hr = get(clsid, qv::IID_IQVClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    hr = factory->CreateInstance(nullptr, T::__uuid, reinterpret_cast<void**>(out));
    factory->Release();
    return hr;
}

} // namespace platformtest
