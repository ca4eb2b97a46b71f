// Test-only: default libFuzzer options of a fuzz target, for its LLVMFuzzerInitialize.
#pragma once

#include <cstring>
#include <vector>

namespace h264test {

// Appends `flag` ("-name=value") to the command line unless the caller gave that option itself,
// so that an explicit choice on the command line still holds. libFuzzer reads the line after
// LLVMFuzzerInitialize returns, and in fork mode hands it on to every job.
inline void DefaultFuzzerFlag(int* argc, char*** argv, const char* flag) {
    const char* equals = std::strchr(flag, '=');
    const size_t nameLength = equals ? size_t(equals - flag) + 1 : std::strlen(flag);
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], flag, nameLength) == 0)
            return;
    // The line lives as long as the process.
    static std::vector<char*> line;
    line.assign(*argv, *argv + *argc);
    line.push_back(const_cast<char*>(flag));
    line.push_back(nullptr);
    *argc += 1;
    *argv = line.data();
}

}  // namespace h264test
