// The core's state of one frame FIFO: the client buffer's pinned pages and
// views, the snapshot of its sizes taken at attach, and the transfer state.
#pragma once

#include <stdint.h>

#include "kx460ml_abi.h"
#include "qv_shim.h"
#include "video/tag_CFrameLayout.h"

// The time code of an output FIFO: the word and the second word the board
// receives (field byte, type byte, options), then what the client set.
struct CTimeCodeState {
    uint64_t m_Word;
    uint8_t m_FieldByte;
    uint8_t m_TypeByte;
    uint16_t m_Reserved;
    uint32_t m_Options;
    int64_t m_Offset;
    uint64_t m_Date;
    uint32_t m_Bcd;
    uint32_t m_Mode;
    uint64_t Second() const { return uint64_t(m_Options) << 32 | uint32_t(m_TypeByte) << 8 | m_FieldByte; }
};

// Sound output's count of the bytes the board took against those due.
struct CSoundState {
    static constexpr uint32_t kHistory = 20;
    uint64_t m_StartFrame;
    uint32_t m_LastPosition;
    int64_t m_Consumed;
    int64_t m_Correction;
    int64_t m_History[kHistory];
    uint64_t m_Calls, m_DeltaSum, m_Resyncs;
    // At the last transfer: consumed minus expected bytes, and bytes per unit.
    int64_t m_Drift, m_Unit;
};

struct CFifo {
    // The header and descriptors as the client shares them: null while detached.
    tag_CHardFifoHeader* m_Header;
    // Bus frame numbers of the data area's whole pages.
    uint32_t* m_PageList;
    qv_pages_t* m_DataPages;
    qv_pages_t* m_HeaderPages;
    uint8_t m_Streaming;
    uint8_t m_Running;

    // Transfer counters.
    uint64_t m_BadInputChecks;
    uint64_t m_RawBytes;
    uint32_t m_RawLastField;
    uint64_t m_NothingToTransfer, m_Dropped, m_NotDue, m_NoFrame, m_Started;

    tag_CHardFifoFrameDescr m_InFlight;
    tag_CFrameLayout m_Layout;

    // Set by the field processing, cleared when the interrupt path starts the transfer.
    uint32_t m_TransferRequested;
    uint32_t m_WindowSlot;
    uint32_t m_FieldIndicator;
    uint8_t m_Progressive;

    uint64_t m_FramesAtLastTransfer;
    uint64_t m_FieldRate1000;
    uint64_t m_FramesQueued;
    int32_t m_FormatWord;
    uint32_t m_LinkKind; // 1 single link, 2 SD over a 3 Gb/s link, 11 dual link
    uint64_t m_SizeSum, m_SizeCount, m_AverageSize;
    uint8_t m_RawReconnect;
    uint64_t m_FifoEvent; // kept across attach and detach
    uint8_t m_RawFrameCompleted;
    uint64_t m_FifoPulseCnts;
    uint64_t m_TransferNo;
    uint32_t m_SoundBlock; // X: sound bytes ahead of each captured field
    uint8_t m_DummyInserted;
    CSoundState m_Sound;

    // Field ticks of the channel.
    int64_t m_IrqSystemTime;
    uint64_t m_FieldTicks;
    uint64_t m_Interval, m_PrevInterval;
    uint64_t m_PubFrameNumber, m_PubFrameSystemTime;
    int64_t m_PubFrameStartTicks;
    uint64_t m_PubFieldNumber, m_PubFieldSystemTime;
    uint64_t m_Fields, m_Parity0, m_Parity1, m_IntervalCount, m_IntervalSum;
    uint32_t m_SoundReceived, m_AncA, m_AncB;
    // Duration pairs: last latch and input-clock counts with their last two differences.
    int64_t m_LastLatch, m_LatchDiff, m_LatchDiffPrev;
    uint32_t m_LastInputClock;
    int64_t m_ClockDiff, m_ClockDiffPrev;
    uint32_t m_ClockScale;

    // Time code (function 23 sets offset, day base and mode).
    CTimeCodeState m_TimeCode;

    // What attach read and checked once; the core never trusts the client's
    // later copies of these. A FIFO whose client broke its header is stopped
    // and answers -22 until it is detached.
    uint32_t m_HeaderSize;
    uint32_t m_DataSize;
    uint32_t m_SlotCount;
    uint32_t m_Pages;
    uint32_t m_Direction;
    uint8_t m_Stopped;
    // The file that attached the FIFO: only its close detaches it early.
    qv_file_t* m_Owner;

    bool IsAttached() const { return m_Header != nullptr; }
};
