// A simulated title engine and movie reader in this process, set up per
// test, with their journals to read back.
#pragma once

#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "kxex/KXExt.h"
#include "qv/IQVUnknown.h"
#include "qv/QVModule.h"
#include "qv/QVSmartPtr.h"
#include "qvtest/process.h"
#include "qvth/QVTitle.h"
#include "JsonLines.h"

namespace vptest {

// One engine of the simulated board manager, loaded from its module the way
// the runtime would load it, and the movie reader's set-up beside it.
class SimEngine : public ::testing::Test {
protected:
    void SetUp() override {
        module = dlopen(VP_KXEXT_MODULE, RTLD_NOW);
        ASSERT_NE(module, nullptr) << dlerror();
        ::setenv("QV_SIM_KXEXT_SETUP", (dir.Path() + "/kxext.json").c_str(), 1);
        Fresh();
    }

    // New journals, for the next case of a table: a simulation keeps its
    // journal open for the life of the process.
    void Fresh() {
        const std::string n = std::to_string(++m_round);
        engineJournal = dir.Path() + "/engine-" + n + ".jsonl";
        readerJournal = dir.Path() + "/reader-" + n + ".jsonl";
        const std::string readerSetup = dir.Path() + "/filmx.json";
        WriteJson(readerSetup, {{"journal", readerJournal}});
        ::setenv("QV_SIM_QVFILMX_SETUP", readerSetup.c_str(), 1);
    }

    // Makes the engine from `engine` (an entry of a board's "engines"); a
    // real clock at four times its rate unless the entry says otherwise.
    qv::QVSmartPtr<qv::IQVUnknown> Engine(json engine = json::object()) {
        if (!engine.contains("speed")) engine["speed"] = 4;
        WriteJson(dir.Path() + "/kxext.json",
                  {{"journal", engineJournal}, {"boards", json::array({{{"engines", json::array({engine})}}})}});
        auto get = reinterpret_cast<qv::DllGetClassObjectFn*>(dlsym(module, "DllGetClassObject"));
        EXPECT_NE(get, nullptr);
        qv::QVSmartPtr<qv::IQVClassFactory> factory;
        EXPECT_EQ(get(kxex::CLSID_KXExtMgr, qv::IID_IQVClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
        qv::QVSmartPtr<kxex::IKXExtMgr> mgr;
        EXPECT_EQ(factory->CreateInstance(nullptr, kxex::IKXExtMgr::__uuid, reinterpret_cast<void**>(&mgr)), S_OK);
        qv::QVSmartPtr<qv::IQVUnknown> object;
        if (mgr) {
            EXPECT_EQ(mgr->GetObjectByIndex(0, kxex::KXObjType_TitleTarget, &object), S_OK);
        }
        return object;
    }

    // A movie descriptor file for the simulated reader.
    std::string Movie(const std::string& name, json spec) {
        const std::string path = dir.Path() + "/" + name;
        WriteJson(path, spec);
        return path;
    }

    std::vector<json> EngineLines(const std::string& ev = "", const std::function<bool(const json&)>& where = {}) {
        return Journal(engineJournal, ev, where);
    }
    std::vector<json> ReaderLines(const std::string& ev = "") { return Journal(readerJournal, ev); }

    // The name on air last, or null.
    json OnAir() {
        auto lines = EngineLines("on_air");
        return lines.empty() ? json() : lines.back()["name"];
    }

    // Readers alive after the last reader event.
    int LiveReaders() {
        auto lines = ReaderLines();
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->contains("live") && ((*it)["ev"] == "reader_created" || (*it)["ev"] == "reader_released"))
                return (*it)["live"].get<int>();
        return 0;
    }

    template <class Pred>
    static bool Eventually(Pred pred, std::chrono::milliseconds bound = std::chrono::seconds(10)) {
        return qvtest::WaitFor(pred, bound);
    }

    qvtest::TempDir dir;
    std::string engineJournal, readerJournal;
    void* module = nullptr;

private:
    int m_round = 0;
};

}  // namespace vptest
