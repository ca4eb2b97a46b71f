// Information texts, joined with the caller's separator.
#include "CTavloreInfo.h"

#include "CTavloreServer.h"
#include "Strings.h"
#include "qv/QVSmartPtr.h"

namespace tvsim {

// Answers questions about a server, its storages and streams with lines joined by the caller's
// separator. Both public calls go through Answer, which checks the arguments, gets the set-up from
// the server object and lets a small function pick the list of lines. The object keeps no texts of
// its own, only its failure switches and journal. The server must have passed ConnectLocal first.
const qv::CLINFO CLINFO_TavloreInfo = {qvtv::CLSID_TavloreInfo, "TavloreSim", kInfoClass};

namespace {

constexpr HRESULT kUnexpected = static_cast<HRESULT>(0x8000FFFFu);

} // namespace

HRESULT CTavloreInfo::FinalConstruct()
{
    // Only needed while starting: the texts come from the set-up of the server passed to each
    // call.
    TavloreSetup setup;
    return StartFromSetup(&setup, &m_fail, &m_journal);
}

HRESULT CTavloreInfo::NonDelegatingQueryInterface(const qv::IID& iid, void** out)
{
    return QueryInterfaceMap<qvtv::ITavloreInfo>(iid, out);
}

void CTavloreInfo::Violation(const char* what, const char* call)
{
    m_journal->Write({{"ev", "violation"}, {"what", what}, {"call", call}});
}

template <class Pick>
HRESULT CTavloreInfo::Answer(const char* call, qvtv::ITavloreServer* server, qv::QVBSTR separator, qv::QVBSTR* text,
                             Pick pick)
{
    if (text == nullptr)
        return E_POINTER;
    *text = nullptr;
    std::lock_guard<std::mutex> lock(m_guard);
    std::string sep;
    if (!qvsim::ReadString(separator, &sep)) {
        Violation("untagged runtime string", call);
        return E_INVALIDARG;
    }
    // Holds a reference until Answer returns, which keeps the server's set-up, and the lines
    // picked from it, alive while they are joined.
    qv::QVSmartPtr<ITavloreSimServer> ours;
    if (server == nullptr ||
        server->QueryInterface(ITavloreSimServer::__uuid, reinterpret_cast<void**>(&ours)) != S_OK) {
        Violation("not a server object of this module", call);
        return E_INVALIDARG;
    }
    const TavloreSetup* setup = ours->ConnectedSetup();
    if (setup == nullptr) {
        Violation("call before ConnectLocal", call);
        return kUnexpected;
    }
    const std::vector<std::string>* lines = nullptr;
    // The pick runs before the switch is asked, so a call with a bad kind or an unknown object
    // does not use up one of the switch's counted calls.
    if (HRESULT hr = pick(*setup, &lines))
        return hr;
    if (HRESULT hr = m_fail.Check(call))
        return hr;
    // No lines at all leave the text null with S_OK, whereas a single empty line gives a block of
    // length 0.
    if (lines->empty())
        return S_OK;
    std::string joined;
    // The separator goes between lines only: "a" and "b" with ";" give "a;b".
    for (std::size_t i = 0; i < lines->size(); ++i) {
        if (i > 0)
            joined += sep;
        joined += (*lines)[i];
    }
    *text = qvsim::MakeString(joined);
    return S_OK;
}

HRESULT CTavloreInfo::GetServerInfo(qvtv::ITavloreServer* server, std::int32_t kind, qv::QVBSTR separator,
                                    qv::QVBSTR* text)
{
    return Answer("GetServerInfo", server, separator, text,
                  [&](const TavloreSetup& s, const std::vector<std::string>** lines) -> HRESULT {
                      if (kind == qvtv::TavloreInfo_General)
                          *lines = &s.generalInfo;
                      else if (kind == qvtv::TavloreInfo_Disks)
                          *lines = &s.disksInfo;
                      else
                          return E_INVALIDARG;
                      return S_OK;
                  });
}

HRESULT CTavloreInfo::GetObjectInfo(qvtv::ITavloreServer* server, qv::GUID object, std::int32_t kind,
                                    qv::QVBSTR separator, qv::QVBSTR* text)
{
    return Answer("GetObjectInfo", server, separator, text,
                  [&](const TavloreSetup& s, const std::vector<std::string>** lines) -> HRESULT {
                      // Each storage is compared before its own streams, and the first match
                      // decides. A storage has only the general text, a stream the general and the
                      // audio text; any other kind is refused without a violation line. An id that
                      // matches nothing leaves the loop and is journaled as a violation.
                      for (const StorageConfig& storage : s.storages) {
                          if (storage.id == object) {
                              if (kind != qvtv::TavloreInfo_General)
                                  return E_INVALIDARG;
                              *lines = &storage.info;
                              return S_OK;
                          }
                          for (const StreamConfig& stream : storage.streams) {
                              if (!(stream.id == object))
                                  continue;
                              if (kind == qvtv::TavloreInfo_General)
                                  *lines = &stream.info;
                              else if (kind == qvtv::TavloreInfo_Audio)
                                  *lines = &stream.audioInfo;
                              else
                                  return E_INVALIDARG;
                              return S_OK;
                          }
                      }
                      m_journal->Write({{"ev", "violation"},
                                        {"what", "call on an unknown object"},
                                        {"call", "GetObjectInfo"},
                                        {"object", qv::guid_to_string(object)}});
                      return E_INVALIDARG;
                  });
}

} // namespace tvsim
