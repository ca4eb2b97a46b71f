// CKX460ML_DEVICE: function 5, the statistics lines in their fixed order.
#include "CKX460ML_DEVICE.h"

namespace {

constexpr int32_t kEFAULT = -14;
constexpr int32_t kEINVAL = -22;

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
}
