// The AVX2 rows of the BGRA to mixing-buffer conversions (added or moved into XYZY and Y216
// buffers), 256-bit main steps. One unit holds an instruction set's rows: its name gives them their
// compiler options.

#include "qv_color_conversion/qv_rgb_buffer/qv_rgb_buffer_rows.h"

#include "qv_rgb_buffer_ops.h"

namespace qv_add_bgra_to_xyzy_buffer_8u_namespace {
// Picks one rgb_buffer_kernel instantiation per row and hands its arguments to run, which fills
// the destination from its last line upwards while reading the source forwards, and ignores an odd
// last pixel. The template arguments alone tell the rows apart.
void qv_add_bgra_to_xyzy_buffer_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using namespace qv_rgb_buffer_rows;
    // Needs region alpha below 255: at 255 an opaque pixel weighs 256 * 256 = 65536, which wraps
    // to 0 in 16 bits and would keep the old bytes.
    rgb_buffer_kernel<Isa::avx2, Op::add, Depth::bytes, false>::run(pDestination, pSource, regionAlpha);
}
}

namespace qv_add_bgra_to_xyzy_buffer_a255_8u_namespace {
void qv_add_bgra_to_xyzy_buffer_a255_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using namespace qv_rgb_buffer_rows;
    // With true the weight is (A + 1) << 6, so regionAlpha has no effect here.
    rgb_buffer_kernel<Isa::avx2, Op::add, Depth::bytes, true>::run(pDestination, pSource, regionAlpha);
}
}

namespace qv_move_bgra_to_xyzy_buffer_8u_namespace {
void qv_move_bgra_to_xyzy_buffer_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using namespace qv_rgb_buffer_rows;
    // Moves never read the buffer, so aligned blocks of 32 pixels can be streamed.
    rgb_buffer_kernel<Isa::avx2, Op::move, Depth::bytes, false>::run(pDestination, pSource, regionAlpha);
}
}

namespace qv_move_bgra_to_xyzy_buffer_a255_8u_namespace {
void qv_move_bgra_to_xyzy_buffer_a255_8u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using namespace qv_rgb_buffer_rows;
    rgb_buffer_kernel<Isa::avx2, Op::move, Depth::bytes, true>::run(pDestination, pSource, regionAlpha);
}
}

namespace qv_move_bgra_to_y216_buffer_a255_8u16u_namespace {
void qv_move_bgra_to_y216_buffer_a255_8u16u_avx2_asm(const IMAGE* pDestination, const IMAGE* pSource, uint32_t regionAlpha)
{
    using namespace qv_rgb_buffer_rows;
    rgb_buffer_kernel<Isa::avx2, Op::move, Depth::words, true>::run(pDestination, pSource, regionAlpha);
}
}
