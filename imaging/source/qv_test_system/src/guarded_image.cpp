// Guarded test images.
#include "qv_test_system/guarded_image.h"

#include "qv_basic/qv_basic_image.h"

#include <stdexcept>

namespace qvts {

// Sizes come from the format through the qvGet calls, and each plane gets its own guarded mapping,
// owned by m_planes; m_image only borrows the pointers.
GuardedImage::GuardedImage(const IMAGE_FORMAT& format, const PlaneLayout& layout, bool alpha)
{
    // Must be set first, since the plane count and sizes below are queried through m_image.
    m_image.format = format;
    const uint32_t n = qvGetImageNumberOfPlanes(&m_image);
    if (n == 0)
        throw std::invalid_argument("guarded image: format without a layout");
    // Alpha sits at index 3 whatever n is; with n = 1, slots 1 and 2 stay null, so the loops below
    // test each pointer.
    m_planes.resize(alpha ? 4 : n);
    auto make = [&](size_t i, size_t width, size_t height) {
        m_planes[i] = std::make_unique<GuardedPlane>(width, height, layout.padding, layout.negativeStride,
                                                     layout.offset);
        // With a negative stride, origin is the highest row in memory.
        m_image.pvPlane[i] = m_planes[i]->origin();
        m_image.planeStride[i] = m_planes[i]->stride();
    };
    for (uint32_t i = 0; i < n; ++i)
        make(i, qvGetImagePlaneWidth(&m_image, i), qvGetImagePlaneHeight(&m_image, i));
    if (alpha)
        make(3, format.dimension.width, format.dimension.height);
}

void GuardedImage::fill_random(std::mt19937_64& rng)
{
    for (auto& p : m_planes)
        if (p)
            p->fill_random(rng);
}

void GuardedImage::fill(uint8_t value)
{
    for (auto& p : m_planes)
        if (p)
            p->fill(value);
}

bool GuardedImage::same_pixels(const GuardedImage& other) const
{
    if (other.m_planes.size() != m_planes.size())
        return false;
    for (size_t i = 0; i < m_planes.size(); ++i) {
        // A slot must be filled in both images or in neither.
        if (!m_planes[i] != !other.m_planes[i])
            return false;
        if (m_planes[i] && !m_planes[i]->same_pixels(*other.m_planes[i]))
            return false;
    }
    return true;
}

std::string GuardedImage::damage() const
{
    for (size_t i = 0; i < m_planes.size(); ++i) {
        if (!m_planes[i])
            continue;
        const GuardedPlane::Damage d = m_planes[i]->damaged_canary();
        // The column can lie outside the row: a hit one byte before the lowest row gives -1.
        if (d.y >= 0)
            return "plane " + std::to_string(i) + " row " + std::to_string(d.y) + " column " + std::to_string(d.x);
    }
    return {};
}

} // namespace qvts
