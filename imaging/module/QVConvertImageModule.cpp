// The module's class-info records and its class table.
#include "QVConvertImageFactories.h"
#include "qvcvi/QVConvertImage.h"

namespace qvcvi {

const char DLLNameQVConvertImage[] = "QVConvertImage";

// Constant-initialised: complete before any entry point can read them.
const qv::CLINFO CLINFO_ConvertImage = {CLSID_ConvertImage, DLLNameQVConvertImage, "ConvertImage"};
const qv::CLINFO CLINFO_CopyMemory = {CLSID_CopyMemory, DLLNameQVConvertImage, "CopyMemory"};
const qv::CLINFO CLINFO_StretchImage = {CLSID_StretchImage, DLLNameQVConvertImage, "StretchImage"};
const qv::CLINFO CLINFO_TitleMixer = {CLSID_TitleMixer, DLLNameQVConvertImage, "TitleMixer"};
const qv::CLINFO CLINFO_TitleMixer2 = {CLSID_TitleMixer2, DLLNameQVConvertImage, "TitleMixer2"};
const qv::CLINFO CLINFO_TitleMixer3 = {CLSID_TitleMixer3, DLLNameQVConvertImage, "TitleMixer3"};
const qv::CLINFO CLINFO_VideoCodec = {CLSID_VideoCodec, DLLNameQVConvertImage, "VideoCodec"};
const qv::CLINFO CLINFO_VideoDeinterlacer = {CLSID_VideoDeinterlacer, DLLNameQVConvertImage, "VideoDeinterlacer"};
const qv::CLINFO CLINFO_VideoInterpolation = {CLSID_VideoInterpolation, DLLNameQVConvertImage, "VideoInterpolation"};
const qv::CLINFO CLINFO_Y16ARLECompressor = {CLSID_Y16ARLECompressor, DLLNameQVConvertImage, "Y16ARLECompressor"};
const qv::CLINFO CLINFO_DeinterlaceMaker = {CLSID_DeinterlaceMaker, DLLNameQVConvertImage, "DeinterlaceMaker"};

}  // namespace qvcvi

namespace qv {

const QVComObjectEntry g_QVComObjectEntries[] = {
    {&qvcvi::CLINFO_ConvertImage, &qvcvi::CreateConvertImageFactory},
    {&qvcvi::CLINFO_CopyMemory, &qvcvi::CreateCopyMemoryFactory},
    {&qvcvi::CLINFO_StretchImage, &qvcvi::CreateStretchImageFactory},
    {&qvcvi::CLINFO_TitleMixer, &qvcvi::CreateTitleMixerFactory},
    {&qvcvi::CLINFO_TitleMixer2, &qvcvi::CreateTitleMixer2Factory},
    {&qvcvi::CLINFO_TitleMixer3, &qvcvi::CreateTitleMixer3Factory},
    {&qvcvi::CLINFO_VideoCodec, &qvcvi::CreateVideoCodecFactory},
    {&qvcvi::CLINFO_VideoDeinterlacer, &qvcvi::CreateVideoDeinterlacerFactory},
    {&qvcvi::CLINFO_VideoInterpolation, &qvcvi::CreateVideoInterpolationFactory},
    {&qvcvi::CLINFO_Y16ARLECompressor, &qvcvi::CreateY16ARLECompressorFactory},
    {&qvcvi::CLINFO_DeinterlaceMaker, &qvcvi::CreateDeinterlaceMakerFactory},
    {&CLINFO_NULL, nullptr},
};
const unsigned int g_cQVComObjectEntries = 11;

}  // namespace qv
