// Test-only: the peers the intra-frame codecs are judged against, in this
// process (libavcodec, TurboJPEG, libdv, libmpeg2), pictures as planes on
// their native sample grids, per-plane PSNR and largest difference, and
// compressed samples that end right at an inaccessible page.
#pragma once

#include "qv_basic/qv_image_types.h"
#include "qv_test_system/guarded_buffer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qvts {

// One plane of 8-bit samples, rows packed.
struct OraclePlane {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> samples;

    uint8_t at(uint32_t x, uint32_t y) const { return samples[size_t{y} * width + x]; }
    uint8_t& at(uint32_t x, uint32_t y) { return samples[size_t{y} * width + x]; }
};

// Y, Cb, Cr (or Y alone) on the grid the picture was coded on.
struct OraclePicture {
    std::string layout; // "yuv411p", "yuv420p", "yuv422p", "yuvj420p", "gray" ...
    std::vector<OraclePlane> planes;
};

// What a peer gave: available false (and why) when the peer is not built
// in or not installed; otherwise error empty on success and the pictures
// in output order.
struct PeerOutput {
    bool available = true;
    std::string error;
    std::vector<OraclePicture> pictures;
    // What the peer said on the way, success or not: libavcodec's log lines
    // of warning level and worse as "error: ..." or "warning: ...", and
    // TurboJPEG's warning.
    std::vector<std::string> messages;
    bool ok() const { return available && error.empty(); }
};

// libavcodec's decoder of that name over the packets, in order, with the
// decoder's output flushed; planar 8-bit output only. With explode the
// decoder's error detection is at its strictest (AV_EF_EXPLODE and every
// check), so that any damage it notices fails the decode.
PeerOutput DecodeWithLibavcodec(const std::string& decoder, const std::vector<std::vector<uint8_t>>& packets,
                                bool explode = false);

// TurboJPEG's raw planes of one baseline JPEG picture, with TJFLAG_ACCURATEDCT.
PeerOutput DecodeWithTurboJpeg(const std::vector<uint8_t>& jpeg);

// libdv's decode of one DV25 frame at its best quality, as the packed 4:2:2
// it produces, unpacked to planes ("yuv422p").
PeerOutput DecodeWithLibdv(const std::vector<uint8_t>& frame);

// libmpeg2's pictures of an MPEG-2 elementary stream.
PeerOutput DecodeWithLibmpeg2(const std::vector<uint8_t>& stream);

// The Y, Cb, Cr planes of a library picture on its native grid: UYVY, YUY2,
// YVYU and Y16 as 4:2:2, Y41P as 4:1:1, DV12 as 4:2:0. Throws
// std::invalid_argument for another format.
OraclePicture PlanesOfImage(const IMAGE& image);

// The Y, Cb, Cr planes (4:2:2) of `lines` UYVY rows of `width` pixels, the
// first at `first` and each next one `pitch` bytes on.
OraclePicture PlanesOfUyvy(const uint8_t* first, ptrdiff_t pitch, uint32_t width, uint32_t lines);

// The baseline JPEG pictures of a frame of pictures back to back, found by
// walking their markers: the header segments by their lengths, then the scan
// up to its EOI. Empty unless the frame is whole pictures and nothing else.
std::vector<std::vector<uint8_t>> JpegPicturesOf(const std::vector<uint8_t>& frame);

struct PlaneComparison {
    double psnr = 0;     // dB against 255; infinity when equal
    int maxAbsDiff = 0;
    uint32_t worstX = 0, worstY = 0;
};

// Both planes must have the same size (else std::invalid_argument).
PlaneComparison ComparePlanes(const OraclePlane& a, const OraclePlane& b);

// A compressed sample whose last byte lies right before a PROT_NONE page, so
// that a reader running past its end faults at once.
class GuardedSample {
public:
    explicit GuardedSample(const std::vector<uint8_t>& bytes);
    const uint8_t* data() const { return m_buffer.data(); }
    uint8_t* data() { return m_buffer.data(); }
    size_t size() const { return m_buffer.size(); }

private:
    GuardedBuffer m_buffer;
};

} // namespace qvts
