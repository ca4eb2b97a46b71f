// The control server object.
#include "KXServer.h"

#include <cstring>
#include <system_error>

#include "Password.h"
#include "qv/QVComBSTR.h"
#include "qv/osutil.h"
#include "qvth/QVTitle.h"

namespace fs = std::filesystem;

namespace {

// The row with id 0 ends the table: GetIDS has no other bound, so new rows go above it and 0
// cannot serve as a message id.
const Msg4Translate StringsEng[] = {
    {311, "&About KXExt Sample..."},
    {312, "KXExt Sample"},
    {313, "ERROR: Kestrix software was not installed correctly!\n\nTry to reinstall Kestrix software."},
    {0, nullptr},
};

// Taking both arrays by reference to exactly 128 chars makes a buffer of another size a compile
// error. A source that fills all 128 bytes loses its last character to the terminator.
void CopyText(char (&to)[128], const char (&from)[128]) {
    std::memcpy(to, from, sizeof to);
    to[sizeof to - 1] = '\0';
}

}  // namespace

// Gives a pointer to static text that the caller must not free. An id with no row, such as 310,
// yields "UNTRANSLATED" rather than null, so SetMessage can use the result unchecked.
const char* GetIDS(int id) {
    for (const Msg4Translate* row = StringsEng; row->id != 0; ++row)
        if (row->id == id) return row->text;
    return "UNTRANSLATED";
}

// m_bWorking becomes true only at the end of a successful start, so it tells a complete start,
// which needs the full stop, from one that failed halfway.
KXServer::~KXServer() {
    if (m_bWorking.load()) {
        stop();
    } else if (m_pWebServer) {
        // A failed start may leave the web server running: it must stop
        // calling into this object before the members below go.
        m_pWebServer->stop();
        m_pWebServer.reset();
    }
    StopZonecaster();
    m_pMixer.reset();
    m_pMgr.Release();
}

bool KXServer::start(fs::path pathVideo, fs::path pathWeb, const s7000Config& cfg7000, const sAccessConfig& access) {
    DbgText("KXServer::start #1  pathVideo='%s'  pathWeb='%s'\n", pathVideo.c_str(), pathWeb.c_str());
    m_ptMovieFolder = std::move(pathVideo);
    m_cfg7000 = cfg7000;
    m_vUsers = access.vUsers;

    auto web = std::make_shared<QVWebServer>(pathWeb.string());
    // Held until the engines are listed: a request that comes in meanwhile
    // waits, rather than seeing the board manager and the list half made.
    auto guard = web->Guard();
    if (!web->init(this, access.bUseAuthorization)) return false;
    if (!web->start()) return false;
    // Stored before Init runs, so when Init fails the web server stays up and message 313 can
    // still be fetched through getMessage. The destructor then shuts it down.
    m_pWebServer = std::move(web);
    DbgText("KXServer::start #2\n");

    if (FAILED(Init())) return false;
    m_bWorking.store(true);
    DbgText("KXServer::start #9\n");
    return true;
}

// Merely holds the calling thread. It returns at once if start failed, and otherwise up to about
// 100 ms after m_bWorking is cleared, since the flag is looked at between sleeps.
void KXServer::work() {
    DbgText("KXServer::work #1\n");
    while (m_bWorking.load()) qv::Sleep(100);
    DbgText("KXServer::work #9\n");
}

// The web server goes first, so that no request can reach the mixer or the board manager while
// they are taken down. The pointers are reset on the way, so a second call skips those parts.
void KXServer::stop() {
    DbgText("KXServer::stop #1\n");
    if (m_pWebServer) {
        m_pWebServer->stop();
        m_pWebServer.reset();
        DbgText("KXServer::stop #2\n");
    }
    m_bWorking.store(false);
    m_pMgr.Release();
    DbgText("KXServer::stop #3\n");
    StopZonecaster();
    // The mixer's threads and the movie readers must end here, on the main
    // thread, not in a static destructor after the reader library is gone.
    if (m_pMixer) {
        m_pMixer->stop();
        m_pMixer.reset();
    }
    DbgText("KXServer::stop #9\n");
}

// Fails only when the board manager cannot be created. An object that fails one of the queries
// below is left out and the loop goes on, so S_OK can come with an empty m_vMixers.
HRESULT KXServer::Init() {
    m_vMixers.clear();
    HRESULT hr = m_pMgr.CoCreateInstance(kxex::CLSID_KXExtMgr);
    if (FAILED(hr)) {
        DbgText("KXServer::Init ERROR - can't create the board manager, hres=0x%X/%d\n", static_cast<unsigned>(hr), hr);
        SetMessage(313, true);
        return hr;
    }
    // GetNextObjectInfo moves the cursor past the object it reports, hence the cursor - 1 below:
    // when the call leaves 1, the object is fetched with index 0.
    int cursor = 0;
    kxex::CKXObjectInfo info{};
    while (m_pMgr->GetNextObjectInfo(&cursor, kxex::KXObjType_TitleTarget, &info) == S_OK) {
        qv::QVComBSTR name;
        if (m_pMgr->GetObjectName(&info, &name) != S_OK) continue;
        qv::QVSmartPtr<qv::IQVUnknown> object;
        if (m_pMgr->GetObjectByIndex(cursor - 1, kxex::KXObjType_TitleTarget, &object) != S_OK || !object) continue;

        qv::QVSmartPtr<qvth::IQVTitleTarget> target;
        hr = object->QueryInterface(&target);
        if (FAILED(hr) || !target) {
            DbgText("KXServer::Init #1 QueryInterface(&IQVTitleTarget) ERROR = 0x%X/%d.\n", static_cast<unsigned>(hr), hr);
            continue;
        }
        qv::QVSmartPtr<qvth::IQVTitleSurfaceBackground> background;
        hr = object->QueryInterface(&background);
        if (FAILED(hr) || !background) {
            DbgText("KXServer::Init #2 QueryInterface(&IQVTitleSurfaceBackground) ERROR = 0x%X/%d.\n",
                    static_cast<unsigned>(hr), hr);
            continue;
        }
        qvth::CTargetParams params{};
        hr = target->GetTargetParams(&params);
        if (hr != S_OK) {
            DbgText("KXServer::Init #3 GetTargetParams ERROR = 0x%X/%d.\n", static_cast<unsigned>(hr), hr);
            continue;
        }
        std::int32_t width = 0, height = 0, aspectX = 0, aspectY = 0;
        qvth::CTitleShotDataType layout = qvth::TitleShotDataType_None;
        hr = background->GetHardFrameParams(&width, &height, &aspectX, &aspectY, &layout);
        if (hr != S_OK) {
            DbgText("KXServer::Init #4 GetHardFrameParams ERROR = 0x%X/%d.\n", static_cast<unsigned>(hr), hr);
            continue;
        }
        CMixerInfo mixer;
        // m_nObjIndex is the board manager's index, not the position in m_vMixers. They differ
        // once an object is skipped: if object 0 fails a query, object 1 becomes entry 0 with
        // m_nObjIndex 1.
        mixer.m_nObjIndex = cursor - 1;
        CopyText(mixer.m_BoardName, info.m_BoardName);
        CopyText(mixer.m_KXObjRegName, info.m_KXObjRegName);
        mixer.m_strName = name.to_string();
        mixer.m_nDX = width;
        mixer.m_nDY = height;
        mixer.m_fRate = params.m_FrameRate;
        // The field with a timer shift comes second, so the other one is first: a lower field
        // shift of 0.02 gives eUpperFieldFirst. With neither shift above 0.001 the target counts
        // as progressive. The threshold keeps rounding noise around zero from passing for a shift.
        if (params.m_LowerFieldTimerShift > 0.001)
            mixer.m_eFieldOrder = eUpperFieldFirst;
        else if (params.m_UpperFieldTimerShift > 0.001)
            mixer.m_eFieldOrder = eLowerFieldFirst;
        else
            mixer.m_eFieldOrder = eProgressive;
        m_vMixers.push_back(std::move(mixer));
    }
    return S_OK;
}

// Without reset the text is added on a new line below the earlier messages; an empty message gets
// no leading line break.
void KXServer::SetMessage(int nMsgID, bool reset) {
    if (reset || m_szMessage.empty()) {
        m_szMessage = GetIDS(nMsgID);
    } else {
        m_szMessage += "\r\n";
        m_szMessage += GetIDS(nMsgID);
    }
}

// The :: is needed: inside the class the plain name would find this member instead of the free
// function.
bool KXServer::StartZonecaster() { return ::StartZonecaster(m_pZonecaster, m_cfg7000); }

void KXServer::StopZonecaster() { ::StopZonecaster(m_pZonecaster); }

// A row whose login fits but whose password does not is passed over, so the same login may appear
// again with another password and role. The first full match decides.
EUserRole KXServer::checkUser(const std::string& login, const std::string& paswd) {
    for (const sUserInfo& user : m_vUsers)
        if (user.strLogin == login && CheckPassword(user.strPaswd, paswd)) return user.eRole;
    return eRoleNone;
}

// Keeps the order of m_vMixers, because onCreateMixer takes a position in this list as its index.
std::vector<sMixerInfo> KXServer::getMixers() {
    std::vector<sMixerInfo> list;
    for (const CMixerInfo& m : m_vMixers) list.push_back({m.m_strName, m.m_nDX, m.m_nDY, m.m_fRate, m.m_eFieldOrder});
    return list;
}

// The running mixer is stopped and dropped before the index is checked, so two mixers never share
// an engine. After any later failure there is no mixer, and onGetState reports eMixerNone.
bool KXServer::onCreateMixer(int index) {
    if (!m_pMgr) {
        DbgText("KXServer::onCreateMixer ERROR - No title manager !!!\n");
        return false;
    }
    if (m_pMixer) {
        m_pMixer->stop();
        m_pMixer.reset();
    }
    StopZonecaster();
    if (index < 0 || static_cast<std::size_t>(index) >= m_vMixers.size()) {
        DbgText("KXServer::onCreateMixer ERROR - bad TE index=%d < size=%d !!!\n", index,
                static_cast<int>(m_vMixers.size()));
        return false;
    }
    qv::QVSmartPtr<qv::IQVUnknown> object;
    if (m_pMgr->GetObjectByIndex(m_vMixers[index].m_nObjIndex, kxex::KXObjType_TitleTarget, &object) != S_OK ||
        !object) {
        DbgText("KXServer::onCreateMixer ERROR - can't obtain object from title manager !!!\n");
        return false;
    }
    auto mixer = std::make_shared<KXMixer>();
    if (!mixer->Init(object)) {
        DbgText("KXServer::onCreateMixer ERROR - can't init title mixer !!!\n");
        return false;
    }
    // Stored only after Init succeeded, so the other handlers never meet a mixer that is half set
    // up.
    m_pMixer = std::move(mixer);
    m_pMixer->start();
    DbgText("KXServer::onCreateMixer OK !!!\n");
    return true;
}

std::vector<sLiveInfo> KXServer::getLives() {
    std::vector<sLiveInfo> list;
    if (!m_pMixer) return list;
    int number = 1;
    for (std::string& name : m_pMixer->GetLiveNames()) list.push_back({number++, std::move(name)});
    return list;
}

std::vector<sFileInfo> KXServer::getFiles() {
    std::vector<sFileInfo> list;
    try {
        for (const fs::directory_entry& entry : fs::directory_iterator(m_ptMovieFolder)) {
            std::error_code ec;
            // Follows a link, and asks the file system when the directory
            // did not report the type.
            if (!fs::is_regular_file(entry.status(ec))) continue;
            // Numbered by the list's size, so skipped entries leave no gaps: a file after one
            // movie and one subfolder gets 2. The order is whatever the directory iterator gives.
            list.push_back({static_cast<int>(list.size()) + 1, entry.path().filename().generic_string(),
                            "00:00:01.000"});
        }
    } catch (const fs::filesystem_error& e) {
        // An error during the scan ends it, but the files found so far are still returned.
        DbgText("Exception on scan folder '%s' e=%d, %s\n", m_ptMovieFolder.c_str(), e.code().value(), e.what());
    }
    return list;
}

EMixerState KXServer::onGetState() { return m_pMixer ? m_pMixer->State() : eMixerNone; }

bool KXServer::onShowBlack() {
    if (!m_pMixer) {
        DbgText("KXServer::onShowBlack ERROR - No mixer !!!\n");
        return false;
    }
    StopZonecaster();
    bool ok = m_pMixer->ShowBlack();
    DbgText("%s", ok ? "KXServer::onShowBlack OK !!!\n" : "KXServer::onShowBlack ERROR !!!\n");
    return ok;
}

// True means that the mixer accepted the command, not that the input is already on air. A refused
// command returns before StartZonecaster, whose own result does not affect the answer.
bool KXServer::onShowLive(int index) {
    if (!m_pMixer) {
        DbgText("KXServer::onShowLive ERROR - No mixer !!!\n");
        return false;
    }
    if (!m_pMixer->ShowLive(index)) {
        DbgText("KXServer::onShowLive ERROR !!!\n");
        return false;
    }
    StartZonecaster();
    DbgText("KXServer::onShowLive OK !!!\n");
    return true;
}

bool KXServer::onPlayFile(const char* name) {
    if (!m_pMixer) {
        DbgText("KXServer::onPlayFile ERROR - No mixer !!!\n");
        return false;
    }
    // Only a plain name of the movie folder: nothing that climbs out of it.
    const std::string file = name ? name : "";
    // A null name has become an empty one here. With '/' barred, only "." and ".." could still
    // name a directory outside or the folder itself: "a/b.mov" is refused, "..mov" passes.
    if (file.empty() || file.find('/') != std::string::npos || file == "." || file == "..") {
        DbgText("KXServer::onPlayFile ERROR - bad file name !!!\n");
        return false;
    }
    const fs::path path = m_ptMovieFolder / file;
    // A FIFO or a device would block the web server's thread in the reader.
    std::error_code ec;
    // With an error code, status reports a missing file as a type that is not regular instead of
    // throwing. Links are followed, as in getFiles.
    if (!fs::is_regular_file(fs::status(path, ec))) {
        DbgText("KXServer::onPlayFile ERROR - no such movie file !!!\n");
        return false;
    }
    if (!m_pMixer->PlayFile(path.c_str())) {
        DbgText("KXServer::onPlayFile ERROR !!!\n");
        return false;
    }
    StartZonecaster();
    DbgText("KXServer::onPlayFile OK !!!\n");
    return true;
}

std::string KXServer::getMessage() { return m_szMessage; }

// Once cleared, the next SetMessage starts a new text even without reset.
void KXServer::resetMessage() { m_szMessage.clear(); }
