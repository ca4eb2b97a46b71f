// The simulated client object of a running Tavlore server: its storages,
// their streams and who uses them.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "Journal.h"
#include "LiveObjects.h"
#include "Setup.h"
#include "TavloreSetup.h"
#include "qv/CLINFO.h"
#include "qv/QVComObject.h"
#include "qvtv/Tavlore.h"

namespace tvsim {

using namespace qv::guid_parse::literals;

extern const qv::CLINFO CLINFO_TavloreServer;

// What the information object asks of a client object of this module; other
// modules' objects do not answer it.
struct ITavloreSimServer : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{CC895309-0D98-4A6E-A8F5-2576387CE384}"_guid;
    // The set-up of a connected client, valid while the client lives; null
    // before ConnectLocal succeeded.
    virtual const TavloreSetup* ConnectedSetup() = 0;

protected:
    ~ITavloreSimServer() = default;
};

class CTavloreServer : public qv::QVComObjectRoot<CTavloreServer, &CLINFO_TavloreServer>,
                       public qvtv::ITavloreServer,
                       public qvtv::ITavloreServerClientsInfo,
                       public ITavloreSimServer,
                       private qvsim::Counted<kServerClass> {
public:
    HRESULT FinalConstruct();

    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override;

    HRESULT ConnectLocal() override;
    HRESULT GetStoragesCount(std::int32_t* count) override;
    HRESULT GetStoragesList(qvtv::CTavloreStorageInfo* list, std::int32_t capacity, std::int32_t* got) override;
    HRESULT GetStreamsCount(qv::GUID storage, std::int32_t* count) override;
    HRESULT GetStreamsList(qv::GUID storage, qvtv::CTavloreStreamInfo* list, std::int32_t capacity,
                           std::int32_t* got) override;

    HRESULT GetStorageClients(qv::GUID storage, qv::IQVUnknown** clients, qv::IQVUnknown** readers,
                              qv::IQVUnknown** writers) override;

    const TavloreSetup* ConnectedSetup() override;

private:
    // False, with a violation in the journal, before ConnectLocal succeeded.
    bool Connected(const char* call);
    // The storage of `id`; null, with a violation, for an unknown one.
    const StorageConfig* Storage(const qv::GUID& id, const char* call);
    // The streams of a storage, or of every storage for GUID_NULL.
    bool Streams(const qv::GUID& storage, const char* call,
                 std::vector<std::pair<const StorageConfig*, const StreamConfig*>>* streams);

    std::mutex m_guard;
    TavloreSetup m_setup;
    qvsim::FailSwitches m_fail;
    std::vector<qvsim::FailSwitches> m_storageFail; // one per storage
    std::shared_ptr<qvsim::Journal> m_journal;
    std::atomic<bool> m_connected{false};
};

} // namespace tvsim
