// Where the registration links live, and reading one of them.
#pragma once

#include <string>

namespace qv {

class QVComHelper {
public:
    // The registrations directory: $HOME/.config/QVComRegistrations when the
    // runtime configuration says UseUserHome, else its ComRegDir (default
    // "/lib/quovant/QVComRegistrations"). Empty when the home directory is
    // wanted and none is known. The configuration is read on the first call
    // of the process and never again. Throws std::system_error only when
    // its mutex cannot be taken.
    static std::string GetLinuxQVComRegistrationsDir();
};

// The module file that the registration link named szClsid points to, with
// '/' separators; a relative target is taken against the link's directory.
// Empty when the directory is unknown, the entry is missing, is not a
// symbolic link or cannot be read, or szClsid is not a plain file name.
std::string GetServerFileName(const char* szClsid);

}  // namespace qv
