// A module carries its own copy of the library, processor type included,
// out of reach of the program's qvSetCpuType: a benchmark that runs the
// module's rows under a forced processor type sets that copy by hand.
#pragma once

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qv_cpu_features/qv_cpu_type.h"

namespace qvcvitest {

// The processor type an --isa value names: plain, sse2, ssse3, sse41, sse42,
// avx, avx2, avx512bw, or a mask 0x...; nothing for any other value. The
// levels from AVX2 up keep the scalar extensions `detected` has (FMA, LZCNT,
// BMI1 and BMI2, ERMS, AES, RDRAND), as every AVX2 processor has its FMA,
// LZCNT and BMI: eCpu_avx2 alone is a processor nobody makes, whose entropy
// decoders lose their BMI2 rows.
inline std::optional<uint32_t> isa_mask(std::string_view v, uint32_t detected)
{
    const std::pair<std::string_view, uint32_t> names[] = {
        {"plain", eCpu_plain}, {"sse2", eCpu_sse2}, {"ssse3", eCpu_sse3s}, {"sse41", eCpu_sse41},
        {"sse42", eCpu_sse42}, {"avx", eCpu_avx},   {"avx2", eCpu_avx2},   {"avx512bw", eCpu_avx512bw}};
    constexpr uint32_t scalar = eCpu_fma | eCpu_abm | eCpu_aes | eCpu_rdrand | eCpu_bmi | eCpu_bmi2 | eCpu_erms;
    for (const auto& [name, mask] : names)
        if (v == name)
            return (mask & eCpu_avx2) == eCpu_avx2 ? mask | (detected & scalar) : mask;
    if (v.starts_with("0x") && v.size() > 2)
        return static_cast<uint32_t>(std::strtoul(std::string(v).c_str(), nullptr, 16));
    return std::nullopt;
}

// Holds the program's rows to the type an --isa value names, which the
// processor must have; false, with the reason printed, otherwise.
inline bool set_isa(std::string_view v)
{
    const uint32_t detected = qvGetCpuType();
    const std::optional<uint32_t> mask = isa_mask(v, detected);
    if (!mask) {
        std::fprintf(stderr, "unknown --isa value %.*s\n", int(v.size()), v.data());
        return false;
    }
    if ((*mask & ~detected & 0x0FFFFFFFu) != 0) {
        std::fprintf(stderr, "--isa mask 0x%X needs features this processor (0x%X) lacks\n", *mask, detected);
        return false;
    }
    qvSetCpuType(static_cast<eCpuType>(*mask));
    return true;
}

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
    // One read of the whole file: byte by byte through a stream iterator the
    // module (debug info included) took 1.1 G instructions of every
    // benchmark's start-up, a large share of any profile of it.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    if (size < std::streamoff(sizeof(Elf64_Ehdr)))
        return false;
    std::vector<char> file(static_cast<size_t>(size));
    if (!in.seekg(0).read(file.data(), size))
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
