// CKX460ML_DEVICE: function 5, the statistics lines in their fixed order.
#include "CKX460ML_DEVICE.h"

namespace {

constexpr int32_t kEFAULT = -14;
constexpr int32_t kEINVAL = -22;
constexpr uint32_t kAnalogueSource = 100;
constexpr uint32_t kCustomMode = 2000;

struct ModeName {
  uint32_t mode;
  const char* name;
};
// The 2160 names carry a third conversion, filled with the link state.
constexpr ModeName kModeNames[] = {
    {0, "PAL"},          {1, "NTSC"},         {4, "720p50"},       {5, "720p59_94"},
    {6, "720p60"},       {7, "1080i50"},      {8, "1080i59_94"},   {9, "1080i60"},
    {10, "1080p50_A"},   {11, "1080p59_94_A"}, {12, "1080p60_A"},  {13, "1080p25"},
    {14, "1080p29_97"},  {15, "1080p30"},     {16, "1080p24"},     {17, "1080p23_97"},
    {18, "720p25"},      {19, "720p29_97"},   {20, "720p30"},      {21, "1080p50_B"},
    {22, "1080p59_94_B"}, {23, "1080p60_B"},
    {24, "2160p50_4C    St %d"}, {25, "2160p59_94_4C St %d"}, {26, "2160p60_4C    St %d"},
    {27, "2160p29_97_2C St %d"}, {28, "2160p30_2C    St %d"}, {29, "2160p25_2C    St %d"},
    {30, "2160p24_2C    St %d"}, {31, "2160p23_97_2C St %d"},
    {32, "720p24"},      {33, "720p23_98"},   {1000, "ASI"},
};

const char* ModeNameOf(uint32_t mode) {
  for (const ModeName& m : kModeNames)
    if (m.mode == mode) return m.name;
  return "Unknown";
}

// prefix + name into out (64 bytes with the terminator; longer is cut).
void Join(char (&out)[65], const char* prefix, const char* name) {
  uint32_t n = 0;
  for (const char* p = prefix; *p && n < 64; ++p) out[n++] = *p;
  for (const char* p = name; *p && n < 64; ++p) out[n++] = *p;
  out[n] = 0;
}

// A count that deserves attention once above 1, and its value above 10.
bool Over1(uint64_t v) { return v > 1; }
int64_t Above10(uint64_t v) { return v > 10 ? int64_t(v) : 0; }

} // namespace

int32_t CKX460ML_DEVICE::rpc_get_stats_cnts(qv_uaddr_t lines, uint32_t count,
                                            CUserSpacePtr<uint32_t> index) {
  // In 64 bits: a 32-bit product would wrap and pin less than the lines
  // written into it.
  const uint64_t bytes = uint64_t(count) * sizeof(tag_CStatsCnt);
  if (bytes == 0 || lines == 0 || count > KX460ML_STATS_MAX_LINES) return kEINVAL;
  qv_pages_t* pages = nullptr;
  if (!qv_lock_pages(&pages, lines, bytes)) return kEINVAL;
  tag_CStatsCnt* array = static_cast<tag_CStatsCnt*>(qv_map_user(pages, bytes));
  if (array == nullptr) {
    qv_unlock_pages(pages, bytes);
    return kEINVAL;
  }
  uint32_t at = 0;
  int32_t status = index.CopyIn(at) == 0 ? 0 : kEFAULT;
  if (status == 0) {
    {
      BusLockHolder bus(m_BusLock);
      ReadSoftNumber();
    }
    EmitStatsLines(array, count, at);
    if (index.CopyOut(at) != 0) status = kEFAULT;
  }
  qv_unmap_user(array);
  qv_unlock_pages(pages, bytes);
  return status;
}

void CKX460ML_DEVICE::EmitStatsLines(tag_CStatsCnt* l, uint32_t n, uint32_t& i) {
  // 1. versions
  set_cnts_line(l, n, i, KX460ML_API_VERSION, "API Version        = %d");
  set_cnts_line(l, n, i, KX460ML_API_MIN_VERSION, "API Min Version    = %d");

  // 2-4. identity, as the refresh above left it
  m_Lock.Lock();
  const int64_t chip = int64_t(m_ChipId), board = int64_t(m_BoardId);
  const int64_t soft = int64_t(m_SoftNumber), softCopy = int64_t(m_SoftNumberCopy);
  const int64_t unique0 = int64_t(m_UniqueId[0]), unique1 = int64_t(m_UniqueId[1]);
  const uint32_t kind = m_FlashParams.m_FlashKind;
  m_Lock.Unlock();
  set_cnts_line(l, n, i, chip, chip, "PhID\t\t\t\t = %I64X / %d", true);
  set_cnts_line(l, n, i, board, board, "\t\t\t\t\t = %I64X / %d", true);
  if (kind > 1) set_cnts_line(l, n, i, unique0, unique1, "\t\t\t\t\t = ID %I64X / %I64X");
  set_cnts_line(l, n, i, soft, soft, "LogID\t\t\t\t = %I64X / %d", true);
  set_cnts_line(l, n, i, softCopy, softCopy, "\t\t\t\t\t = %I64X / %d", true);

  // 5. device state
  m_Lock.Lock();
  const int64_t pllId = int64_t(m_PllId), loaded = m_FirmwareLoaded ? 1 : 0;
  const int64_t timerTicks = int64_t(m_TimerTicks);
  const bool clockBlock = m_ClockInfo != nullptr;
  m_Lock.Unlock();
  set_cnts_line(l, n, i, pllId, "PLLID\t\t\t\t = %I64X");
  set_cnts_line(l, n, i, loaded, "FirmwareLoaded\t = %I64X", true);
  set_cnts_line(l, n, i, int64_t(m_Requests.load()), "requests           = %d");
  set_cnts_line(l, n, i, timerTicks, "TimerTicks         = %d");

  // 6. the client's clock block against the real time
  if (clockBlock) {
    uint64_t rate = 0;
    const uint64_t now = qv_time_get(&rate);
    m_Lock.Lock();
    const int64_t shared = QuerySystemTimePrecise(now);
    m_Lock.Unlock();
    set_cnts_line(l, n, i, qv_time_get_real() - shared, "System Time - Shared Time= %d");
  }

  // 7. genlock
  m_Lock.Lock();
  const int64_t req = m_GenlockReqSource, source = m_GenlockSource, delay = m_GenlockDelay;
  const int64_t confidence = m_GenlockConfidence, lost = int64_t(m_GenlockLostCount);
  const int64_t needPP = m_NeedPostProcessing, locked = m_GenlockLocked;
  m_Lock.Unlock();
  const int64_t clockValid = IsVideoClockValid(false) ? 1 : 0;
  set_cnts_line(l, n, i, req, source, delay, confidence, lost,
                "Genlock Stats  = %d / %d /%d / %d / No signal %d", true, lost);
  set_cnts_line(l, n, i, needPP, locked, clockValid, " = NeedPP %d  Enabled %d  ClockValid %d");

  // 8. genlock candidates: the inputs, then the analogue reference
  EmitGenlockCandidateLines(l, n, i);

  // 9. generators
  {
    int64_t v[4][4];
    int64_t delta[4];
    m_Lock.Lock();
    for (uint32_t g = 0; g < kSyncGenerators; ++g) {
      v[0][g] = int64_t(m_SyncGen[g].m_FieldNumber);
      v[1][g] = int64_t(m_SyncGen[g].m_FrameNumber);
      v[2][g] = int64_t(m_SyncGen[g].m_FieldInts0);
      v[3][g] = int64_t(m_SyncGen[g].m_FieldInts1);
    }
    delta[0] = m_SyncGen[0].m_OutputDelta[0];
    delta[1] = m_SyncGen[0].m_OutputDelta[1];
    delta[2] = m_SyncGen[1].m_OutputDelta[0];
    delta[3] = m_SyncGen[1].m_OutputDelta[1];
    m_Lock.Unlock();
    set_cnts_line(l, n, i, v[0][0], v[0][1], v[0][2], v[0][3], "MFieldNumber\t     = %d / %d / %d / %d");
    set_cnts_line(l, n, i, v[1][0], v[1][1], v[1][2], v[1][3], "MFrameNumber       = %d / %d / %d / %d");
    set_cnts_line(l, n, i, v[2][0], v[2][1], v[2][2], v[2][3], "MFldInterrupts0   = %d / %d / %d / %d", true);
    set_cnts_line(l, n, i, v[3][0], v[3][1], v[3][2], v[3][3], "MFldInterrupts1   = %d / %d / %d / %d", true);
    set_cnts_line(l, n, i, delta[0], delta[1], delta[2], delta[3], "OutputDelta   = %d / %d / %d / %d");
  }

  // 10. interrupt re-reads
  m_Lock.Lock();
  const int64_t rrN = int64_t(m_RereadIrqN), rrL = int64_t(m_RereadIrqL);
  const int64_t rr1 = int64_t(m_RereadIrqR1), rr2 = int64_t(m_RereadIrqR2);
  m_Lock.Unlock();
  set_cnts_line(l, n, i, rrN, rrL, rr1, rr2, rr1 ^ rr2, "RereadIRQ     = N %d L %d R1 %X R2 %X Xor %X");

  // 11. out-of-sequence fields
  {
    m_Lock.Lock();
    const uint64_t o[3] = {m_NoSeqFildsOut, m_NoSeqFildsOutLast, m_NoSeqFildsOutCurr};
    const uint64_t c[3] = {m_NoSeqFilds, m_NoSeqFildsLast, m_NoSeqFildsCurr};
    const uint64_t r[3] = {m_NoSeqFildsRawSDI, m_NoSeqFildsRawSDILast, m_NoSeqFildsRawSDICurr};
    m_Lock.Unlock();
    set_cnts_line(l, n, i, int64_t(o[0]), int64_t(o[1]), int64_t(o[2]), "NoSeqFildsOut = %d / %d / %d",
                  Over1(o[0]), Above10(o[0]));
    set_cnts_line(l, n, i, int64_t(c[0]), int64_t(c[1]), int64_t(c[2]), "NoSeqFilds = %d / %d / %d",
                  Over1(c[0]), Above10(c[0]));
    set_cnts_line(l, n, i, int64_t(r[0]), int64_t(r[1]), int64_t(r[2]),
                  "NoSeqFildsRawSDI = %d / %d / %d", Over1(r[0]), Above10(r[0]));
  }

  // 12. reference clock resets
  m_Lock.Lock();
  const uint64_t resets = m_ForceResetPLLCnt, badTime = m_BadRefClockTime;
  m_Lock.Unlock();
  set_cnts_line(l, n, i, int64_t(resets), "ForceResetPLLCnt = %d", resets != 0, resets > 2 ? 1 : 0);
  set_cnts_line(l, n, i, int64_t(badTime), "BadRefClockTime = %d", resets != 0, resets > 2 ? 1 : 0);

  // 13-14. input resets and the mappings
  {
    int64_t rsts[8], inMap[8], outMap[8];
    m_Lock.Lock();
    for (uint32_t k = 0; k < kChannels; ++k) {
      rsts[k] = int64_t(m_InpRsts[k]);
      inMap[k] = m_InitParams.m_InputModeMapping[k];
      outMap[k] = m_InitParams.m_OutputModeMapping[k];
    }
    const int64_t outputs = m_InitParams.m_OutputsMask;
    m_Lock.Unlock();
    set_cnts_line(l, n, i, rsts[0], rsts[1], rsts[2], rsts[3], "InpRsts = %d / %d / %d / %d");
    set_cnts_line(l, n, i, rsts[4], rsts[5], rsts[6], rsts[7], "= %d / %d / %d / %d");
    set_cnts_line(l, n, i, inMap[0], inMap[1], inMap[2], inMap[3], "InputModeMapping = %d / %d / %d / %d");
    set_cnts_line(l, n, i, inMap[4], inMap[5], inMap[6], inMap[7], "= %d / %d / %d / %d");
    set_cnts_line(l, n, i, outMap[0], outMap[1], outMap[2], outMap[3], "OutputModeMapping = %d / %d / %d / %d");
    set_cnts_line(l, n, i, outMap[4], outMap[5], outMap[6], outMap[7], "= %d / %d / %d / %d");
    set_cnts_line(l, n, i, outputs, "OutputsMask = %x");
  }
}

void CKX460ML_DEVICE::EmitGenlockCandidateLines(tag_CStatsCnt* l, uint32_t n, uint32_t& i) {
  const uint32_t directions = XReadRegCached(kChannelDirections);
  for (uint32_t k = 0; k <= kChannels; ++k) {
    const bool analogue = k == kChannels;
    if (!analogue && (directions >> k & 1) != 0) continue; // an output
    const uint32_t s = analogue ? kAnalogueSource : k + 1;
    uint32_t state = 0;
    // Takes the lock itself: it rebuilds the measured layout.
    const Tag_CGenlockSettings* entry = GetGenlockSignalVideoModeEntry(s, &state);
    m_Lock.Lock();
    const uint32_t generatorMode = m_SyncGen[0].m_Layout.m_Mode;
    const uint32_t strict = m_InitParams.m_StrictGenlock;
    const uint32_t entryMode = entry ? entry->m_Mode : 0;
    tag_CFrameLayout measured = {};
    uint32_t mode = 0, valid = 0;
    if (!analogue) {
      measured = m_SignalLayout[k];
      mode = m_Input[k].m_Layout.m_Mode;
      valid = m_Input[k].m_Layout.m_Valid;
    }
    const int64_t badH = m_BadRefH, badV = m_BadRefV;
    m_Lock.Unlock();
    const bool syncable = entry != nullptr && isGenlocableVideoModes(entryMode, generatorMode, strict);
    const int64_t shift = syncable ? GetGenlockSignalShift(s, entry) : 0;
    if (entry == nullptr) {
      set_cnts_line(l, n, i, s, 0, state, "Genlock %d signal = Syncable %d  Unknown", true);
    } else if (entryMode == kCustomMode && !analogue) {
      set_cnts_line(l, n, i, s, measured.m_ActiveSamples, measured.m_ActiveFrameLines,
                    measured.m_Progressive ? 1 : 0, measured.m_FrameRate, measured.m_FrameRateScale,
                    "Genlock %d signal = Custom %dx%d P %d Fr %d/%d");
      set_cnts_text(l, n, i, "=");
    } else {
      char format[65];
      Join(format, "Genlock %d signal = Syncable %d  ", ModeNameOf(entryMode));
      set_cnts_line(l, n, i, s, syncable ? 1 : 0, state, format, true);
    }
    if (!analogue) {
      if (syncable)
        set_cnts_line(l, n, i, mode, valid, shift, "= Video Mode %d  Valid %d  gshift %d");
      else
        set_cnts_line(l, n, i, mode, valid, "= Video Mode %d Valid %d");
    } else if (syncable) {
      set_cnts_line(l, n, i, badH, badV, shift, " = Bad  H %d  V %d  gshift %d");
    } else {
      set_cnts_line(l, n, i, badH, badV, " = Bad  H %d  V %d");
    }
  }
}
