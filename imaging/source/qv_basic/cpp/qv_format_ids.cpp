// Look-ups between caller format codes, format ids and image formats.
#include "qv_basic/qv_format_ids.h"

#include "qv_basic/qv_basic_fourcc.h"

#include <limits>

namespace {

struct FourccId {
    uint32_t fourcc;
    uint32_t id;
};

// FourccToFormatId upper-cases its input before searching, so these codes must be written in upper
// case.
constexpr FourccId kFourccIds[] = {
    {qvFourcc("UYVY"), 0}, {qvFourcc("Y16"), 1},  {qvFourcc("Y16A"), 2},  {qvFourcc("Y32"), 3},
    {qvFourcc("Y32A"), 4}, {qvFourcc("YUY2"), 5}, {qvFourcc("YVYU"), 6},  {qvFourcc("BGR"), 7},
    {qvFourcc("BGRA"), 8}, {qvFourcc("Y16R"), 9}, {qvFourcc("YV12"), 10}, {qvFourcc("IYUV"), 11},
    {qvFourcc("NV12"), 24},
};
static_assert(std::size(kFourccIds) == 13);

const COLOR_FORMAT_ID* FindId(uint32_t id)
{
    for (const COLOR_FORMAT_ID& row : ColorFormatTable)
        if (row.formatId == id)
            return &row;
    return nullptr;
}

} // namespace

uint32_t FourccToFormatId(uint32_t formatCode)
{
    const uint32_t up = qvUpFourcc(formatCode);
    for (const FourccId& row : kFourccIds)
        if (row.fourcc == up)
            return row.id;
    // An unmatched value comes back exactly as given, so a caller may pass a format id directly:
    // 17 stays 17.
    return formatCode;
}

namespace QuovantSoftware {

eColorFormat qvGetFormat(eColorSpace& space, uint32_t id)
{
    // Written before the look-up, so space holds a defined value even when the id is unknown.
    space = DEFAULT;
    const COLOR_FORMAT_ID* row = FindId(id);
    if (!row)
        return QV_FORMAT_NONE;
    space = static_cast<eColorSpace>(row->colorSpace);
    return row->colorFormat;
}

IMAGE_FORMAT GetFormat(uint32_t id)
{
    IMAGE_FORMAT format{};
    const COLOR_FORMAT_ID* row = FindId(id);
    if (!row)
        return format;
    format.colorFormat = row->colorFormat;
    // Stored as an offset from 8, the same for luma and chroma: a depth of 10 gives 2.
    format.bitDepthMinus8 = static_cast<uint8_t>(row->bitDepth - 8);
    format.bitDepthChromaMinus8 = format.bitDepthMinus8;
    format.colorSpace = static_cast<eColorSpace>(row->colorSpace);
    return format;
}

// For ids 17 and 18, moves plane 0 to its last row and negates the stride, so rows are walked in
// the opposite order. With height 4 and stride 100 the pointer moves by 300 and the stride becomes
// -100. The image must already have its plane and stride, and a second call undoes the first.
void CorrectImage(IMAGE& image, uint32_t id)
{
    if (id != 17 && id != 18)
        return;
    const uint32_t height = image.format.dimension.height;
    if (height == 0)
        return;
    const ptrdiff_t stride = image.planeStride[0];
    // The product is formed in 128 bits so that it can be range-checked before use; the smallest
    // stride is refused as well because its negation does not fit. In these cases the image stays
    // untouched.
    const __int128 offset = static_cast<__int128>(stride) * (height - 1);
    if (offset > std::numeric_limits<ptrdiff_t>::max() || offset < std::numeric_limits<ptrdiff_t>::min() ||
        stride == std::numeric_limits<ptrdiff_t>::min())
        return;
    image.pvPlane[0] = reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(image.pvPlane[0]) +
                                               static_cast<uintptr_t>(static_cast<int64_t>(offset)));
    image.planeStride[0] = -stride;
}

} // namespace QuovantSoftware
