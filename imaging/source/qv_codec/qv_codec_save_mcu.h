// The MCU save entry points: one MCU (or MPEG-2 half macroblock) in, its
// area of the image written and nothing else. The writers pick them by
// pixel format and call them through pointers of this one signature.
// psMCU 16-byte aligned. Some rows write with streaming stores and fence
// nothing: a thread that saved MCUs runs qvResetCpuState before another
// thread reads the image.
#pragma once

#include "qv_codec/qv_codec_records.h"

// DV 4:1:1, ordinary 32x8 and edge 16x16 macroblocks
void qvSave411MCUToBGRImage_DV(const QV_SAVE_MCU* pSaveMCU);
void qvSave411MCUToBGRImageEdge_DV(const QV_SAVE_MCU* pSaveMCU);
void qvSave411MCUToBGRAImage_DV(const QV_SAVE_MCU* pSaveMCU);
void qvSave411MCUToBGRAImageEdge_DV(const QV_SAVE_MCU* pSaveMCU);
void qvSave411MCUToUYVYImage_DV(const QV_SAVE_MCU* pSaveMCU);
void qvSave411MCUToUYVYImageEdge_DV(const QV_SAVE_MCU* pSaveMCU);
void qvSave411MCUToYUY2Image_DV(const QV_SAVE_MCU* pSaveMCU);
void qvSave411MCUToYUY2ImageEdge_DV(const QV_SAVE_MCU* pSaveMCU);
void qvSave411MCUToYVYUImage_DV(const QV_SAVE_MCU* pSaveMCU);
void qvSave411MCUToYVYUImageEdge_DV(const QV_SAVE_MCU* pSaveMCU);
void qvSave411MCUToY16Image_DV(const QV_SAVE_MCU* pSaveMCU);
void qvSave411MCUToY16ImageEdge_DV(const QV_SAVE_MCU* pSaveMCU);
void qvSave411MCUToY41PImage_DV(const QV_SAVE_MCU* pSaveMCU);
void qvSave411MCUToY41PImageEdge_DV(const QV_SAVE_MCU* pSaveMCU);

// DV 4:2:0 (DV12: pbImage[1] is the chroma plane)
void qvSave420MCUToBGRImage_DV(const QV_SAVE_MCU* pSaveMCU);
void qvSave420MCUToBGRAImage_DV(const QV_SAVE_MCU* pSaveMCU);
void qvSave420MCUToUYVYImage_DV(const QV_SAVE_MCU* pSaveMCU);
void qvSave420MCUToYUY2Image_DV(const QV_SAVE_MCU* pSaveMCU);
void qvSave420MCUToYVYUImage_DV(const QV_SAVE_MCU* pSaveMCU);
void qvSave420MCUToY16Image_DV(const QV_SAVE_MCU* pSaveMCU);
void qvSave420MCUToDV12Image_DV(const QV_SAVE_MCU* pSaveMCU);

// motion JPEG 4:2:0
void qvSave420MCUToBGRImage_MJPG(const QV_SAVE_MCU* pSaveMCU);
void qvSave420MCUToBGRAImage_MJPG(const QV_SAVE_MCU* pSaveMCU);
void qvSave420MCUToUYVYImage_MJPG(const QV_SAVE_MCU* pSaveMCU);
void qvSave420MCUToYUY2Image_MJPG(const QV_SAVE_MCU* pSaveMCU);
void qvSave420MCUToYVYUImage_MJPG(const QV_SAVE_MCU* pSaveMCU);

// motion JPEG 4:2:2 (BGRA, AYUV, Y16A: pbAlpha may be null)
void qvSave422MCUToBGRImage_MJPG(const QV_SAVE_MCU* pSaveMCU);
void qvSave422MCUToBGRAImage_MJPG(const QV_SAVE_MCU* pSaveMCU);
// The same bytes with streaming stores where the area's pointer and step are
// multiples of 64: for pictures past the cache (qvIsBeyondTemporalLimit).
void qvSave422MCUToBGRAImageNonTemporal_MJPG(const QV_SAVE_MCU* pSaveMCU);
void qvSave422MCUToAYUVImage_MJPG(const QV_SAVE_MCU* pSaveMCU);
void qvSave422MCUToUYVYImage_MJPG(const QV_SAVE_MCU* pSaveMCU);
void qvSave422MCUToYUY2Image_MJPG(const QV_SAVE_MCU* pSaveMCU);
void qvSave422MCUToYVYUImage_MJPG(const QV_SAVE_MCU* pSaveMCU);
void qvSave422MCUToY16Image_MJPG(const QV_SAVE_MCU* pSaveMCU);
void qvSave422MCUToY16AImage_MJPG(const QV_SAVE_MCU* pSaveMCU);

// DV 4:2:2
void qvSave422MCUToBGRImage_DV(const QV_SAVE_MCU* pSaveMCU);
void qvSave422MCUToBGRAImage_DV(const QV_SAVE_MCU* pSaveMCU);
void qvSave422MCUToUYVYImage_DV(const QV_SAVE_MCU* pSaveMCU);
void qvSave422MCUToYUY2Image_DV(const QV_SAVE_MCU* pSaveMCU);
void qvSave422MCUToYVYUImage_DV(const QV_SAVE_MCU* pSaveMCU);
void qvSave422MCUToY16Image_DV(const QV_SAVE_MCU* pSaveMCU);

// MPEG-2: 4:2:0 into packed 4:2:2 by colorFormat, 4:2:2 halves
void qvSave420MCUToXYZYImage_MPEG2(const QV_SAVE_MCU* pSaveMCU);
void qvSave422MCUToBGRImage_MPEG2(const QV_SAVE_MCU* pSaveMCU);
void qvSave422MCUToBGRAImage_MPEG2(const QV_SAVE_MCU* pSaveMCU);
void qvSave422MCUToUYVYImage_MPEG2(const QV_SAVE_MCU* pSaveMCU);
void qvSave422MCUToYUY2Image_MPEG2(const QV_SAVE_MCU* pSaveMCU);
void qvSave422MCUToYVYUImage_MPEG2(const QV_SAVE_MCU* pSaveMCU);
void qvSave422MCUToY16Image_MPEG2(const QV_SAVE_MCU* pSaveMCU);
