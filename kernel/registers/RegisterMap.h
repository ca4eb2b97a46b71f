// The board's registers as the device core names them: the offsets in BAR 0
// this layer uses, each video channel's block, the interrupt source groups.
#pragma once

#include <stdint.h>

struct KX460Registers {
    static constexpr uint32_t DMA_CSR_REG = 0x00;
    static constexpr uint32_t PAGE_ADDR_CSR_REG = 0x04;
    static constexpr uint32_t VIDEO_GENLOCK_CSR_REG = 0x1C;
    static constexpr uint32_t MIXER_CSR_REG = 0x334;
    static constexpr uint32_t kChannelDirections = 0x330;
    static constexpr uint32_t CONTROLS_STATE_CSR_REG = 0x300;
    static constexpr uint32_t VIDEO_REFCLOCK_COUNTER_CSR_REG = 0x324;
    static constexpr uint32_t INT_ENB_CSR_REG = 0x10;
    static constexpr uint32_t INT_STATUS_CLEAR_CSR_REG = 0x14;
    static constexpr uint32_t FIRMWARE_VERSION = 0x3FC;
    static constexpr uint32_t BOARD_ID_LOW = 0x340;
    static constexpr uint32_t BOARD_ID_HIGH = 0x344;
    // Words of the write cache, from offset 0: every guarded register.
    static constexpr uint32_t kRegCacheWords = 512;
    // Video channel k's block of registers.
    static constexpr uint32_t ChannelRegisters(uint32_t k) { return 0x100 + 0x40 * k; }

    // Interrupt source groups of EnableInterrupts.
    static constexpr uint32_t kChannelEvents = 0x00249249;
    static constexpr uint32_t kSyncGenEvents = 0x55000000;
    static constexpr uint32_t kAllEvents = 0x55249249;
    static constexpr uint32_t kFieldBits = 0xAADB6DB6;
};
