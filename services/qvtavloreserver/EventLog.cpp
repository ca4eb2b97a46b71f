// The daemon's messages to the Tavlore event logger.
#include "EventLog.h"

#include <algorithm>

#include "qv/QVBSTR.h"
#include "qv/QVSmartPtr.h"
#include "qvtv/Tavlore.h"

namespace qvtavloreserver {

namespace {

// Held until the process ends: a quick exit leaves it to the system, a
// failed start releases it on the way out.
qv::QVSmartPtr<qvtv::ITavloreEventLogger> pTavloreEventLogger;

}  // namespace

void CreateEventLogger() {
    if (!pTavloreEventLogger && pTavloreEventLogger.CoCreateInstance(qvtv::CLSID_TavloreEventLogger) != S_OK)
        pTavloreEventLogger = nullptr;
}

void ReleaseEventLogger() { pTavloreEventLogger = nullptr; }

void WriteEvent(std::string_view text) {
    CreateEventLogger();
    if (!pTavloreEventLogger) return;
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    // The logger only reads the string; it stays ours.
    qv::QVBSTR event =
        text.empty() ? nullptr : qv::qvbstrdet::AllocQVBSTR(text.data(), static_cast<unsigned int>(text.size()));
    pTavloreEventLogger->LogEvent(event);
    qv::QVSysFreeString(event);
}

}  // namespace qvtavloreserver
