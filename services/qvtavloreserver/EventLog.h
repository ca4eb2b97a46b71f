// The daemon's messages, which go to the Tavlore event logger only.
#pragma once

#include <string_view>

namespace qvtavloreserver {

// Creates the process's event logger unless it is there already; a logger
// that cannot be created is tried again by the next WriteEvent.
void CreateEventLogger();

// Releases the logger. The next WriteEvent creates it again.
void ReleaseEventLogger();

// Writes text, up to its first NUL, as one event. Dropped silently when
// there is no logger.
void WriteEvent(std::string_view text);

}  // namespace qvtavloreserver
