// The output conversion unit.
#include "qv_h264_decoder/core/CH264ColorCnvProcessingUnit.h"

#include "qv_basic/IVideoSample.h"
#include "qv_basic/qv_basic_image.h"
#include "qv_color_conversion/qv_color_conversion.h"
#include "qv_h264_decoder/pictures/CH264Frame.h"
#include "qv_h264_decoder/pictures/CH264Slice.h"
#include "qv_h264_decoder/core/IH264VideoSample.h"
#include "qv_h264_decoder/core/IH264VideoSample2.h"
#include "qv_h264_decoder/core/qv_h264_frame_info.h"
#include "qv_h264_decoder/headers/qv_h264_param_sets.h"
#include "qv_h264_decoder/headers/qv_h264_stream_info.h"

using namespace QuovantSoftware;

// Turns a decoded frame into the picture the caller asked for, along with its timing, field order,
// aspect ratio and optional H.264 details. LoadJob copies the frame's conversion context into the
// unit, and Convert works from that copy, describing the planes as an IMAGE and passing them to
// the converter, which was initialised with this format dispatcher. DoJob and HandleError both
// release the frame through UnloadJob and keep the outcome in m_status, so a failed conversion
// also counts as shown.
eQvStatus H264ConversionFunction(const IMAGE* destination, const IMAGE* source) {
    switch (source->format.colorFormat) {
        case QV_FORMAT_Y422: return qvConvertY422Image(destination, source);
        case QV_FORMAT_IMC4: return qvConvertIMC4Image(destination, source);
        case QV_FORMAT_S420: return qvConvertS420Image(destination, source);
        case QV_FORMAT_S422: return qvConvertS422Image(destination, source);
        default: return QV_ERROR_UNSUPPORTED;
    }
}

eQvStatus CH264ColorCnvProcessingUnit::Initialize() {
    const BasicInterfacePtr object = TakeOwnership(qvCreateImageConverter());
    m_pConverter = QueryInterface<IImageConverter>(object);
    if (!m_pConverter)
        return QV_ERROR_ALLOCATION;
    return m_pConverter->Initialize(H264ConversionFunction);
}

// The first frame with a destination decides alone: while it is not ready the search stops, so a
// later frame that is ready cannot be converted ahead of it.
bool CH264ColorCnvProcessingUnit::LoadJob(const H264FrameList& dpb) {
    for (const auto& f : dpb) {
        if (f->m_cnvCtx.pPicDst == nullptr)
            continue;
        if (!f->IsReady())
            return false;
        m_cnvCtx = f->m_cnvCtx;
        // Set on the unit's copy only; the frame's own context keeps its destination until
        // UnloadJob clears it.
        m_cnvCtx.pPicSrc = f.get();
        return true;
    }
    return false;
}

namespace {

// Picks the field order from the strongest evidence first: the picture timing message for an MBAFF
// frame, then the fields' order counts, then decoding order, then the message of a field pair.
// With a bottom field decoded first at count 5 and a top field at count 4, the top field is the
// earlier one and the result is QV_PIC_INTERLACED_TFF.
ePictureStructure OutputStructure(const CH264Frame& f) {
    if (f.m_frameStructure == H264_PIC_FRAME)
        return QV_PIC_PROGRESSIVE;
    const CH264Picture& first = f.m_fields[f.m_firstFieldIdx];
    const CH264Picture& second = f.m_fields[1 - f.m_firstFieldIdx];
    const H264_SEQ_PARAM_SET& sps = f.m_frameStructure == H264_PIC_FRAME_MBAFF ? f.m_seqParamSet : first.m_seqParamSet;
    const bool picStruct = sps.vui_parameters_present_flag && sps.vuiParam.pic_struct_present_flag;
    if (f.m_frameStructure == H264_PIC_FRAME_MBAFF && picStruct) {
        const uint32_t s = f.m_seiPicTimig.pic_struct;
        // In H.264 a pic_struct of 3 means top field then bottom, and 4 bottom then top.
        return s == 3 ? QV_PIC_INTERLACED_TFF : s == 4 ? QV_PIC_INTERLACED_BFF : QV_PIC_PROGRESSIVE;
    }
    if (first.PicOrderCnt != second.PicOrderCnt) {
        const CH264Picture& earlier = first.PicOrderCnt < second.PicOrderCnt ? first : second;
        return earlier.m_picStructure == H264_PIC_UPPER_FIELD ? QV_PIC_INTERLACED_TFF : QV_PIC_INTERLACED_BFF;
    }
    // Order count type 2 makes output order follow decoding order and gives both fields the same
    // count, so the comparison above cannot settle it and the parity of the first field does.
    if (first.m_seqParamSet.pic_order_cnt_type == 2)
        return first.m_slcHeaderInfo.bottom_field_flag ? QV_PIC_INTERLACED_BFF : QV_PIC_INTERLACED_TFF;
    if (f.m_frameStructure == H264_PIC_FIELD_PAIR && picStruct) {
        // Here the message belongs to a single field: 1 is a top field, 2 a bottom field, so the
        // first field's value names the leading parity.
        const uint32_t s = first.m_seiPicTimig.pic_struct;
        return s == 1 ? QV_PIC_INTERLACED_TFF : s == 2 ? QV_PIC_INTERLACED_BFF : QV_PIC_PROGRESSIVE;
    }
    return QV_PIC_PROGRESSIVE;
}

// By the most recently completed slice of the frame, or of its top field for a field pair.
eH264FrameType FrameType(const CH264Frame& f) {
    const CH264Picture& pic = f.m_picStructure == H264_PIC_FRAME ? f : f.m_fields[H264_TOP_FIELD];
    if (pic.m_usedSlices.empty())
        return H264_B_FRAME;
    switch (pic.m_usedSlices.front()->m_slcHeader.slice_type) {
        case P_SLICE: return H264_P_FRAME;
        case B_SLICE: return H264_B_FRAME;
        default: return H264_I_FRAME;
    }
}

// Null when the sample refuses the interface, which makes the details optional. The cast relies on
// QueryInterface storing exactly a T* for T's identifier.
template <typename T>
T* Offered(IVideoSample& d) {
    void* p = nullptr;
    return d.QueryInterface(T::GetGuid(), &p) == QV_STATUS_OK ? static_cast<T*>(p) : nullptr;
}

}  // namespace

eQvStatus CH264ColorCnvProcessingUnit::Convert() {
    CH264Frame& f = *m_cnvCtx.pPicSrc;
    IVideoSample& d = *m_cnvCtx.pPicDst;
    const H264_SEQ_PARAM_SET& sps = f.m_picStructure == H264_PIC_FRAME ? f.m_seqParamSet : f.m_fields[f.m_firstFieldIdx].m_seqParamSet;
    // One deep component is enough: 8-bit luma with 10-bit chroma still takes the 16-bit formats
    // for all planes.
    const bool wide = sps.bit_depth_luma_minus8 != 0 || sps.bit_depth_chroma_minus8 != 0;
    IMAGE source{};
    source.format.dimension = f.m_lumaDim;
    // The plane stride counts samples and the pitch bytes, so a stride of 1920 becomes 3840 for
    // wide samples.
    const ptrdiff_t pitch = f.GetPlaneStride() * (wide ? 2 : 1);
    eQvStatus r;
    if (sps.chroma_format_idc == H264_CHROMA_FORMAT_IDC_420) {
        source.format.colorFormat = wide ? QV_FORMAT_S420 : QV_FORMAT_IMC4;
        if (wide) {
            source.format.bitDepthMinus8 = sps.bit_depth_luma_minus8;
            source.format.bitDepthChromaMinus8 = sps.bit_depth_chroma_minus8;
        }
        // Only the luma address is passed, so the chroma planes must lie where the format and
        // pitch place them.
        r = qvSetUpImageByPitch(&source, f.GetPlane(0), pitch);
    } else if (sps.chroma_format_idc == H264_CHROMA_FORMAT_IDC_422) {
        source.format.colorFormat = wide ? QV_FORMAT_S422 : QV_FORMAT_Y422;
        if (wide) {
            source.format.bitDepthMinus8 = sps.bit_depth_luma_minus8;
            source.format.bitDepthChromaMinus8 = sps.bit_depth_chroma_minus8;
        }
        const ptrdiff_t pitches[3] = {pitch, pitch, pitch};
        r = qvSetUpImageByPitchs(&source, f.GetPlanes(), pitches);
        // That call only checks its arguments: the planes are laid out here, or the
        // converter would be handed null planes.
        for (int i = 0; i < 3; ++i) {
            source.pvPlane[i] = f.GetPlanes()[i];
            source.planeStride[i] = pitches[i];
        }
    } else {
        // Monochrome and 4:4:4 pictures end here, before the destination is touched.
        return QV_ERROR_UNSUPPORTED;
    }
    if (r != QV_STATUS_OK)
        return r;
    if (sps.frame_cropping_flag) {
        qvRegion region{};
        qvGetImageRegion(region, sps);
        // The window is signed: a crop larger than the picture leaves nothing to show.
        if (int32_t(region.width) <= 0 || int32_t(region.height) <= 0)
            return QV_ERROR_BAD_SIZE;
        if ((r = qvSetImageRegion(&source, region)) != QV_STATUS_OK)
            return r;
    }
    const qvAspectRatio sar{sps.vuiParam.sar_width, sps.vuiParam.sar_height};
    const qvAspectRatio dar = qvGetDisplayAspectRatio(source.format.dimension, sar);
    if ((r = m_pConverter->ConvertImage(d.GetImage(), source)) != QV_STATUS_OK)
        return r;
    d.SetTime(f.m_dPicTime);
    d.SetPictureStructure(OutputStructure(f));
    d.SetAspectRatio(dar);
    // Counts all the space left in the sample's buffer as data, whatever the size of the picture.
    if ((r = d.IncreaseDataSize(d.GetRemainBufferSize())) != QV_STATUS_OK)
        return r;
    if (IH264VideoSample* h264 = Offered<IH264VideoSample>(d)) {
        // For a field pair these details come from the top field, as in FrameType, while the
        // conversion above used the parameter set of the first decoded field.
        const H264_SEQ_PARAM_SET& top = f.m_picStructure == H264_PIC_FRAME ? f.m_seqParamSet : f.m_fields[H264_TOP_FIELD].m_seqParamSet;
        h264->SetFrameType(FrameType(f));
        h264->SetProfile(top.profile_idc);
        h264->SetLevel(top.level_idc);
    }
    if (IH264VideoSample2* info = Offered<IH264VideoSample2>(d)) {
        size_t bufferSize = 0;
        if (void* buffer = info->GetFrameInfoBuffer(bufferSize)) {
            size_t written = 0;
            // A failure here fails the whole job although the picture is already converted, and
            // leaves the reported description size as it was.
            if ((r = qvH264FillFrameInfo(buffer, written, bufferSize, f.m_pMbInfo, f.m_mbInfoStride, sps)) != QV_STATUS_OK)
                return r;
            info->SetFrameInfoSize(written);
        }
    }
    return QV_STATUS_OK;
}

// Returns 0 on failure too, so the worker's loop ends either way and the error travels only
// through m_status.
int CH264ColorCnvProcessingUnit::DoJob() {
    const eQvStatus r = Convert();
    UnloadJob();
    m_status = r;
    return 0;
}

// Reached when Convert threw and DoJob's own UnloadJob did not run; without the release here
// LoadJob would find the same frame again.
void CH264ColorCnvProcessingUnit::HandleError() {
    UnloadJob();
    m_status = QV_ERROR_EXCEPTION_OCCURED;
}

// Locks the mutex itself, so the caller must not hold it: a std::mutex cannot be locked twice by
// one thread.
void CH264ColorCnvProcessingUnit::UnloadJob() {
    std::lock_guard<std::mutex> lock(m_guard);
    if (m_cnvCtx.pPicSrc) {
        m_cnvCtx.pPicSrc->m_isShown = 1;
        // Clearing the destination is what makes LoadJob pass over this frame from now on.
        m_cnvCtx.pPicSrc->m_cnvCtx = {};
    }
    m_cnvCtx = {};
}
