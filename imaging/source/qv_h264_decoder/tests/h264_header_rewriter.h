// Test-side rewriter of the slice headers of a CAVLC stream: disable_deblocking_filter_idc and
// the filter offsets chosen per slice, for the cases x264 cannot write (idc 2). The header's
// other fields come from ffmpeg's trace_headers, the header is written again by the test-side
// header writer, and the slice data follows bit for bit, shifted to the new header's end.
// Parameter sets are rewritten field by field at the bit positions trace_headers reports.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "h264_header_mutator.h"
#include "h264_trace_headers.h"

namespace h264test {

struct FilterChoice {
    uint64_t idc = 0;
    int64_t alphaDiv2 = 0;
    int64_t betaDiv2 = 0;
};

struct RewrittenStream {
    std::vector<uint8_t> stream;
    std::vector<size_t> packetSizes;
    std::string error;  // empty on success
};

// file holds stream, cut into packets as packetSizes says; choose gets each slice's index in
// stream order. Only CAVLC I slices of frame pictures (MBAFF frames too) without reference
// marking operations are taken.
RewrittenStream RewriteSliceFilters(const std::filesystem::path& file, const std::vector<uint8_t>& stream,
                                    const std::vector<size_t>& packetSizes,
                                    const std::function<FilterChoice(size_t slice)>& choose);

// The filter fields trace_headers reads back from file, each slice's checked against choose (as
// test failures, a trace error too); the number of slices read.
size_t ExpectSliceFilters(const std::filesystem::path& file, const std::function<FilterChoice(size_t slice)>& choose);

// Edits of header fields are BitEdits (h264_header_mutator.h), placed as trace_headers reports.
// UEBits and SEBits (h264_header_mutator.h) give a value's bits.
// The edit that replaces field name of section (its first occurrence) by bits; none when the
// section has no such field.
std::vector<BitEdit> ReplaceField(const TraceSection& section, const std::string& name, std::vector<bool> bits);

// Every SPS and PPS of the stream written again with the edits edit returns for its section
// (kind "Sequence Parameter Set" or "Picture Parameter Set"), in increasing position; every other
// unit is copied.
RewrittenStream RewriteParameterSets(const std::filesystem::path& file, const std::vector<uint8_t>& stream,
                                     const std::vector<size_t>& packetSizes,
                                     const std::function<std::vector<BitEdit>(const TraceSection&)>& edit);

// Each pair of coded pictures of a CAVLC stream of I, P and B slices (x264 without explicit
// weighted prediction or reference marking operations, one reference) made the two fields of one
// frame in decoding order, top field first or bottom field first: the SPS without
// frame_mbs_only_flag (the stream's picture height becomes the field's), field_pic_flag and
// bottom_field_flag in every slice, frame_num counting frames, the picture order counting
// pictures in decoding order, every picture a reference, and each P field's list 0 led by the
// field coded just before it (the picture the encoder predicted from, without B pictures). B
// fields keep their lists as the fields' rules build them: every reference lies before them in
// output order, so list 1 is list 0 with its first two entries swapped.
RewrittenStream RelabelAsFieldPairs(const std::filesystem::path& file, const std::vector<uint8_t>& stream,
                                    const std::vector<size_t>& packetSizes, bool bottomFirst);

// What becomes of one slice (in stream order) when redundant copies are added: the primary
// slice kept or dropped, its redundant copy (redundant_pic_cnt 1, written right behind it) added
// or not, and the copy's slice data inverted bit by bit, so that a decoder taking the copy shows.
struct RedundantChoice {
    bool primary = true;
    bool copy = true;
    bool damagedCopy = false;
};
// The stream with redundant_pic_cnt_present_flag set in every PPS, redundant_pic_cnt 0 in every
// primary slice and the copies choose asks for. CAVLC data follows the new header bit for bit;
// CABAC data realigns at its byte boundary.
RewrittenStream AddRedundantSlices(const std::filesystem::path& file, const std::vector<uint8_t>& stream,
                                   const std::vector<size_t>& packetSizes,
                                   const std::function<RedundantChoice(size_t slice)>& choose);

// What becomes of one NAL unit: dropped, or written again as another unit type with the edits
// applied (in increasing position; an edit of length 0 inserts its bits), and units written
// behind it (whole units, start code included, as MakeNalUnit makes them).
struct UnitEdit {
    bool keep = true;
    unsigned nalUnitType = 0;  // 0: the unit's own
    std::vector<BitEdit> edits;
    std::vector<std::vector<uint8_t>> after;
};
// Every unit of the stream handed to edit in stream order, with its type and, for parameter sets
// and slices, the section trace_headers gives for it (null for other units). A unit without
// edits and of its own type is copied as it stands.
RewrittenStream RewriteUnits(const std::filesystem::path& file, const std::vector<uint8_t>& stream,
                             const std::vector<size_t>& packetSizes,
                             const std::function<UnitEdit(size_t unit, unsigned type, const TraceSection* section)>& edit);

// The edits that put bits in place of the first field called name, or right behind it when
// after is set; none when section has no such field.
std::vector<BitEdit> EditAtField(const TraceSection& section, const std::string& name, std::vector<bool> bits,
                                 bool after = false);

}  // namespace h264test
