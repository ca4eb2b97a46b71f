// The control core of vigilplay: the web server, the board manager and its
// title engines, the current mixer, the generator child and the movie list.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Config.h"
#include "ExtAppMgr.h"
#include "IQVRemoteControlCallback.h"
#include "KXMixer.h"
#include "QVWebServer.h"
#include "kxex/KXExt.h"
#include "qv/QVSmartPtr.h"

// One title engine found on the boards.
struct CMixerInfo {
    std::int32_t m_nObjIndex = 0;
    char m_BoardName[128] = {};
    char m_KXObjRegName[128] = {};
    std::string m_strName;
    int m_nDX = 0;
    int m_nDY = 0;
    double m_fRate = 0.0;
    EFieldOrder m_eFieldOrder = eProgressive;
};

struct Msg4Translate {
    int id;
    const char* text;
};

// The text of message `id`, or "UNTRANSLATED".
const char* GetIDS(int id);

// One per process. start, work and stop run on the main thread; the
// callbacks run on the web server's thread under its lock.
class KXServer : public IQVRemoteControlCallback {
public:
    KXServer() = default;
    ~KXServer() override;
    KXServer(const KXServer&) = delete;
    KXServer& operator=(const KXServer&) = delete;

    // Starts the web server and lists the title engines. False when the web
    // server cannot start or the board manager cannot be created.
    bool start(std::filesystem::path pathVideo, std::filesystem::path pathWeb, const s7000Config& cfg7000,
               const sAccessConfig& access);
    // Returns once the working flag is cleared, looking every 100 ms.
    void work();
    // Stops the web server, the board manager, the generator and the mixer;
    // a second call finds nothing left to stop.
    void stop();
    // What the signal handler calls: only clears an atomic flag.
    void RequestStop() noexcept { m_bWorking.store(false); }
    bool IsWorking() const noexcept { return m_bWorking.load(); }

    HRESULT Init();
    void SetMessage(int nMsgID, bool reset);
    bool StartZonecaster();
    void StopZonecaster();

    EUserRole checkUser(const std::string& login, const std::string& paswd) override;
    std::vector<sMixerInfo> getMixers() override;
    bool onCreateMixer(int index) override;
    std::vector<sLiveInfo> getLives() override;
    std::vector<sFileInfo> getFiles() override;
    EMixerState onGetState() override;
    bool onShowBlack() override;
    bool onShowLive(int index) override;
    bool onPlayFile(const char* name) override;
    std::string getMessage() override;
    void resetMessage() override;

private:
    std::shared_ptr<QVWebServer> m_pWebServer;
    std::atomic<bool> m_bWorking{false};
    qv::QVSmartPtr<kxex::IKXExtMgr> m_pMgr;
    std::vector<CMixerInfo> m_vMixers;
    std::string m_szMessage;
    std::shared_ptr<KXMixer> m_pMixer;
    std::filesystem::path m_ptMovieFolder;
    s7000Config m_cfg7000;
    std::unique_ptr<ExtAppMgr> m_pZonecaster;
    std::vector<sUserInfo> m_vUsers;
};

static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler stores to the working flag");
