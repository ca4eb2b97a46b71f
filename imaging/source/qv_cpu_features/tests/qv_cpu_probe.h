// What the processor does when asked to execute an instruction, for the
// tests whose other oracles cannot see every feature.
#pragma once

namespace qv_cpu_probe {

// LZCNT and BSR share an opcode: a processor without LZCNT (ABM) ignores the
// F3 prefix and runs BSR, which answers 0 for an input of 1 (the index of its
// highest set bit); LZCNT answers 31 (the zeros above it). Hypervisors may
// hide the flag's name from /proc/cpuinfo, but not the instruction.
inline bool lzcnt_executes()
{
    unsigned result = 0;
    const unsigned one = 1;
    __asm__("lzcnt %1, %0" : "=r"(result) : "r"(one) : "cc");
    return result == 31;
}

} // namespace qv_cpu_probe
