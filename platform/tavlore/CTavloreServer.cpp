// Storages, streams and their users, as the set-up describes them.
#include "CTavloreServer.h"

#include <algorithm>
#include <cstring>

#include "StateFile.h"
#include "Strings.h"
#include "qv/QVSmartPtr.h"
#include "qvtk/IQVResourcesOwnersInfoCollection.h"
#include "qvtk/QVToolkitIds.h"
#include "qv/utf.h"

namespace tvsim {

// Plays a server from its set-up: it lists storages and streams and hands out collections of who
// uses a storage. ConnectLocal opens the gate, and until it has succeeded the listing calls
// journal a violation and fail. Those calls share one order: check the pointers, take the lock,
// test the connection, look up the id, ask the failure switch, then fill the results. A refused
// call therefore does not count for the switches. CTavloreInfo reads the same set-up through
// ConnectedSetup.
const qv::CLINFO CLINFO_TavloreServer = {qvtv::CLSID_TavloreServer, "TavloreSim", kServerClass};

namespace {

// What ConnectLocal answers when no server runs on this machine.
constexpr HRESULT kNoServerRunning = static_cast<HRESULT>(0x800706BAu);
// A call out of order: before ConnectLocal.
constexpr HRESULT kUnexpected = static_cast<HRESULT>(0x8000FFFFu);

// The whole field is written: the name, then NULs to its end.
void PutName(char16_t (&field)[256], const std::u16string& units)
{
    // Units past 256 are cut off. A name of 3 units is followed by 253 NULs, so nothing from the
    // caller's buffer remains in the field.
    std::size_t n = std::min(units.size(), std::size(field));
    std::copy_n(units.data(), n, field);
    std::fill(field + n, std::end(field), u'\0');
}

// For the journal; invalid UTF-16 shows as replacement characters.
std::string Printable(const std::u16string& units)
{
    // Works on a copy, so the set-up's name keeps its units and PutName hands them out unaltered.
    std::u16string text = units;
    for (char16_t& u : text)
        if (u >= 0xD800 && u <= 0xDFFF)
            u = u'\xFFFD';
    return qv::utfImpl::utf16_to_utf8(text);
}

// The owners collection filled with one kind of use of a storage.
HRESULT MakeCollection(const std::vector<OwnerConfig>& owners, qv::IQVUnknown** out)
{
    qv::QVSmartPtr<qvtk::IQVResourcesOwnersInfoCollection> collection;
    HRESULT hr = collection.CoCreateInstance(qvtk::CLSID_QVResourcesOwnersInfoCollection);
    if (hr != S_OK)
        return hr;
    // A successful status with no object behind it would otherwise crash at the next line.
    if (!collection)
        return E_FAIL;
    // Room for every record of the set-up; duplicates still go, as the
    // collection drops them.
    collection->ResetCollection(static_cast<std::uint32_t>(std::max<std::size_t>(owners.size(), 10)), 1);
    for (const OwnerConfig& o : owners) {
        qv::QVBSTR name = qvsim::MakeString(o.name, true);
        // A missing info is passed as null but an empty one as a block of length 0, so the two
        // stay distinct; an empty name is passed as null.
        qv::QVBSTR info = o.hasInfo ? qvsim::MakeString(o.info) : nullptr;
        collection->AddResourceOwnerInfo(o.holder, name, o.pid, info);
        qv::QVSysFreeString(name);
        qv::QVSysFreeString(info);
    }
    // Gives the caller a reference of its own; the smart pointer drops the local one on return.
    return collection->QueryInterface(qv::IID_IQVUnknown, reinterpret_cast<void**>(out));
}

} // namespace

HRESULT CTavloreServer::FinalConstruct()
{
    return StartFromSetup(&m_setup, &m_fail, &m_journal, [this](const TavloreSetup& setup) {
        // One entry per storage in the same order, because GetStorageClients finds a storage's
        // switches by its position.
        for (const StorageConfig& s : setup.storages)
            m_storageFail.emplace_back(s.fail);
    });
}

// ITavloreSimServer is in the list so that CTavloreInfo can tell this module's servers from others
// and reach their set-up.
HRESULT CTavloreServer::NonDelegatingQueryInterface(const qv::IID& iid, void** out)
{
    return QueryInterfaceMap<qvtv::ITavloreServer, qvtv::ITavloreServerClientsInfo, ITavloreSimServer>(iid, out);
}

HRESULT CTavloreServer::ConnectLocal()
{
    std::lock_guard<std::mutex> lock(m_guard);
    // Asked before the state file is looked at, so a scripted failure shows whether or not a
    // server runs.
    if (HRESULT hr = m_fail.Check("ConnectLocal")) {
        m_journal->Write({{"ev", "connect"}, {"status", hr}});
        return hr;
    }
    std::string why;
    // Looked up again on each call. A later failure does not undo an earlier success, as
    // m_connected is only ever set here.
    if (!ServerRunning(m_setup.stateFile, &why)) {
        m_journal->Write({{"ev", "connect"}, {"status", kNoServerRunning}, {"why", why}});
        return kNoServerRunning;
    }
    m_connected = true;
    m_journal->Write({{"ev", "connect"}, {"status", 0}});
    return S_OK;
}

// Takes no lock itself: the callers already hold m_guard, and a std::mutex must not be locked
// twice by one thread.
bool CTavloreServer::Connected(const char* call)
{
    if (m_connected)
        return true;
    m_journal->Write({{"ev", "violation"}, {"what", "call before ConnectLocal"}, {"call", call}});
    return false;
}

// Returns a pointer to the element inside m_setup.storages, not to a copy; GetStorageClients works
// out an index from it. An unknown id is journaled here, so callers need only return their error.
const StorageConfig* CTavloreServer::Storage(const qv::GUID& id, const char* call)
{
    for (const StorageConfig& s : m_setup.storages)
        if (s.id == id)
            return &s;
    m_journal->Write({{"ev", "violation"},
                      {"what", "call on an unknown storage"},
                      {"call", call},
                      {"storage", qv::guid_to_string(id)}});
    return nullptr;
}

// GUID_NULL asks for the streams of all storages, in set-up order. False means an unknown storage,
// already journaled by Storage; a known storage without streams gives true and an empty list. Each
// stream is paired with its storage because the records name both.
bool CTavloreServer::Streams(const qv::GUID& storage, const char* call,
                             std::vector<std::pair<const StorageConfig*, const StreamConfig*>>* streams)
{
    const bool all = storage == qv::GUID_NULL;
    const StorageConfig* only = all ? nullptr : Storage(storage, call);
    if (!all && only == nullptr)
        return false;
    for (const StorageConfig& s : m_setup.storages)
        if (all || &s == only)
            for (const StreamConfig& stream : s.streams)
                streams->emplace_back(&s, &stream);
    return true;
}

// The set-up may state a count of its own, which then replaces the real one, so the answer can
// differ from the number of records GetStoragesList fills.
HRESULT CTavloreServer::GetStoragesCount(std::int32_t* count)
{
    if (count == nullptr)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_guard);
    if (!Connected("GetStoragesCount"))
        return kUnexpected;
    if (HRESULT hr = m_fail.Check("GetStoragesCount"))
        return hr;
    *count = m_setup.hasStoragesCount ? m_setup.storagesCount : static_cast<std::int32_t>(m_setup.storages.size());
    return S_OK;
}

HRESULT CTavloreServer::GetStoragesList(qvtv::CTavloreStorageInfo* list, std::int32_t capacity, std::int32_t* got)
{
    // A null list is accepted with capacity 0; the call then succeeds and reports 0 records.
    if (got == nullptr || (list == nullptr && capacity > 0))
        return E_POINTER;
    if (capacity < 0)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(m_guard);
    if (!Connected("GetStoragesList"))
        return kUnexpected;
    if (HRESULT hr = m_fail.Check("GetStoragesList"))
        return hr;
    std::int32_t n = 0;
    for (const StorageConfig& s : m_setup.storages) {
        // Tested before the record is taken, so nothing is written past the caller's array. With 3
        // storages and capacity 2, two records are filled, got is 2 and the status is still S_OK.
        if (n == capacity)
            break;
        qvtv::CTavloreStorageInfo& r = list[n++];
        r.m_StorageID = s.id;
        PutName(r.m_Name, s.name);
    }
    *got = n;
    return S_OK;
}

HRESULT CTavloreServer::GetStreamsCount(qv::GUID storage, std::int32_t* count)
{
    if (count == nullptr)
        return E_POINTER;
    std::lock_guard<std::mutex> lock(m_guard);
    if (!Connected("GetStreamsCount"))
        return kUnexpected;
    std::vector<std::pair<const StorageConfig*, const StreamConfig*>> streams;
    if (!Streams(storage, "GetStreamsCount", &streams))
        return E_INVALIDARG;
    if (HRESULT hr = m_fail.Check("GetStreamsCount"))
        return hr;
    *count = m_setup.hasStreamsCount ? m_setup.streamsCount : static_cast<std::int32_t>(streams.size());
    return S_OK;
}

HRESULT CTavloreServer::GetStreamsList(qv::GUID storage, qvtv::CTavloreStreamInfo* list, std::int32_t capacity,
                                       std::int32_t* got)
{
    if (got == nullptr || (list == nullptr && capacity > 0))
        return E_POINTER;
    if (capacity < 0)
        return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(m_guard);
    if (!Connected("GetStreamsList"))
        return kUnexpected;
    std::vector<std::pair<const StorageConfig*, const StreamConfig*>> streams;
    if (!Streams(storage, "GetStreamsList", &streams))
        return E_INVALIDARG;
    if (HRESULT hr = m_fail.Check("GetStreamsList"))
        return hr;
    std::int32_t n = 0;
    // Capacity limits this list in the same way as GetStoragesList. Each record repeats the
    // storage's id and name, which tells streams apart when all storages are listed together.
    for (const auto& [s, stream] : streams) {
        if (n == capacity)
            break;
        qvtv::CTavloreStreamInfo& r = list[n++];
        r.m_StorageID = s->id;
        PutName(r.m_StorageName, s->name);
        r.m_StreamID = stream->id;
        PutName(r.m_Name, stream->name);
        r.m_AudioChannels = stream->audioChannels;
    }
    *got = n;
    return S_OK;
}

HRESULT CTavloreServer::GetStorageClients(qv::GUID storage, qv::IQVUnknown** clients, qv::IQVUnknown** readers,
                                          qv::IQVUnknown** writers)
{
    // The order clients, readers, writers is also the index into owners, nullObject and
    // kOwnerKinds, so the four must stay in step.
    qv::IQVUnknown** out[3] = {clients, readers, writers};
    // Every pointer that was given is cleared before any check can return, so a failed call leaves
    // nulls and no stale pointers.
    for (auto* o : out)
        if (o)
            *o = nullptr;
    for (auto* o : out)
        if (o == nullptr)
            return E_POINTER;
    std::lock_guard<std::mutex> lock(m_guard);
    if (!Connected("GetStorageClients"))
        return kUnexpected;
    const StorageConfig* s = Storage(storage, "GetStorageClients");
    if (s == nullptr)
        return E_INVALIDARG;
    const std::string id = qv::guid_to_string(storage);
    HRESULT hr = m_fail.Check("GetStorageClients");
    // The storage's own switch is asked, and counts the call, only when the object-wide one let it
    // pass.
    if (hr == S_OK)
        hr = m_storageFail[static_cast<std::size_t>(s - m_setup.storages.data())].Check("GetStorageClients");
    // Collected here first and handed over only when all three exist, so the caller gets either a
    // full answer or none. If the third fails, the first two are released below.
    qv::IQVUnknown* made[3] = {nullptr, nullptr, nullptr};
    for (int k = 0; k < 3 && hr == S_OK; ++k)
        hr = MakeCollection(s->owners[k], &made[k]);
    if (hr != S_OK) {
        for (auto* m : made)
            if (m)
                m->Release();
        m_journal->Write({{"ev", "storage_clients"}, {"storage", id}, {"status", hr}});
        return hr;
    }
    nlohmann::json nulls = nlohmann::json::array();
    for (int k = 0; k < 3; ++k) {
        // The set-up can ask for a null in place of a collection. The call still succeeds, the
        // collection made for it is released, and the journal names its kind under "null".
        if (s->nullObject[k]) {
            made[k]->Release();
            nulls.push_back(kOwnerKinds[k]);
        } else {
            *out[k] = made[k];
        }
    }
    m_journal->Write({{"ev", "storage_clients"},
                      {"storage", id},
                      {"name", Printable(s->name)},
                      {"status", 0},
                      {"owners", {s->owners[0].size(), s->owners[1].size(), s->owners[2].size()}},
                      {"null", nulls}});
    return S_OK;
}

// Null until ConnectLocal has succeeded. The pointer leads into this object, so the caller must
// hold a reference to the server while using it.
const TavloreSetup* CTavloreServer::ConnectedSetup() { return m_connected ? &m_setup : nullptr; }

} // namespace tvsim
