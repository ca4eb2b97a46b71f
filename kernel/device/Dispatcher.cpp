// CKX460ML_DEVICE: the remote-call entry, its dispatch table and functions 0-2.
#include "device/CKX460ML_DEVICE.h"

namespace {

constexpr int32_t kEPERM = -1;
constexpr int32_t kEFAULT = -14;
constexpr int32_t kEINVAL = -22;
constexpr int32_t kEBADR = -53;

// Slot readers: a u32 is the low half, a bool a non-zero low half, a u64
// or a user address the whole slot. The later functions read them all.
[[maybe_unused]] uint32_t SlotU32(const Call_Context& c, int i) { return uint32_t(c.m_Args[i]); }
[[maybe_unused]] uint64_t SlotU64(const Call_Context& c, int i) { return c.m_Args[i]; }
[[maybe_unused]] int64_t SlotS64(const Call_Context& c, int i) { return int64_t(c.m_Args[i]); }
[[maybe_unused]] bool SlotBool(const Call_Context& c, int i) { return uint32_t(c.m_Args[i]) != 0; }
template <typename T>
CUserSpacePtr<T> SlotPtr(const Call_Context& c, int i)
{
    return CUserSpacePtr<T>(c.m_Args[i]);
}

using Handler = int32_t (*)(CKX460ML_DEVICE& d, const Call_Context& c);
// Functions that record which file asked: they see the kernel's whole copy.
using FileHandler = int32_t (*)(CKX460ML_DEVICE& d, const KernelCallContext& c);

int32_t GetVersion(CKX460ML_DEVICE& d, const Call_Context& c) { return d.rpc_get_version(SlotPtr<uint32_t>(c, 0)); }
int32_t GetStatus(CKX460ML_DEVICE& d, const Call_Context& c) { return d.rpc_get_status(SlotPtr<uint32_t>(c, 0)); }
int32_t GetCompVersion(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.rpc_get_comp_version(SlotPtr<uint32_t>(c, 0));
}
int32_t Testing(CKX460ML_DEVICE& d, const Call_Context& c) { return d.rpc_testing(c); }
int32_t SetFifoBuff(CKX460ML_DEVICE& d, const KernelCallContext& k)
{
    const Call_Context& c = k.m_Context;
    return d.rpc_set_board_fifo_buff(k.m_File, SlotU32(c, 0), SlotU64(c, 1), SlotU32(c, 2), SlotPtr<uint32_t>(c, 3));
}
int32_t ResetFifoBuff(CKX460ML_DEVICE& d, const Call_Context& c) { return d.rpc_reset_board_fifo_buff(SlotU32(c, 0)); }
int32_t GetFifoFrameBuff(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.rpc_get_board_fifo_frame_buff(SlotU32(c, 0), SlotU32(c, 1), SlotPtr<uint32_t>(c, 2),
                                           SlotPtr<uint32_t>(c, 3));
}
int32_t AddFifoFrame(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.rpc_add_board_fifo_frame(SlotU32(c, 0), SlotU64(c, 1), SlotPtr<uint32_t>(c, 2));
}
int32_t SkipFifoFrame(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.rpc_skip_board_fifo_frame(SlotU32(c, 0), SlotPtr<uint32_t>(c, 1));
}
int32_t EnableFifoStreaming(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.rpc_enable_board_fifo_streaming(SlotU32(c, 0), SlotBool(c, 1), SlotPtr<uint32_t>(c, 3));
}
int32_t ReconnectRawSdi(CKX460ML_DEVICE& d, const Call_Context& c) { return d.rpc_reconnect_rawsdi(SlotU32(c, 0)); }
int32_t SetFifoEvent(CKX460ML_DEVICE& d, const Call_Context& c) { return d.rpc_set_fifo_event(SlotU32(c, 0)); }
int32_t GetFifoHeaderCopy(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.rpc_get_board_fifo_header_copy(SlotU32(c, 0), SlotU64(c, 1), SlotU32(c, 2));
}
int32_t SetFifoAtcOptions(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.rpc_set_board_fifo_atc_options(SlotU32(c, 0), SlotS64(c, 1), SlotU64(c, 2), SlotU32(c, 3));
}
int32_t GetSignalStatus(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.rpc_get_signal_status(SlotU32(c, 0), SlotPtr<uint32_t>(c, 1), SlotPtr<uint32_t>(c, 2));
}
int32_t SetInputLut(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.rpc_set_input_lut(SlotU32(c, 0), SlotU64(c, 1), SlotU64(c, 2), SlotU64(c, 3));
}
int32_t EnableGenlock(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.rpc_enable_genlock(SlotU32(c, 0), SlotU32(c, 1));
}
int32_t GetGenlockOffsetsStats(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.rpc_get_genlock_offsets_stats(SlotU64(c, 0), SlotU32(c, 1), SlotPtr<uint32_t>(c, 2),
                                           SlotPtr<int64_t>(c, 3));
}
int32_t CompensateGenlockOffset(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.rpc_compensate_genlock_offset(SlotS64(c, 0));
}
int32_t GetGenlockInputStats(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.rpc_get_genlock_input_stats(SlotU32(c, 0), SlotPtr<tag_CHardGenlockInputStats>(c, 1));
}
int32_t InitBoard(CKX460ML_DEVICE& d, const KernelCallContext& k)
{
    const Call_Context& c = k.m_Context;
    return d.rpc_init_board(k.m_File, SlotU64(c, 0), SlotU32(c, 1), SlotU64(c, 2));
}
int32_t PeriodicWorker(CKX460ML_DEVICE& d, const Call_Context&) { return d.rpc_periodic_worker(); }
int32_t GetSgDmaTableSize(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.rpc_get_sgdma_table_size(SlotPtr<uint32_t>(c, 0));
}

int32_t GetStatsCnts(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.rpc_get_stats_cnts(SlotU64(c, 0), SlotU32(c, 1), SlotPtr<uint32_t>(c, 2));
}
int32_t GetBoardTime(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.rpc_get_board_time(SlotU32(c, 0), SlotPtr<uint64_t>(c, 1), SlotPtr<uint64_t>(c, 2),
                                SlotPtr<uint64_t>(c, 3), SlotPtr<uint64_t>(c, 4), SlotPtr<uint64_t>(c, 5),
                                SlotPtr<uint64_t>(c, 6));
}
int32_t GetFrameInterval(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.rpc_get_board_frame_interval(SlotU32(c, 0), SlotPtr<uint64_t>(c, 1), SlotPtr<uint64_t>(c, 2),
                                          SlotPtr<uint64_t>(c, 3));
}
int32_t GetFramesStats(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.rpc_get_board_frames_stats(SlotU32(c, 0), SlotU64(c, 1), SlotU32(c, 2), SlotPtr<uint32_t>(c, 3),
                                        SlotPtr<uint64_t>(c, 4), SlotPtr<uint64_t>(c, 5), SlotPtr<uint32_t>(c, 6));
}
int32_t SetSharedClockInfo(CKX460ML_DEVICE& d, const KernelCallContext& k)
{
    const Call_Context& c = k.m_Context;
    return d.rpc_set_shared_clock_info(k.m_File, SlotU64(c, 0), SlotU32(c, 1));
}
int32_t GetRefClockPair(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.rpc_get_refclock_perf_pair(SlotPtr<tag_CPerfRefClockPair>(c, 0));
}

int32_t GetBoardIds(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.rpc_get_board_id_numbers(SlotPtr<uint64_t>(c, 0), SlotPtr<uint64_t>(c, 1));
}
int32_t SetBoardIds(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.rpc_set_board_id_numbers(SlotU64(c, 0), SlotU64(c, 1));
}
int32_t FlashSetCs(CKX460ML_DEVICE& d, const Call_Context& c) { return d.rpc_flash_set_cs(SlotU32(c, 0)); }
int32_t FlashPoll(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.rpc_flash_poll_status(SlotPtr<uint32_t>(c, 0));
}
int32_t FlashErase(CKX460ML_DEVICE& d, const Call_Context& c) { return d.rpc_flash_erase_sector(SlotU32(c, 0)); }
int32_t FlashProgram(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.FlashUserPage(SlotU32(c, 0), SlotU32(c, 1), SlotU64(c, 2), 0);
}
int32_t FlashRead(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.FlashUserPage(SlotU32(c, 0), SlotU32(c, 1), SlotU64(c, 2), 1);
}
int32_t FlashReset(CKX460ML_DEVICE& d, const Call_Context&) { return d.rpc_flash_reset(); }
int32_t FlashSecuredRead(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.FlashUserPage(SlotU32(c, 0), SlotU32(c, 1), SlotU64(c, 2), 2);
}
int32_t FlashUnlockAll(CKX460ML_DEVICE& d, const Call_Context&) { return d.rpc_flash_unlock_all(); }
int32_t FlashLockPages(CKX460ML_DEVICE& d, const Call_Context& c)
{
    return d.rpc_flash_lock_pages(SlotU32(c, 0), SlotU32(c, 1));
}
struct Entry {
    Handler handler;
    // Raw registers, clock chips, flash and the identity: CAP_SYS_ADMIN only.
    bool admin;
    FileHandler fileHandler = nullptr;
};

constexpr Entry kFunctions[KX460ML_FUNCTION_COUNT] = {
    {GetVersion, false},                  // 0
    {GetStatus, false},                   // 1
    {GetCompVersion, false},              // 2
    {Testing, true},                      // 3 register and bus testing
    {nullptr, false, InitBoard},          // 4 board initialisation
    {GetStatsCnts, false},                // 5 statistics lines
    {GetBoardTime, false},                // 6 board time
    {nullptr, false, SetFifoBuff},        // 7 FIFO attach
    {ResetFifoBuff, false},               // 8 FIFO detach
    {GetFifoFrameBuff, false},            // 9 FIFO frame room
    {AddFifoFrame, false},                // 10 FIFO add frame
    {SkipFifoFrame, false},               // 11 FIFO skip frame
    {EnableFifoStreaming, false},         // 12 FIFO streaming
    {GetBoardIds, false},                 // 13 identity read
    {SetBoardIds, true},                  // 14 identity rewrite
    {EnableGenlock, false},               // 15 genlock
    {GetSignalStatus, false},             // 16 signal status
    {PeriodicWorker, false},              // 17 periodic worker
    {GetFrameInterval, false},            // 18 frame interval
    {ReconnectRawSdi, false},             // 19 raw reconnect
    {SetFifoEvent, false},                // 20 FIFO event
    {GetFramesStats, false},              // 21 frame statistics
    {GetFifoHeaderCopy, false},           // 22 FIFO header copy
    {SetFifoAtcOptions, false},           // 23 FIFO time-code options
    {FlashSetCs, true},                   // 24 flash chip select
    {FlashPoll, true},                    // 25 flash status
    {FlashErase, true},                   // 26 flash erase
    {FlashProgram, true},                 // 27 flash program
    {FlashRead, true},                    // 28 flash read
    {FlashReset, true},                   // 29 flash reset
    {FlashSecuredRead, true},             // 30 flash secured read
    {FlashUnlockAll, true},               // 31 flash unlock
    {FlashLockPages, true},               // 32 flash protect
    {nullptr, false, SetSharedClockInfo}, // 33 shared clock block
    {GetGenlockOffsetsStats, false},      // 34 genlock offsets
    {CompensateGenlockOffset, false},     // 35 genlock compensation
    {SetInputLut, false},                 // 36 input LUT
    {GetRefClockPair, false},             // 37 refclock pair
    {GetSgDmaTableSize, false},           // 38 DMA table size
    {GetGenlockInputStats, false},        // 39 genlock input statistics
};

} // namespace

int64_t CKX460ML_DEVICE::IoControl(qv_file_t* file, uint32_t command, qv_uaddr_t argument)
{
    if (command != KX460ML_IOCTL_CALL)
        return kEINVAL;
    KernelCallContext call;
    __builtin_memset(&call, 0, sizeof call);
    // A context that cannot be read whole is refused like a wrong check.
    if (qv_copy_from_user(&call.m_Context, argument, sizeof(Call_Context)) != 0)
        return kEINVAL;
    call.m_File = file;
    call.m_Task = qv_current();
    if (call.m_Context.m_Check != KX460ML_CALL_CHECK)
        return kEINVAL;
    int32_t status = DispatchWin32Call(call);
    if (status != 0)
        return status;
    if (qv_copy_to_user(argument, &call.m_Context, sizeof(Call_Context)) != 0)
        return kEFAULT;
    return 0;
}

int32_t CKX460ML_DEVICE::DispatchWin32Call(KernelCallContext& call)
{
    m_Requests.fetch_add(1);
    int64_t n = call.m_Context.m_Function;
    if (n < 0 || n >= KX460ML_FUNCTION_COUNT)
        return kEBADR;
    const Entry& e = kFunctions[n];
    if (e.admin && !qv_capable(QV_CAP_SYS_ADMIN))
        return kEPERM;
    return e.fileHandler ? e.fileHandler(*this, call) : e.handler(*this, call.m_Context);
}

int32_t CKX460ML_DEVICE::rpc_get_version(CUserSpacePtr<uint32_t> version)
{
    return version.CopyOut(KX460ML_API_VERSION);
}

int32_t CKX460ML_DEVICE::rpc_get_status(CUserSpacePtr<uint32_t> status) { return status.CopyOut(0); }

int32_t CKX460ML_DEVICE::rpc_get_comp_version(CUserSpacePtr<uint32_t> version)
{
    return version.CopyOut(KX460ML_API_MIN_VERSION);
}
