// What the HTTP control server asks of its owner, and the records that cross.
#pragma once

#include <string>
#include <vector>

#include "Config.h"
#include "KXMixer.h"

enum EFieldOrder : int {
    eProgressive = -1,
    eLowerFieldFirst = 0,
    eUpperFieldFirst = 1,
};

struct sMixerInfo {
    std::string strName;
    int nDX = 0;
    int nDY = 0;
    double fRate = 0.0;
    EFieldOrder eFieldOrder = eProgressive;
};

struct sLiveInfo {
    int nIndex = 0;  // from 1
    std::string strName;
};

struct sFileInfo {
    int nIndex = 0;  // from 1
    std::string strName;
    std::string strDuration;
};

// Implemented by the control server. The web server calls every operation
// on its one loop thread with its lock held, so an implementation sees one
// call at a time. Indexes are 0-based; -1 is a valid live index (nothing
// over black). A false answer means the command was refused.
class IQVRemoteControlCallback {
public:
    virtual ~IQVRemoteControlCallback() = default;
    virtual EUserRole checkUser(const std::string& login, const std::string& paswd) = 0;
    virtual std::vector<sMixerInfo> getMixers() = 0;
    virtual bool onCreateMixer(int index) = 0;
    virtual std::vector<sLiveInfo> getLives() = 0;
    virtual std::vector<sFileInfo> getFiles() = 0;
    virtual EMixerState onGetState() = 0;
    virtual bool onShowBlack() = 0;
    virtual bool onShowLive(int index) = 0;
    virtual bool onPlayFile(const char* name) = 0;
    virtual std::string getMessage() = 0;
    virtual void resetMessage() = 0;
};
