// The file that says a server runs on this machine: its process id and a
// line feed.
#pragma once

#include <string>

namespace tvsim {

// 0, or the errno of the failure.
int WriteStateFile(const std::string& path);
// Removes the file when it still holds this process's id: a server started
// after us keeps its own.
void RemoveStateFile(const std::string& path);
// True when the file names a process that is alive; else *why says what
// was found instead.
bool ServerRunning(const std::string& path, std::string* why);

} // namespace tvsim
