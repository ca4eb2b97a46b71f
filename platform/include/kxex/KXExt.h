// Board manager interfaces: object listing, start state and board firmware.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qv/IQVUnknown.h"
#include "qv/QVBSTR.h"
#include "qv/guid.h"
#include "qv/status.h"

namespace kxex {

using namespace qv::guid_parse::literals;

// Board manager objects: GetNextObjectInfo, GetObjectName, GetObjectByIndex.
inline constexpr qv::CLSID CLSID_KXExtMgr = "{55C45955-7EAD-4292-8E33-E4E9DF0D0659}"_guid;
// The server object a board server host keeps alive; creating it starts the
// board manager's work in that process.
inline constexpr qv::CLSID CLSID_KXExtMgrInternal = "{6C97B608-571E-48BA-A2C7-61180AEA1C50}"_guid;

enum CKXObjType : std::int32_t {
    KXObjType_Any = 0,
    KXObjType_Board = 1,
    KXObjType_VideoSrc = 2,
    KXObjType_VideoOut = 3,
    KXObjType_TitleTarget = 4,
    KXObjType_ASISrc = 5,
    KXObjType_RawASISrc = 6,
    KXObjType_ASIOut = 7,
    KXObjType_RawASIOut = 8,
    KXObjType_VideoMixSrc = 9,
    KXObjType_VideoPreviewSrc = 10,
    KXObjType_VideoStereoSrc = 11,
    KXObjType_WatchDog = 12,
    KXObjType_GenlockSrc = 13,
    KXObjType_ColorKeyer = 14,
    KXObjType_AudioSrc = 15,
    KXObjType_AudioMixSrc = 16,
    KXObjType_SoundOut = 17,
    KXObjType_AudioAuxSrc = 18,
    KXObjType_RawSDISrc = 19,
    KXObjType_SyncGen = 20,
    KXObjType_FreeRunVideoSrc = 21,
    KXObjType_FreeRunAudioSrc = 22,
    KXObjType_AudioPreviewSrc = 23,
    KXObjType_Clock = 24,
    KXObjType_Total = 25,
};

// One object of the board manager. Texts are 8-bit and end with a NUL inside
// their field, also when the name had to be cut.
struct CKXObjectInfo {
    std::int32_t m_Valid;
    CKXObjType m_KXObjType;
    char m_KXObjRegName[128];
    char m_KXObjName[128];
    char m_KXObjFriendlyName[128];
    std::int32_t m_BoardIndex;
    std::int32_t m_IndexInBoard;
    std::int32_t m_ObjTypeChannel;
    std::int32_t m_SoundChannels;
    char m_BoardName[128];
    char m_BoardType[128];
};
static_assert(sizeof(CKXObjectInfo) == 664);
static_assert(offsetof(CKXObjectInfo, m_KXObjRegName) == 8);
static_assert(offsetof(CKXObjectInfo, m_BoardIndex) == 392);
static_assert(offsetof(CKXObjectInfo, m_BoardName) == 408);
static_assert(offsetof(CKXObjectInfo, m_BoardType) == 536);

enum CFirmwareState : std::int32_t {
    FirmwareState_Good = 0,
    FirmwareState_NeedWrite = 1,
    FirmwareState_Writing = 2,
    FirmwareState_WriteError = 3,
    FirmwareState_NeedRestartService = 4,
    FirmwareState_NeedColdRestart = 5,
};
static_assert(sizeof(CFirmwareState) == 4);

struct IKXExtMgr : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{34D57CC2-7414-4AF6-AB3C-AABAC0E8D465}"_guid;

    // Objects of `type` (KXObjType_Any: all) are numbered 0, 1, ... in one
    // fixed order. With *cursor = n this fills *info with object n, sets
    // *cursor to n + 1 and answers S_OK; past the last object it answers
    // S_FALSE and leaves both alone. So the object just listed has the index
    // *cursor - 1. E_POINTER for a null cursor or record.
    virtual HRESULT GetNextObjectInfo(int* cursor, CKXObjType type, CKXObjectInfo* info) = 0;
    // The display name of the object that *info describes (found by its
    // registered name), as a new runtime string the caller frees.
    virtual HRESULT GetObjectName(const CKXObjectInfo* info, qv::QVBSTR* name) = 0;
    // Object `index` of `type` in the numbering above, with a new reference.
    // The same index gives the same object for the manager's lifetime, and
    // the object outlives the manager while the caller holds it.
    virtual HRESULT GetObjectByIndex(int index, CKXObjType type, qv::IQVUnknown** object) = 0;

protected:
    ~IKXExtMgr() = default;
};

struct IKXExtMgrInternal : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{587B7E81-CE74-4A76-9BE0-F928FF4FD03C}"_guid;

    // 0 or 1: still starting; 2 or more: started.
    virtual HRESULT GetStartState(std::int32_t* state) = 0;

protected:
    ~IKXExtMgrInternal() = default;
};

struct IKXBoardFirmwareSrv : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{06476793-98CC-4C03-AFED-4DB775751DF0}"_guid;

    virtual HRESULT GetFirmwareState(CFirmwareState* state) = 0;
    // Starts writing; the board then reports FirmwareState_Writing until the
    // write ends in its final state.
    virtual HRESULT StartFirmwareWrite() = 0;
    // The state, the percentage done and a text (a new runtime string, or
    // null) that the caller frees.
    virtual HRESULT GetWriteProgress(CFirmwareState* state, std::uint32_t* percent, qv::QVBSTR* text) = 0;

protected:
    ~IKXBoardFirmwareSrv() = default;
};

} // namespace kxex
