// Test-only helpers of the client cases: the board brought up by function 4
// and the white-box steps a few cases still need.
#pragma once

#include <string.h>

#include "device/CKX460ML_DEVICE.h"
#include "KernelClient.h"

namespace kxtest {

inline CKX460ML_DEVICE& device_of(void* memory) { return *static_cast<CKX460ML_DEVICE*>(static_cast<Device*>(memory)); }

// Only the firmware recognised: for the register cases, which look at the
// board before anything else touches it.
inline void bring_up(void* memory) { device_of(memory).RecogniseFirmware(); }

// A record with the construction defaults: generator 0 at mode 7, parity 1,
// sound factor 1, everything else 0.
inline _tag_C460BoardInitParams default_params()
{
    _tag_C460BoardInitParams p;
    memset(&p, 0, sizeof p);
    p.m_SyncGenModes[0] = 7;
    p.m_FrameStartParity = 1;
    p.m_SoundFactor = 1;
    p.m_DmaTableSize = 1097748;
    return p;
}

// The board in service for the record's standard: function 4 through the
// node's call entry, from no file, so that no case's close but the last
// tears it down. Answers its status.
inline int32_t bring_up_standard(void* memory, const _tag_C460BoardInitParams& params)
{
    _tag_C460BoardInitParams p = params;
    // Any page-aligned address passes: the table itself is the kernel's.
    if (p.m_DmaTableAddress == 0)
        p.m_DmaTableAddress = 0x7f0000000000ull;
    if (p.m_DmaTableSize == 0)
        p.m_DmaTableSize = CKX460ML_DEVICE::kSgDmaTableSize;
    const qv_uaddr_t record = User::alloc(sizeof p);
    User::write(record, p);
    const Call_Context c = make_context(KX460ML_FN_INIT_BOARD, {0, 0, record});
    const qv_uaddr_t at = User::alloc(sizeof c);
    User::write(at, c);
    return int32_t(device_of(memory).IoControl(nullptr, KX460ML_IOCTL_CALL, at));
}

// Moves generator g's frame count, which its outputs play by and its next
// frames go on from: what a long-running generator would have counted.
// Call it with the board's interrupts delivered on the calling thread (the
// virtual clock's mode).
inline void set_generator_frame(void* memory, uint32_t g, uint64_t frame)
{
    CKX460ML_DEVICE& d = device_of(memory);
    d.m_Lock.Lock();
    d.m_SyncGen[g].m_FrameNumber = frame;
    d.m_Lock.Unlock();
}

// Puts a mode on input k as if its signal had been recognised, for cases
// that need the layout rather than a signal.
inline void set_input_mode(void* memory, uint32_t k, uint32_t mode)
{
    CKX460ML_DEVICE& d = device_of(memory);
    d.m_Lock.Lock();
    memset(&d.m_Input[k].m_Layout, 0, sizeof d.m_Input[k].m_Layout);
    d.m_Input[k].m_Layout.SetVideoMode(mode, 0, 0, 0, 0, 0, 4096);
    d.m_Lock.Unlock();
}

} // namespace kxtest
