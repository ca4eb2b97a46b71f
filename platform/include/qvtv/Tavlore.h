// Tavlore server interfaces: start-up, event log, storages and streams, and
// who uses each storage.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qv/IQVUnknown.h"
#include "qv/QVBSTR.h"
#include "qv/guid.h"
#include "qv/status.h"

namespace qvtv {

using namespace qv::guid_parse::literals;

// The client object of a running server (connect, then list).
inline constexpr qv::CLSID CLSID_TavloreServer = "{B960E075-2AAB-48F2-BD22-08C296DC3C00}"_guid;
// The server itself, kept alive by its daemon host.
inline constexpr qv::CLSID CLSID_TavloreServerInternal = "{4D3DA666-877E-4743-88C6-ECD0D233CBF9}"_guid;
inline constexpr qv::CLSID CLSID_TavloreInfo = "{48E1245A-9D0E-4685-9835-4B95E803B95B}"_guid;
inline constexpr qv::CLSID CLSID_TavloreEventLogger = "{9AE8F4BA-9E5B-4DBF-9EED-D22792C1145C}"_guid;

// Names are UTF-16 in host byte order and end with a NUL inside the field.
struct CTavloreStorageInfo {
    qv::GUID m_StorageID;
    char16_t m_Name[256];
};
static_assert(sizeof(CTavloreStorageInfo) == 528);

struct CTavloreStreamInfo {
    qv::GUID m_StorageID;
    char16_t m_StorageName[256];
    qv::GUID m_StreamID;
    char16_t m_Name[256];
    std::int32_t m_AudioChannels;
};
static_assert(sizeof(CTavloreStreamInfo) == 1060);
static_assert(offsetof(CTavloreStreamInfo, m_StreamID) == 528);

enum : std::int32_t {
    TavloreInfo_General = 1,
    TavloreInfo_Disks = 2,
    TavloreInfo_Audio = 7,
};

struct ITavloreServerStartUp : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{DCA0B1C7-F760-452D-8C63-34A61D838075}"_guid;
    // *initEnd becomes non-zero once the server has finished starting.
    virtual HRESULT GetInitEnd(std::int32_t* initEnd) = 0;

protected:
    ~ITavloreServerStartUp() = default;
};

struct ITavloreEventLogger : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{E4DBA3A2-AC90-4AE0-87B4-3F2B2177F6B5}"_guid;
    // Writes one event; the string stays the caller's.
    virtual HRESULT LogEvent(qv::QVBSTR text) = 0;

protected:
    ~ITavloreEventLogger() = default;
};

struct ITavloreServer : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{54A52195-3F7A-4C53-B5F1-FF013E5F37F0}"_guid;
    // Connects to the server running on this machine; fails when none runs.
    virtual HRESULT ConnectLocal() = 0;
    virtual HRESULT GetStoragesCount(std::int32_t* count) = 0;
    // Fills at most `capacity` records; *got is never above it.
    virtual HRESULT GetStoragesList(CTavloreStorageInfo* list, std::int32_t capacity, std::int32_t* got) = 0;
    // Streams of one storage, or of all with GUID_NULL.
    virtual HRESULT GetStreamsCount(qv::GUID storage, std::int32_t* count) = 0;
    virtual HRESULT GetStreamsList(qv::GUID storage, CTavloreStreamInfo* list, std::int32_t capacity,
                                   std::int32_t* got) = 0;

protected:
    ~ITavloreServer() = default;
};

struct ITavloreServerClientsInfo : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{A4A05638-02FC-4EDF-84D1-AA05E7133BDC}"_guid;
    // Three owners collections of the storage's users, each answering the
    // toolkit's IQVResourcesOwnersInfoCollection, each with a new reference.
    virtual HRESULT GetStorageClients(qv::GUID storage, qv::IQVUnknown** clients, qv::IQVUnknown** readers,
                                      qv::IQVUnknown** writers) = 0;

protected:
    ~ITavloreServerClientsInfo() = default;
};

struct ITavloreInfo : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{BA783FE0-75F7-4349-B83F-35F94C26CC56}"_guid;
    // Texts are new runtime strings (or null) that the caller frees; lines
    // inside them are joined with `separator`.
    virtual HRESULT GetServerInfo(ITavloreServer* server, std::int32_t kind, qv::QVBSTR separator,
                                  qv::QVBSTR* text) = 0;
    virtual HRESULT GetObjectInfo(ITavloreServer* server, qv::GUID object, std::int32_t kind, qv::QVBSTR separator,
                                  qv::QVBSTR* text) = 0;

protected:
    ~ITavloreInfo() = default;
};

} // namespace qvtv
