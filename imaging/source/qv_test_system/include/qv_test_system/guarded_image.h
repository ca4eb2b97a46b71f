// A test image whose every plane is a GuardedPlane: the descriptor a kernel
// takes, with canaries around each plane's rows and an inaccessible page
// after the plane stored last.
#pragma once

#include "qv_basic/qv_image_types.h"
#include "qv_test_system/guarded_buffer.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace qvts {

// How every plane of an image is laid out.
struct PlaneLayout {
    size_t padding = 0;          // bytes between one row's data and the next row
    bool negativeStride = false; // rows stored bottom-up, strides negative
    size_t offset = 0;           // line offset of the lowest row, or kEndAtGuard
};

class GuardedImage {
public:
    // The planes the format has, at the widths and heights the image
    // functions give for it; with alpha, plane 3 too (one byte per pixel).
    // Throws std::invalid_argument for a format without a layout.
    GuardedImage(const IMAGE_FORMAT& format, const PlaneLayout& layout, bool alpha = false);

    IMAGE* image() { return &m_image; }
    const IMAGE* image() const { return &m_image; }
    size_t planes() const { return m_planes.size(); }
    bool has_plane(size_t i) const { return m_planes[i] != nullptr; }
    GuardedPlane& plane(size_t i) { return *m_planes[i]; }
    const GuardedPlane& plane(size_t i) const { return *m_planes[i]; }

    void fill_random(std::mt19937_64& rng);
    void fill(uint8_t value);
    bool same_pixels(const GuardedImage& other) const;
    // "" when every canary holds, else which plane, row and column.
    std::string damage() const;

private:
    IMAGE m_image{};
    std::vector<std::unique_ptr<GuardedPlane>> m_planes; // index = plane number; null for none
};

} // namespace qvts
