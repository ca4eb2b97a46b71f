// Identity of the image library module: its module name, the class
// identifiers of its component classes and their class-info records.
#pragma once

#include "qv/CLINFO.h"
#include "qv/guid.h"

namespace qvcvi {

using namespace qv::guid_parse::literals;

// The module name every class-info record of the module points at.
extern const char DLLNameQVConvertImage[];

// In class-table order.
inline constexpr qv::CLSID CLSID_ConvertImage = "{2ACC22E9-B881-4873-BC39-DE01DD49185E}"_guid;
inline constexpr qv::CLSID CLSID_CopyMemory = "{8EAE9EC1-94D8-4BC4-AC19-CA65EEC825FE}"_guid;
inline constexpr qv::CLSID CLSID_StretchImage = "{31E38A3B-4457-4227-95B0-AC737DAC583E}"_guid;
inline constexpr qv::CLSID CLSID_TitleMixer = "{C98ABA7E-D4E3-4630-9601-C7323F6FCE7A}"_guid;
inline constexpr qv::CLSID CLSID_TitleMixer2 = "{CE746614-B7FD-4A03-9472-60AACEF375B9}"_guid;
inline constexpr qv::CLSID CLSID_TitleMixer3 = "{C318E9A7-4C90-46F3-B9E0-682D36F87FE5}"_guid;
inline constexpr qv::CLSID CLSID_VideoCodec = "{FC71E806-15F0-4A76-9C82-AFCB64847416}"_guid;
inline constexpr qv::CLSID CLSID_VideoDeinterlacer = "{1DFC1AAA-D3E2-4361-B265-6332DD0E75F5}"_guid;
inline constexpr qv::CLSID CLSID_VideoInterpolation = "{6B16BA9E-EDD1-4D85-98B0-D03640925B7C}"_guid;
inline constexpr qv::CLSID CLSID_Y16ARLECompressor = "{0B5E501E-4513-4CA7-81BB-F08E129CA27A}"_guid;
inline constexpr qv::CLSID CLSID_DeinterlaceMaker = "{6105D26A-775A-47A6-9EB2-321639DD398E}"_guid;

extern const qv::CLINFO CLINFO_ConvertImage;
extern const qv::CLINFO CLINFO_CopyMemory;
extern const qv::CLINFO CLINFO_StretchImage;
extern const qv::CLINFO CLINFO_TitleMixer;
extern const qv::CLINFO CLINFO_TitleMixer2;
extern const qv::CLINFO CLINFO_TitleMixer3;
extern const qv::CLINFO CLINFO_VideoCodec;
extern const qv::CLINFO CLINFO_VideoDeinterlacer;
extern const qv::CLINFO CLINFO_VideoInterpolation;
extern const qv::CLINFO CLINFO_Y16ARLECompressor;
extern const qv::CLINFO CLINFO_DeinterlaceMaker;

}  // namespace qvcvi
