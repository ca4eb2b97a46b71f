// Look-ups of the layout tables by an image format.
#include "qv_basic/qv_basic_image.h"

const COLOR_FORMAT_INFO* qvGetColorFormatDescription(const IMAGE_FORMAT* pImageFormat)
{
    return pImageFormat ? qvFindColorFormatInfo(pImageFormat->colorFormat) : nullptr;
}

qvSize IMAGE_FORMAT::Dimension(size_t planeIndex) const
{
    if (colorFormat >= QV_NUMBER_OF_COLOR_FORMATS)
        return {0, 0};
    // The enum value serves as the index, hence the bound test before it; the row's own
    // colorFormat then confirms that the slot describes this format.
    const COLOR_FORMAT_PLANE_LAYOUT& row = ColorFormatDescriptions[colorFormat];
    if (row.colorFormat != colorFormat || planeIndex >= row.numberOfPlanes)
        return {0, 0};
    const COLOR_FORMAT_PLANE_SCALE& scale = row.scale[planeIndex];
    // Shifting rounds down: width 5 with log2Horizontal 1 gives 2.
    return {dimension.width >> scale.log2Horizontal, dimension.height >> scale.log2Vertical};
}
