// The forms every dispatcher and kernel wrapper of the front end takes,
// written once: a per-source unit gives a table and one line per entry
// point, never its own checks.
//
//   constexpr destination_table kUYVY = make_destination_table({
//       {QV_FORMAT_BGR,  &QuovantSoftware::qvConvertUYVYToBGR_8u},
//       {QV_FORMAT_YV12, &destination_as<QV_FORMAT_I420, planes::swapped, &QuovantSoftware::qvConvertXYZYToI420_8u>},
//   });
//   eQvStatus qvConvertUYVYImage(const IMAGE* d, const IMAGE* s)
//   {
//       return dispatch(source_dispatcher{QV_FORMAT_UYVY, kUYVY}, d, s);
//   }
//
// and a wrapper is its size demand and its family:
//
//   eQvStatus qvConvertUYVYToBGR_8u(const IMAGE* d, const IMAGE* s)
//   {
//       return run_kernel<even_width, qv_convert_uyvy_to_bgr_8u_namespace::impl::p>(d, s);
//   }
#pragma once

#include "qv_basic/qv_image_types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace QuovantSoftware::conversion {

// Dispatchers, wrappers and table actions share one signature, so that any
// of them can fill a table slot.
using action_t = eQvStatus (*)(const IMAGE* pDestination, const IMAGE* pSource);

// One slot per colour format; an empty slot is a format the table does not
// serve (QV_ERROR_BAD_FORMAT).
using format_table = std::array<action_t, QV_NUMBER_OF_COLOR_FORMATS>;
using destination_table = format_table;
using source_table = format_table;

struct format_entry {
    eColorFormat format;
    action_t action;
};

namespace forms_detail {
// Not constexpr on purpose: reaching it while a table is built makes the
// table's constant evaluation fail, naming the bad row.
inline void table_row_is_a_duplicate_or_out_of_range() {}
} // namespace forms_detail

template <size_t N>
constexpr format_table make_format_table(const format_entry (&rows)[N])
{
    // Slots are tracked apart: a function's address is not compared with
    // null in a constant expression under every build's options.
    format_table table{};
    bool taken[QV_NUMBER_OF_COLOR_FORMATS] = {};
    for (const format_entry& row : rows) {
        if (row.format >= QV_NUMBER_OF_COLOR_FORMATS || taken[row.format])
            forms_detail::table_row_is_a_duplicate_or_out_of_range();
        taken[row.format] = true;
        table[row.format] = row.action;
    }
    return table;
}
template <size_t N>
constexpr destination_table make_destination_table(const format_entry (&rows)[N])
{
    return make_format_table(rows);
}
template <size_t N>
constexpr source_table make_source_table(const format_entry (&rows)[N])
{
    return make_format_table(rows);
}

// The action a table holds for a format code; null for a code past the
// table, which is answered before any index is formed.
constexpr action_t find_action(const format_table& table, uint32_t format)
{
    return format < table.size() ? table[format] : nullptr;
}

// A source-first dispatcher: checks, completes the destination copy (and
// the source copy for a source of more than one plane) and hands both
// copies to the action its table gives for the destination's format.
struct source_dispatcher {
    eColorFormat source;
    const destination_table& destinations;
};

// A target-first dispatcher: the destination format is fixed, the action
// is chosen by the source's format; the destination goes on as received,
// the source as its completed copy.
struct target_dispatcher {
    eColorFormat destination;
    const source_table& sources;
};

// Planes 1 and 2 as they are, or exchanged (pointers and strides).
enum class planes : uint8_t { kept, swapped };

// A dispatcher that only relabels its source and hands it on: one kernel
// table serves several layouts of the same samples.
struct relabelling_dispatcher {
    eColorFormat source;
    bool completeFirst;  // place missing planes by the source's own layout first
    eColorFormat relabelAs;
    planes chroma;
    ptrdiff_t plane0Offset; // bytes the plane-0 pointer moves on
    bool catchAll;          // a handler of its own (no second processor reset)
    action_t target;        // the dispatcher that makes every other check
};

eQvStatus dispatch(const source_dispatcher& form, const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus dispatch(const target_dispatcher& form, const IMAGE* pDestination, const IMAGE* pSource);
eQvStatus dispatch(const relabelling_dispatcher& form, const IMAGE* pDestination, const IMAGE* pSource);

// Narrows a copy to a region as qvSetImageRegion does (its statuses), and
// moves the alpha plane (plane 3, one byte per pixel, rows in the order of
// plane 0's) with it, so that a region's alpha lands inside the region.
eQvStatus narrow_to_region(IMAGE& image, qvRegion region);

// The two relabellings, on a local copy.
constexpr IMAGE relabelled(IMAGE image, eColorFormat as, planes chroma = planes::kept)
{
    image.format.colorFormat = as;
    if (chroma == planes::swapped) {
        std::swap(image.pvPlane[1], image.pvPlane[2]);
        std::swap(image.planeStride[1], image.planeStride[2]);
    }
    return image;
}

// Table actions that relabel one of the two copies and go on to Next.
template <eColorFormat As, planes Chroma, action_t Next>
eQvStatus destination_as(const IMAGE* pDestination, const IMAGE* pSource)
{
    const IMAGE copy = relabelled(*pDestination, As, Chroma);
    return Next(&copy, pSource);
}

template <eColorFormat As, planes Chroma, action_t Next>
eQvStatus source_as(const IMAGE* pDestination, const IMAGE* pSource)
{
    const IMAGE copy = relabelled(*pSource, As, Chroma);
    return Next(pDestination, &copy);
}

// What a kernel family demands of the source's width and height.
struct size_demand {
    uint32_t widthMultiple;
    uint32_t heightMultiple;
};
inline constexpr size_demand any_size{1, 1};
inline constexpr size_demand even_width{2, 1};
inline constexpr size_demand even_width_and_height{2, 2};
inline constexpr size_demand groups_of_8{8, 1};
inline constexpr size_demand blocks_of_16{16, 1};
inline constexpr size_demand blocks_of_16_even_height{16, 2};

constexpr bool meets(size_demand demand, const IMAGE& source)
{
    return source.format.dimension.width % demand.widthMultiple == 0 &&
           source.format.dimension.height % demand.heightMultiple == 0;
}

// The kernel wrapper: a size the family cannot take is refused before
// anything is written; otherwise the family runs through its selector.
template <size_demand Demand, auto& Family, class... Extra>
eQvStatus run_kernel(const IMAGE* pDestination, const IMAGE* pSource, Extra... extra)
{
    static_assert(Demand.widthMultiple != 0 && Demand.heightMultiple != 0);
    if (!meets(Demand, *pSource))
        return QV_ERROR_BAD_SIZE_ALIGN;
    Family(pDestination, pSource, extra...);
    return QV_STATUS_OK;
}

// The same with its trailing arguments fixed (alpha 255 for a BGRX
// destination), in the form a table slot takes.
template <size_demand Demand, auto& Family, auto... Fixed>
eQvStatus kernel_wrapper(const IMAGE* pDestination, const IMAGE* pSource)
{
    return run_kernel<Demand, Family>(pDestination, pSource, Fixed...);
}

} // namespace QuovantSoftware::conversion
