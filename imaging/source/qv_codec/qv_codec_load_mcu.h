// The MCU load entry points: one record in, one MCU (or MPEG-2 half
// macroblock) out. The readers pick them by pixel format and call them
// through pointers of this one signature. psMCU[0] (and psMCU[1]) 16-byte
// aligned, 32 for MPEG-2 UYVY and 64 where AVX-512 runs; alpha rows 16.
#pragma once

#include "qv_codec/qv_codec_records.h"

// DV 4:1:1, normal 32x8 and edge 16x16 macroblocks
void qvLoad411MCUFromBGRImage_DV(const QV_LOAD_MCU* pLoadMCU);
void qvLoad411MCUFromBGRImageEdge_DV(const QV_LOAD_MCU* pLoadMCU);
void qvLoad411MCUFromBGRAImage_DV(const QV_LOAD_MCU* pLoadMCU);
void qvLoad411MCUFromBGRAImageEdge_DV(const QV_LOAD_MCU* pLoadMCU);
void qvLoad411MCUFromUYVYImage_DV(const QV_LOAD_MCU* pLoadMCU);
void qvLoad411MCUFromUYVYImageEdge_DV(const QV_LOAD_MCU* pLoadMCU);
void qvLoad411MCUFromY16Image_DV(const QV_LOAD_MCU* pLoadMCU);
void qvLoad411MCUFromY16ImageEdge_DV(const QV_LOAD_MCU* pLoadMCU);
void qvLoad411MCUFromYUY2Image_DV(const QV_LOAD_MCU* pLoadMCU);
void qvLoad411MCUFromYUY2ImageEdge_DV(const QV_LOAD_MCU* pLoadMCU);
void qvLoad411MCUFromYVYUImage_DV(const QV_LOAD_MCU* pLoadMCU);
void qvLoad411MCUFromYVYUImageEdge_DV(const QV_LOAD_MCU* pLoadMCU);

// DV 4:2:0
void qvLoad420MCUFromBGRImage_DV(const QV_LOAD_MCU* pLoadMCU);
void qvLoad420MCUFromBGRAImage_DV(const QV_LOAD_MCU* pLoadMCU);
void qvLoad420MCUFromUYVYImage_DV(const QV_LOAD_MCU* pLoadMCU);
void qvLoad420MCUFromY16Image_DV(const QV_LOAD_MCU* pLoadMCU);
void qvLoad420MCUFromYUY2Image_DV(const QV_LOAD_MCU* pLoadMCU);
void qvLoad420MCUFromYVYUImage_DV(const QV_LOAD_MCU* pLoadMCU);

// DV 4:2:2
void qvLoad422MCUFromBGRImage_DV(const QV_LOAD_MCU* pLoadMCU);
void qvLoad422MCUFromBGRAImage_DV(const QV_LOAD_MCU* pLoadMCU);
void qvLoad422MCUFromUYVYImage_DV(const QV_LOAD_MCU* pLoadMCU);
void qvLoad422MCUFromY16Image_DV(const QV_LOAD_MCU* pLoadMCU);
void qvLoad422MCUFromYUY2Image_DV(const QV_LOAD_MCU* pLoadMCU);
void qvLoad422MCUFromYVYUImage_DV(const QV_LOAD_MCU* pLoadMCU);

// motion JPEG 4:2:2
void qvLoad422MCUFromBGRImage_MJPG(const QV_LOAD_MCU* pLoadMCU);
void qvLoad422MCUFromBGRAImage_MJPG(const QV_LOAD_MCU* pLoadMCU);
void qvLoad422MCUFromUYVYImage_MJPG(const QV_LOAD_MCU* pLoadMCU);
void qvLoad422MCUFromYUY2Image_MJPG(const QV_LOAD_MCU* pLoadMCU);
void qvLoad422MCUFromYVYUImage_MJPG(const QV_LOAD_MCU* pLoadMCU);
void qvLoad422MCUFromY16Image_MJPG(const QV_LOAD_MCU* pLoadMCU);
void qvLoad422MCUFromY16AImage_MJPG(const QV_LOAD_MCU* pLoadMCU);

// MPEG-2 half macroblocks
void qvLoad420MCUFromXYZYImage_MPEG2(const QV_LOAD_MCU* pLoadMCU);
void qvLoad422MCUFromBGRImage_MPEG2(const QV_LOAD_MCU* pLoadMCU);
void qvLoad422MCUFromBGRAImage_MPEG2(const QV_LOAD_MCU* pLoadMCU);
void qvLoad422MCUFromUYVYImage_MPEG2(const QV_LOAD_MCU* pLoadMCU);
void qvLoad422MCUFromYUY2Image_MPEG2(const QV_LOAD_MCU* pLoadMCU);
void qvLoad422MCUFromYVYUImage_MPEG2(const QV_LOAD_MCU* pLoadMCU);
void qvLoad422MCUFromY16Image_MPEG2(const QV_LOAD_MCU* pLoadMCU);
