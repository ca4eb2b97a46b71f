// The break unit.
#include "qv_h264_decoder/core/CH264ProcessingUnit.h"

#include "qv_h264_decoder/pictures/CH264Frame.h"

// Reports whether the awaited condition holds: either a shown, unreferenced frame no longer in use
// by others, or the whole DPB ready.
bool CH264BreakProcessingUnit::LoadJob(const H264FrameList& dpb) {
    if (m_condition == BREAK_AT_FREE_FRAME) {
        if (dpb.empty()) {
            m_qvRes = QV_STATUS_OK;
            return true;
        }
        for (const auto& f : dpb) {
            if (f->m_isShown && f->m_refType == UNUSED_FOR_REFERENCE && f->m_fields[0].m_refType == UNUSED_FOR_REFERENCE &&
                f->m_fields[1].m_refType == UNUSED_FOR_REFERENCE) {
                if (f->m_numRefs || f->m_fields[0].m_numRefs || f->m_fields[1].m_numRefs)
                    return false;
                m_qvRes = QV_STATUS_OK;
                return true;
            }
        }
    }
    // Also reached under BREAK_AT_FREE_FRAME when no frame is both shown and unreferenced; then
    // all frames must be ready.
    for (const auto& f : dpb)
        if (!f->IsReady())
            return false;
    m_qvRes = QV_STATUS_OK;
    return true;
}
