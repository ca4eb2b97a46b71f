// A module carries its own copy of the library, processor type included,
// out of reach of the program's qvSetCpuType: a benchmark that runs the
// module's rows under a forced processor type sets that copy by hand.
#pragma once

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "qv_cpu_features/qv_cpu_type.h"

namespace qvcvitest {

// Sets the copy of the module at `path`, which must be loaded already: its
// address from the module file's symbol table and the address the module
// was loaded at. False when the module is not loaded or has no such symbol
// (stripped).
inline bool SetModuleCpuType(const char* path, eCpuType type)
{
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    link_map* map = nullptr;
    if (handle == nullptr || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr)
        return false;
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < sizeof(Elf64_Ehdr))
        return false;
    Elf64_Ehdr eh;
    std::memcpy(&eh, file.data(), sizeof eh);
    if (eh.e_shoff == 0 || eh.e_shoff + size_t(eh.e_shnum) * sizeof(Elf64_Shdr) > file.size())
        return false;
    auto section = [&](size_t i) {
        Elf64_Shdr sh;
        std::memcpy(&sh, file.data() + eh.e_shoff + i * sizeof(Elf64_Shdr), sizeof sh);
        return sh;
    };
    const char* wanted = "_ZN15QuovantSoftware3cpu7cpuTypeE";
    for (size_t i = 0; i < eh.e_shnum; ++i) {
        const Elf64_Shdr symtab = section(i);
        if (symtab.sh_type != SHT_SYMTAB || symtab.sh_link >= eh.e_shnum)
            continue;
        const Elf64_Shdr strtab = section(symtab.sh_link);
        if (symtab.sh_offset + symtab.sh_size > file.size() || strtab.sh_offset + strtab.sh_size > file.size())
            return false;
        for (size_t k = 0; k < symtab.sh_size / sizeof(Elf64_Sym); ++k) {
            Elf64_Sym sym;
            std::memcpy(&sym, file.data() + symtab.sh_offset + k * sizeof(Elf64_Sym), sizeof sym);
            if (sym.st_name >= strtab.sh_size || sym.st_size != sizeof(uint32_t) ||
                std::strcmp(file.data() + strtab.sh_offset + sym.st_name, wanted) != 0)
                continue;
            auto* copy = reinterpret_cast<std::atomic<uint32_t>*>(map->l_addr + sym.st_value);
            copy->store(uint32_t(type), std::memory_order_relaxed);
            return true;
        }
    }
    return false;
}

// The module's copy set to the program's processor type, and the line a
// benchmark prints about it.
inline const char* FollowCpuType(const char* path)
{
    return SetModuleCpuType(path, qvGetCpuType()) ? "the module's own copy set to it"
                                                  : "NOT SET IN THE MODULE: its native rows";
}

} // namespace qvcvitest
