// The class table of the simulated Tavlore server module.
#include <cstdio>

#include "CTavloreEventLogger.h"
#include "CTavloreInfo.h"
#include "CTavloreServer.h"
#include "CTavloreServerInternal.h"
#include "Journal.h"
#include "qv/QVComClassFactory.h"

namespace tvsim {

namespace {

// The factory of each class. Like the standard one, except that the set-up's
// "create" switch of the class can make creation fail or answer S_OK and
// hand out nothing.
template <class T, const char* Name>
class CSimFactory : public qv::QVComObjectRoot<CSimFactory<T, Name>, &qv::CLINFO_NULL>, public qv::IQVClassFactory {
public:
    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override
    {
        return this->template QueryInterfaceMap<qv::IQVClassFactory>(iid, out);
    }

    // Loads the set-up on each call and looks for a switch under Name; without one, a temporary
    // standard factory does the real creation. A switch wins before outer and iid are looked at.
    HRESULT CreateInstance(qv::IQVUnknown* outer, const qv::IID& iid, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        try {
            TavloreSetup setup = LoadTavloreSetup();
            auto it = setup.create.find(Name);
            if (it != setup.create.end()) {
                auto journal = qvsim::Journal::Open(setup.journal);
                journal->Write({{"ev", "create_switch"},
                                {"class", Name},
                                {"status", it->second.status},
                                {"null_object", it->second.nullObject}});
                // *out was cleared above, so the caller gets a null pointer with either kind of
                // switch.
                return it->second.status;
            }
        } catch (const qvsim::SetupError&) {
            // The object's own creation reports the set-up error.
        }
        qv::IQVClassFactory* standard = nullptr;
        HRESULT hr =
            qv::QVComCreator<T>::CreateClassFactory(qv::IID_IQVClassFactory, reinterpret_cast<void**>(&standard));
        if (FAILED(hr))
            return hr;
        hr = standard->CreateInstance(outer, iid, out);
        // Dropped whether or not the creation worked; hr already holds the result to return.
        standard->Release();
        return hr;
    }

    HRESULT LockServer(int lock) override
    {
        // Nonzero adds one to the module's counter and zero takes one off, so each lock needs its
        // matching unlock.
        if (lock)
            qv::g_QVModule.fetch_add(1);
        else
            qv::g_QVModule.fetch_sub(1);
        return S_OK;
    }

    static HRESULT CreateClassFactory(const qv::GUID& iid, void** out)
    {
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        // Checked before anything is allocated.
        if (!(iid == qv::IID_IQVUnknown || iid == qv::IID_IQVClassFactory))
            return E_NOINTERFACE;
        qv::QVComObject<CSimFactory>* factory = nullptr;
        if (HRESULT hr = qv::QVComObject<CSimFactory>::CreateInstance(&factory))
            return hr;
        // The reference this query takes passes to the caller, so no Release follows on success.
        // After a failed query nobody holds one, and the factory is deleted directly.
        HRESULT hr = factory->NonDelegatingQueryInterface(iid, out);
        if (FAILED(hr))
            delete factory;
        return hr;
    }
};

} // namespace

} // namespace tvsim

namespace qv {

// Ties each class to its switchable factory. The name given to CSimFactory must be one that
// ParseTavloreSetup accepts as a "create" key, or its switch can never be found.
const QVComObjectEntry g_QVComObjectEntries[] = {
    {&tvsim::CLINFO_TavloreServerInternal,
     &tvsim::CSimFactory<tvsim::CTavloreServerInternal, tvsim::kServerInternalClass>::CreateClassFactory},
    {&tvsim::CLINFO_TavloreServer, &tvsim::CSimFactory<tvsim::CTavloreServer, tvsim::kServerClass>::CreateClassFactory},
    {&tvsim::CLINFO_TavloreInfo, &tvsim::CSimFactory<tvsim::CTavloreInfo, tvsim::kInfoClass>::CreateClassFactory},
    {&tvsim::CLINFO_TavloreEventLogger,
     &tvsim::CSimFactory<tvsim::CTavloreEventLogger, tvsim::kEventLoggerClass>::CreateClassFactory},
    {&CLINFO_NULL, nullptr},
};
// Counts the real classes without the closing CLINFO_NULL row: five rows, so 4. Adding a class
// means changing both.
const unsigned int g_cQVComObjectEntries = 4;

} // namespace qv
