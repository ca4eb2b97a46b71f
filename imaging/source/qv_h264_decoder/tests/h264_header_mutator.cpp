// Structure-aware mutation of H.264 headers; see h264_header_mutator.h.
#include "h264_header_mutator.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

namespace h264test {

// Returns a copy with a four-byte start code put in front, so the result is a stream by itself.
// Emulation prevention bytes are kept. The result is empty when no unit has the type; units
// without a byte are passed over, since they have no header to test.
std::vector<uint8_t> FirstUnitOfType(const std::vector<uint8_t>& stream, unsigned type) {
    for (const NalSpan& u : SplitNalUnits(stream.data(), stream.size()))
        if (u.end > u.begin && (stream[u.begin] & 0x1F) == type) {
            std::vector<uint8_t> unit = {0, 0, 0, 1};
            unit.insert(unit.end(), stream.begin() + ptrdiff_t(u.begin), stream.begin() + ptrdiff_t(u.end));
            return unit;
        }
    return {};
}

// Spans leave out the start code and any zero bytes before the next one. For 00 00 01 67 42 00 00
// 00 01 68 the starts are 3 and 9; the first end is 9 - 3 = 6, trimmed to 5, giving {3, 5} and {9,
// 10}.
std::vector<NalSpan> SplitNalUnits(const uint8_t* p, size_t n) {
    std::vector<size_t> starts;
    for (size_t i = 0; i + 3 <= n; ++i)
        if (p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 1) {
            starts.push_back(i + 3);
            // With the loop's own increment this lands just behind the start code.
            i += 2;
        }
    std::vector<NalSpan> units;
    for (size_t k = 0; k < starts.size(); ++k) {
        size_t end = k + 1 < starts.size() ? starts[k + 1] - 3 : n;
        // Also takes away the extra zero of a four-byte start code. A unit made up of zeros alone
        // shrinks to an empty span, so callers must allow for begin == end.
        while (end > starts[k] && p[end - 1] == 0)
            --end;
        units.push_back({starts[k], end});
    }
    return units;
}

// Drops a 03 that follows two zero bytes, so 00 00 03 01 becomes 00 00 01. Bit positions in the
// result therefore differ from those in the raw unit.
std::vector<uint8_t> RemoveEmulationPrevention(const uint8_t* p, size_t n) {
    std::vector<uint8_t> out;
    int zeros = 0;
    for (size_t i = 0; i < n; ++i) {
        if (zeros >= 2 && p[i] == 3) {
            // Counting starts afresh behind the dropped byte: in 00 00 03 00 00 03 both 03 bytes
            // go.
            zeros = 0;
            continue;
        }
        out.push_back(p[i]);
        zeros = p[i] == 0 ? zeros + 1 : 0;
    }
    return out;
}

namespace {

// Bit 0 is the top bit of the first byte. There is no range check, so i must stay below 8 *
// b.size().
bool Bit(const std::vector<uint8_t>& b, size_t i) { return (b[i / 8] >> (7 - i % 8)) & 1; }

std::vector<bool> UE(uint64_t value) { return UEBits(value); }
std::vector<bool> SE(int64_t value) { return SEBits(value); }

// The low n bits of the value, highest first: U(5, 4) gives 0101. Bits above n are cut off.
std::vector<bool> U(uint64_t value, unsigned n) {
    std::vector<bool> bits;
    for (unsigned i = n; i-- > 0;)
        bits.push_back((value >> i) & 1);
    return bits;
}

void Put(std::vector<bool>& bits, const std::vector<bool>& more) { bits.insert(bits.end(), more.begin(), more.end()); }

// Reads bits of a unit (NAL header byte first) and records each as a traced field.
class FieldReader {
public:
    FieldReader(const std::vector<uint8_t>& unit, TraceSection& section) : m_unit(unit), m_section(section) {}
    // Turns false on a read past the end or an Exp-Golomb prefix of 32 zeros, and is never set
    // back. Callers can thus read a run of fields and test it once; nothing is recorded after a
    // failure.
    bool ok = true;
    int64_t Position() const { return int64_t(m_pos); }
    // While off, fields are still parsed and the position still moves, but the section gets no
    // entry.
    void Record(bool on) { m_record = on; }

    uint64_t U(const char* name, unsigned n, std::vector<int> index = {}) {
        const size_t start = m_pos;
        uint64_t v = 0;
        for (unsigned i = 0; i < n; ++i)
            v = (v << 1) | Next();
        Add(name, start, int64_t(v), std::move(index));
        return v;
    }
    // Counts the zeros before the first one bit, then reads as many bits again. For 00101 there
    // are 2 zeros and the suffix 01, so the value is 1 + (4 - 1) = 4. The longest accepted prefix,
    // 31 zeros, reaches 0xFFFFFFFE.
    uint64_t UE(const char* name, std::vector<int> index = {}) {
        const size_t start = m_pos;
        unsigned zeros = 0;
        while (ok && !Next())
            if (++zeros > 31)
                ok = false;
        uint64_t v = 0;
        for (unsigned i = 0; ok && i < zeros; ++i)
            v = (v << 1) | Next();
        v += (uint64_t(1) << zeros) - 1;
        // A failed read yields 0 and not a half-read number, so values used before the next test
        // of ok stay tame.
        if (!ok)
            v = 0;
        Add(name, start, int64_t(v), std::move(index));
        return v;
    }
    // Reads the code through UE with recording off, so that the field is entered once, with its
    // signed value. Codes 1, 2, 3, 4 give 1, -1, 2, -2.
    int64_t SE(const char* name, std::vector<int> index = {}) {
        const bool was = m_record;
        m_record = false;
        const size_t start = m_pos;
        const uint64_t k = UE(name);
        // Put back to what it was, not simply to true: inside a scaling matrix recording must stay
        // off.
        m_record = was;
        const int64_t v = (k & 1) ? int64_t((k + 1) / 2) : -int64_t(k / 2);
        Add(name, start, v, std::move(index));
        return v;
    }

private:
    // Past the end it returns 0 and leaves the position where it is, so no byte outside the unit
    // is touched.
    unsigned Next() {
        if (m_pos >= m_unit.size() * 8) {
            ok = false;
            return 0;
        }
        const unsigned b = Bit(m_unit, m_pos);
        ++m_pos;
        return b;
    }
    void Add(const char* name, size_t start, int64_t value, std::vector<int> index) {
        if (!m_record || !ok)
            return;
        TraceField f;
        // Positions count from the first bit of the NAL header, so the payload begins at 8.
        // SpliceBits relies on this offset.
        f.position = int64_t(start);
        f.length = unsigned(m_pos - start);
        f.name = name;
        f.index = std::move(index);
        f.value = value;
        m_section.fields.push_back(std::move(f));
    }
    // Held by reference, as is the section: both must outlive the reader.
    const std::vector<uint8_t>& m_unit;
    TraceSection& m_section;
    size_t m_pos = 0;
    bool m_record = true;
};

// The profiles whose sequence parameter set carries chroma format, bit depths and scaling matrices
// behind its id. With a profile missing here, each later field of such a set would be read from
// the wrong bits.
bool HighProfile(uint64_t profile) {
    switch (profile) {
        case 100: case 110: case 122: case 244: case 44: case 83: case 86: case 118: case 128: case 138: case 139:
        case 134: case 135:
            return true;
        default:
            return false;
    }
}

// scaling_list(): read past, its fields left out.
void SkipScalingList(FieldReader& r, int size) {
    int last = 8, next = 8;
    for (int j = 0; j < size && r.ok; ++j) {
        // Once next is 0 no more deltas are coded and the rest of the list repeats the last value.
        // A first delta of -8 does this at once: (8 - 8 + 256) % 256 = 0.
        if (next != 0) {
            const int64_t delta = r.SE("delta_scale");
            next = int((last + delta + 256) % 256);
        }
        last = next == 0 ? last : next;
    }
}

}  // namespace

// Lets BitWriter do the coding and reads its bits back, so there is one Exp-Golomb encoder for
// whole units and for edits.
std::vector<bool> UEBits(uint64_t value) {
    BitWriter w;
    w.UE(value);
    std::vector<bool> bits;
    for (size_t i = 0; i < w.BitCount(); ++i)
        bits.push_back(Bit(w.Bytes(), i));
    return bits;
}

// The reverse of FieldReader::SE: 1, -1, 2, -2 become the codes 1, 2, 3, 4, and 0 stays 0.
std::vector<bool> SEBits(int64_t value) { return UEBits(value > 0 ? uint64_t(2 * value - 1) : uint64_t(-2 * value)); }

// Returns the position just behind the last one bit, or 0 if there is none. For the bytes A0 00
// that is 3: the stop bit itself is bit 2.
size_t StopBit(const std::vector<uint8_t>& payload) {
    size_t stop = payload.size() * 8;
    while (stop > 0 && !Bit(payload, stop - 1))
        --stop;
    return stop;
}

// Copies the payload up to its stop bit, which is left out for the caller to write anew, and swaps
// in the edits on the way. Edits must be in rising order and must not overlap. Returns false if
// one was not reached, for example because it lies behind the end.
bool SpliceBits(const std::vector<uint8_t>& payload, size_t stopBit, const std::vector<BitEdit>& edits, BitWriter& w) {
    size_t k = 0;
    // Edit positions include the 8 bits of the NAL header, payload indexes do not: an edit at 16
    // applies at payload bit 8.
    auto editHere = [&](size_t i) { return k < edits.size() && edits[k].position == int64_t(i) + 8; };
    // The second condition lets an edit take effect right at the stop bit, where there is nothing
    // left to copy.
    for (size_t i = 0; i + 1 < stopBit || editHere(i);) {
        if (editHere(i)) {
            for (bool b : edits[k].bits)
                w.Flag(b);
            // Skips the bits replaced. A length of 0 skips none and so makes the edit an
            // insertion; k has to advance or it would be applied forever.
            i += edits[k].length;
            ++k;
            continue;
        }
        w.Flag(Bit(payload, i));
        ++i;
    }
    return k == edits.size();
}

// Expects a unit without emulation prevention, header byte first. Parameter sets are remembered
// from call to call, so units must come in stream order: a slice can be read only after its sets.
// Returns true for a parameter set or slice whose header was understood; on false the section may
// be partly filled, but the layout is untouched.
bool HeaderReader::Read(const std::vector<uint8_t>& unit, TraceSection& section, SliceHeaderLayout* layout) {
    section = TraceSection{};
    if (unit.empty())
        return false;
    FieldReader r(unit, section);
    r.U("forbidden_zero_bit", 1);
    const uint64_t refIdc = r.U("nal_ref_idc", 2);
    const uint64_t type = r.U("nal_unit_type", 5);
    if (type == 7) {
        section.kind = "Sequence Parameter Set";
        Sps sps;
        const uint64_t profile = r.U("profile_idc", 8);
        for (const char* name : {"constraint_set0_flag", "constraint_set1_flag", "constraint_set2_flag",
                                 "constraint_set3_flag", "constraint_set4_flag", "constraint_set5_flag"})
            r.U(name, 1);
        r.U("reserved_zero_2bits", 2);
        r.U("level_idc", 8);
        const uint64_t id = r.UE("seq_parameter_set_id");
        if (HighProfile(profile)) {
            sps.chromaArrayType = uint32_t(r.UE("chroma_format_idc"));
            if (sps.chromaArrayType == 3) {
                sps.separateColourPlane = r.U("separate_colour_plane_flag", 1) != 0;
                // Separately coded colour planes are each treated as monochrome, so slices of such
                // a set have no chroma weights.
                if (sps.separateColourPlane)
                    sps.chromaArrayType = 0;
            }
            r.UE("bit_depth_luma_minus8");
            r.UE("bit_depth_chroma_minus8");
            r.U("qpprime_y_zero_transform_bypass_flag", 1);
            // The bit depths and the level lie before this flag and stay recorded, so BitDepth and
            // Level work on sets with matrices too. FieldValue can pick nothing behind it.
            if (r.U("seq_scaling_matrix_present_flag", 1)) {
                // Its lists are named apart from ffmpeg's: the rest of the set is read unrecorded.
                r.Record(false);
                for (int i = 0; i < (sps.chromaArrayType == 3 ? 12 : 8) && r.ok; ++i)
                    if (r.U("seq_scaling_list_present_flag", 1))
                        SkipScalingList(r, i < 6 ? 16 : 64);
            }
        }
        // Kept as the width of frame_num in bits: a coded 0 means 4 bits.
        sps.log2MaxFrameNum = uint32_t(r.UE("log2_max_frame_num_minus4")) + 4;
        sps.pocType = uint32_t(r.UE("pic_order_cnt_type"));
        if (sps.pocType == 0) {
            sps.log2MaxPocLsb = uint32_t(r.UE("log2_max_pic_order_cnt_lsb_minus4")) + 4;
        } else if (sps.pocType == 1) {
            sps.deltaPicOrderAlwaysZero = r.U("delta_pic_order_always_zero_flag", 1) != 0;
            r.SE("offset_for_non_ref_pic");
            r.SE("offset_for_top_to_bottom_field");
            const uint64_t cycle = r.UE("num_ref_frames_in_pic_order_cnt_cycle");
            // H.264 allows at most 255 here; refusing more also bounds the loop below.
            if (cycle > 255)
                return false;
            for (int i = 0; i < int(cycle) && r.ok; ++i)
                r.SE("offset_for_ref_frame", {i});
        }
        r.UE("max_num_ref_frames");
        r.U("gaps_in_frame_num_allowed_flag", 1);
        r.UE("pic_width_in_mbs_minus1");
        r.UE("pic_height_in_map_units_minus1");
        sps.frameMbsOnly = r.U("frame_mbs_only_flag", 1) != 0;
        if (!sps.frameMbsOnly)
            sps.mbaff = r.U("mb_adaptive_frame_field_flag", 1) != 0;
        r.U("direct_8x8_inference_flag", 1);
        if (r.U("frame_cropping_flag", 1))
            for (const char* name : {"frame_crop_left_offset", "frame_crop_right_offset", "frame_crop_top_offset",
                                     "frame_crop_bottom_offset"})
                r.UE(name);
        // The VUI itself is not read. Nothing in a slice header depends on it, and SpliceBits
        // carries it over bit for bit.
        r.U("vui_parameters_present_flag", 1);
        // Slices use these numbers as bit widths and as a shift count, so a set is stored only
        // when they are within range. A refused set leaves an earlier one with the same id in
        // place.
        if (!r.ok || id > 31 || sps.log2MaxFrameNum > 16 || sps.log2MaxPocLsb > 16 || sps.pocType > 2)
            return false;
        m_sps[uint32_t(id)] = sps;
        return true;
    }
    if (type == 8) {
        section.kind = "Picture Parameter Set";
        Pps pps;
        const uint64_t id = r.UE("pic_parameter_set_id");
        pps.spsId = uint32_t(r.UE("seq_parameter_set_id"));
        pps.cabac = r.U("entropy_coding_mode_flag", 1) != 0;
        pps.bottomFieldPicOrder = r.U("bottom_field_pic_order_in_frame_present_flag", 1) != 0;
        pps.sliceGroups = r.UE("num_slice_groups_minus1") != 0;
        if (pps.sliceGroups) {
            // Slice groups: the set is kept so that its slices are known to be left alone.
            if (id <= 255 && r.ok)
                m_pps[uint32_t(id)] = pps;
            return false;
        }
        // The cap keeps the count within 1 to 64 whatever was coded. Counts from 33 on are still
        // let through here, but a weight table for them is refused later.
        pps.numRefIdxDefault[0] = uint32_t(std::min<uint64_t>(r.UE("num_ref_idx_l0_default_active_minus1"), 63)) + 1;
        pps.numRefIdxDefault[1] = uint32_t(std::min<uint64_t>(r.UE("num_ref_idx_l1_default_active_minus1"), 63)) + 1;
        pps.weightedPred = r.U("weighted_pred_flag", 1) != 0;
        pps.weightedBipredIdc = uint32_t(r.U("weighted_bipred_idc", 2));
        r.SE("pic_init_qp_minus26");
        r.SE("pic_init_qs_minus26");
        r.SE("chroma_qp_index_offset");
        pps.deblockingControl = r.U("deblocking_filter_control_present_flag", 1) != 0;
        r.U("constrained_intra_pred_flag", 1);
        pps.redundantPicCnt = r.U("redundant_pic_cnt_present_flag", 1) != 0;
        if (!r.ok || id > 255)
            return false;
        // more_rbsp_data(): anything before the stop bit.
        const size_t stop = StopBit(unit);
        // Both numbers count from the NAL header. If the next unread bit is the stop bit at 40,
        // StopBit gives 41 and 40 + 1 < 41 is false, so the optional fields are not looked for.
        if (size_t(r.Position()) + 1 < stop) {
            r.U("transform_8x8_mode_flag", 1);
            // With matrices present the lists would come first, so the offset behind them is left
            // unread. The set is still kept, as slice headers need nothing from that part.
            if (!r.U("pic_scaling_matrix_present_flag", 1))
                r.SE("second_chroma_qp_index_offset");
        }
        if (!r.ok)
            return false;
        m_pps[uint32_t(id)] = pps;
        return true;
    }
    if (type != 1 && type != 5)
        return false;
    section.kind = "Slice Header";
    const bool idr = type == 5;
    r.UE("first_mb_in_slice");
    const uint64_t sliceType = r.UE("slice_type") % 5;
    const auto ppsIt = m_pps.find(uint32_t(r.UE("pic_parameter_set_id")));
    // Without its picture parameter set the rest of a slice header cannot be parsed, as the set
    // decides which fields are there.
    if (!r.ok || ppsIt == m_pps.end() || ppsIt->second.sliceGroups)
        return false;
    const Pps& pps = ppsIt->second;
    const auto spsIt = m_sps.find(pps.spsId);
    if (spsIt == m_sps.end())
        return false;
    const Sps& sps = spsIt->second;
    if (sps.separateColourPlane)
        r.U("colour_plane_id", 2);
    r.U("frame_num", sps.log2MaxFrameNum);
    // Stays false for streams of frames only. Field pictures have no order count for a bottom
    // field, and are never MBAFF.
    bool field = false;
    if (!sps.frameMbsOnly) {
        field = r.U("field_pic_flag", 1) != 0;
        if (field)
            r.U("bottom_field_flag", 1);
    }
    if (idr)
        r.UE("idr_pic_id");
    if (sps.pocType == 0) {
        r.U("pic_order_cnt_lsb", sps.log2MaxPocLsb);
        if (pps.bottomFieldPicOrder && !field)
            r.SE("delta_pic_order_cnt_bottom");
    } else if (sps.pocType == 1 && !sps.deltaPicOrderAlwaysZero) {
        r.SE("delta_pic_order_cnt", {0});
        if (pps.bottomFieldPicOrder && !field)
            r.SE("delta_pic_order_cnt", {1});
    }
    if (pps.redundantPicCnt)
        r.UE("redundant_pic_cnt");
    // SP slices predict as P slices do and share their reference and weight syntax.
    const bool b = sliceType == 1, p = sliceType == 0 || sliceType == 3;
    if (b)
        r.U("direct_spatial_mv_pred_flag", 1);
    // Filled in a local object and handed over at the end, so the caller never gets a half-read
    // layout.
    SliceHeaderLayout l;
    l.sliceType = unsigned(sliceType);
    l.numRefIdxActive[0] = pps.numRefIdxDefault[0];
    l.numRefIdxActive[1] = pps.numRefIdxDefault[1];
    // The counts of the picture parameter set hold unless the slice overrides them. They also
    // decide how many entries the weight table has.
    if (p || b) {
        if (r.U("num_ref_idx_active_override_flag", 1)) {
            l.numRefIdxActive[0] = uint32_t(std::min<uint64_t>(r.UE("num_ref_idx_l0_active_minus1"), 63)) + 1;
            if (b)
                l.numRefIdxActive[1] = uint32_t(std::min<uint64_t>(r.UE("num_ref_idx_l1_active_minus1"), 63)) + 1;
        }
    }
    if (sliceType != 2 && sliceType != 4) {
        for (int list = 0; list < (b ? 2 : 1) && r.ok; ++list) {
            // The span starts at the flag, not behind it, so an edit can turn on a list that the
            // slice did not have.
            l.modification[list].begin = r.Position();
            if (r.U(list ? "ref_pic_list_modification_flag_l1" : "ref_pic_list_modification_flag_l0", 1)) {
                uint64_t idc = 0;
                for (int i = 0; r.ok && idc != 3; ++i) {
                    // At most 67 codes are read, the closing 3 included. This ends the loop on
                    // long runs of commands that never close.
                    if (i > 66)
                        return false;
                    idc = r.UE("modification_of_pic_nums_idc");
                    if (idc == 0 || idc == 1)
                        r.UE("abs_diff_pic_num_minus1");
                    else if (idc == 2)
                        r.UE("long_term_pic_num");
                    else if (idc != 3)
                        return false;
                }
            }
            l.modification[list].end = r.Position();
        }
    }
    l.chromaArrayType = sps.chromaArrayType;
    // Only explicit weighting has a table in the header. For B slices that is idc 1; with idc 2
    // the weights are derived and nothing is coded.
    if ((pps.weightedPred && p) || (pps.weightedBipredIdc == 1 && b)) {
        l.weighted = true;
        l.weights.begin = r.Position();
        r.UE("luma_log2_weight_denom");
        if (sps.chromaArrayType != 0)
            r.UE("chroma_log2_weight_denom");
        for (int list = 0; list < (b ? 2 : 1) && r.ok; ++list) {
            if (l.numRefIdxActive[list] > 32)
                return false;
            for (int i = 0; i < int(l.numRefIdxActive[list]) && r.ok; ++i) {
                if (r.U(list ? "luma_weight_l1_flag" : "luma_weight_l0_flag", 1, {i})) {
                    r.SE(list ? "luma_weight_l1" : "luma_weight_l0", {i});
                    r.SE(list ? "luma_offset_l1" : "luma_offset_l0", {i});
                }
                // The test on chroma has to come first, since a monochrome slice has no such flag
                // to read. One flag covers both chroma planes.
                if (sps.chromaArrayType != 0 && r.U(list ? "chroma_weight_l1_flag" : "chroma_weight_l0_flag", 1, {i}))
                    for (int j = 0; j < 2; ++j) {
                        r.SE(list ? "chroma_weight_l1" : "chroma_weight_l0", {i, j});
                        r.SE(list ? "chroma_offset_l1" : "chroma_offset_l0", {i, j});
                    }
            }
        }
        l.weights.end = r.Position();
    }
    // Pictures not used for reference have no marking syntax, and their span keeps its initial
    // value.
    if (refIdc != 0) {
        l.marking.begin = r.Position();
        if (idr) {
            r.U("no_output_of_prior_pics_flag", 1);
            r.U("long_term_reference_flag", 1);
        } else if (r.U("adaptive_ref_pic_marking_mode_flag", 1)) {
            // Starts as a nonzero number only to enter the loop; operation 0 closes the list.
            uint64_t op = 1;
            for (int i = 0; r.ok && op != 0; ++i) {
                if (i > 66)
                    return false;
                op = r.UE("memory_management_control_operation");
                // The operands depend on the operation: 3 has two, in this order, and 5 has none.
                // Marking writes them in the same order, so the two must change together.
                if (op == 1 || op == 3)
                    r.UE("difference_of_pic_nums_minus1");
                if (op == 2)
                    r.UE("long_term_pic_num");
                if (op == 3 || op == 6)
                    r.UE("long_term_frame_idx");
                if (op == 4)
                    r.UE("max_long_term_frame_idx_plus1");
                if (op > 6)
                    return false;
            }
        }
        l.marking.end = r.Position();
    }
    if (pps.cabac && sliceType != 2 && sliceType != 4)
        r.UE("cabac_init_idc");
    r.SE("slice_qp_delta");
    if (sliceType == 3 || sliceType == 4) {
        if (sliceType == 3)
            r.U("sp_for_switch_flag", 1);
        r.SE("slice_qs_delta");
    }
    // The idc is present only if the picture parameter set says so. The value 1 turns the filter
    // off, and then no offsets follow.
    if (pps.deblockingControl && r.UE("disable_deblocking_filter_idc") != 1) {
        r.SE("slice_alpha_c0_offset_div2");
        r.SE("slice_beta_offset_div2");
    }
    // CABAC slice data begins on a byte boundary. The header byte counted in the position is a
    // full 8 bits, so it does not disturb the test.
    if (pps.cabac)
        while (r.ok && r.Position() % 8 != 0)
            r.U("cabac_alignment_one_bit", 1);
    if (!r.ok)
        return false;
    // The first bit of the macroblock data, where Macroblock inserts its own.
    l.dataBit = r.Position();
    l.cabac = pps.cabac;
    l.mbaff = sps.mbaff && !field;
    l.idr = idr;
    // The width was limited to 16 when the set was stored, so this is 65536 at most.
    l.maxFrameNum = uint32_t(1) << sps.log2MaxFrameNum;
    if (layout)
        *layout = l;
    return true;
}

// Writes the layout that SamplesOf reads: the pick byte, then each piece behind a two-byte length,
// high byte first. The sizes must not add up to more than the stream holds.
std::vector<uint8_t> FrameAsFuzzInput(uint8_t pick, const std::vector<uint8_t>& stream,
                                      const std::vector<size_t>& packetSizes) {
    std::vector<uint8_t> out{pick};
    size_t offset = 0;
    for (size_t size : packetSizes) {
        for (size_t at = 0; at < size;) {
            // A length field holds 65535 at most, so a packet of 70000 bytes becomes two samples,
            // of 65535 and 4465.
            const size_t n = std::min<size_t>(size - at, 0xFFFF);
            out.push_back(uint8_t(n >> 8));
            out.push_back(uint8_t(n));
            out.insert(out.end(), stream.begin() + ptrdiff_t(offset + at), stream.begin() + ptrdiff_t(offset + at + n));
            at += n;
        }
        offset += size;
    }
    return out;
}

namespace {

struct Sample {
    size_t begin, size;  // in the fuzz input
};

// Accepts any bytes. A length beyond the input is cut to what is left, and a single byte at the
// end is ignored, so every sample lies within the data.
std::vector<Sample> SamplesOf(const uint8_t* data, size_t size) {
    std::vector<Sample> samples;
    size_t pos = 1;
    while (pos + 2 <= size) {
        const size_t n = std::min<size_t>((size_t(data[pos]) << 8) | data[pos + 1], size - pos - 2);
        samples.push_back({pos + 2, n});
        pos += 2 + n;
    }
    return samples;
}

// A unit of the input with what the reader made of it.
struct ReadUnit {
    // Index into the samples, and later into their rewritten bodies.
    size_t sample;
    NalSpan span;  // within the sample
    // Without emulation prevention; field positions refer to these bytes, while the span refers to
    // the raw ones.
    std::vector<uint8_t> unit;
    TraceSection section;
    SliceHeaderLayout layout;
};

// Returns the first entry of that name, whatever its index, or null if the unit did not have it.
// The pointer holds only while the section is unchanged.
const TraceField* FindField(const TraceSection& s, const char* name) {
    for (const TraceField& f : s.fields)
        if (f.name == name)
            return &f;
    return nullptr;
}

// Makes the edits for one unit, drawing from a single generator, so the same seed and input give
// the same result. An empty list means that the unit has no place for that kind of change. Adding
// or reordering draws changes what every seed produces.
class Mutator {
public:
    explicit Mutator(uint32_t seed) : m_rng(seed) {}

    // A plain modulo gives the same numbers with every standard library, which the standard
    // distributions do not promise.
    uint32_t Below(uint32_t n) { return n ? uint32_t(m_rng() % n) : 0; }
    template <class T>
    T Pick(std::initializer_list<T> values) {
        // The list must not be empty. Repeating a value makes it likelier: in {0, 0, 0, -1, 1}
        // zero comes up three times in five.
        return *(values.begin() + Below(uint32_t(values.size())));
    }

    // A value for a ue(v) field at or past a limit some syntax element has.
    uint64_t UnsignedValue(int64_t old) {
        switch (Below(4)) {
            // Cut off at 0, since a negative number would turn into a huge one in the cast.
            case 0: return uint64_t(std::max<int64_t>(0, old + Pick<int64_t>({-1, 1, 2})));
            case 1: return Pick<uint64_t>({0, 1, 2, 3, 5, 6, 7, 8, 9});
            case 2: return Pick<uint64_t>({14, 15, 16, 17, 30, 31, 32, 33, 51, 52, 63, 64});
            default: return Pick<uint64_t>({255, 256, 1023, 65535, 65536, 139264, 0x7FFFFFFF, 0xFFFFFFFE});
        }
    }
    int64_t SignedValue(int64_t old) {
        const int64_t sign = Below(2) ? 1 : -1;
        switch (Below(3)) {
            case 0: return old + Pick<int64_t>({-1, 1});
            case 1: return sign * Pick<int64_t>({0, 1, 12, 13, 26, 27, 51, 52, 64, 127, 128, 129});
            default: return sign * Pick<int64_t>({255, 256, 32767, 32768, 65536, 0x3FFFFFFF});
        }
    }

    // One header field to another value of its own coding.
    std::vector<BitEdit> FieldValue(const ReadUnit& u) {
        // Fields before bit 8 belong to the NAL header, which SpliceBits cannot reach and which is
        // written back from the unit's first byte.
        std::vector<const TraceField*> fields;
        for (const TraceField& f : u.section.fields)
            if (f.position >= 8 && f.name != "cabac_alignment_one_bit")
                fields.push_back(&f);
        if (fields.empty())
            return {};
        const TraceField& f = *fields[Below(uint32_t(fields.size()))];
        const bool fixed = IsFixedLength(f);
        std::vector<bool> bits;
        // A flag is flipped, so it is sure to change. A longer field gets random bits of its old
        // length, which leaves the fields behind it where they were.
        if (fixed)
            bits = U(f.length == 1 ? uint64_t(!f.value) : uint64_t(m_rng()) & ((uint64_t(1) << f.length) - 1), f.length);
        else if (IsSigned(f.name))
            bits = SE(SignedValue(f.value));
        else
            bits = UE(UnsignedValue(f.value));
        return {BitEdit{f.position, f.length, bits}};
    }

    // Turns the override on and writes new counts, whether or not the slice had its own. The rest
    // of the header stays as it was, so a weight table keeps its old number of entries.
    std::vector<BitEdit> RefCounts(const ReadUnit& u) {
        const TraceField* flag = FindField(u.section, "num_ref_idx_active_override_flag");
        if (!flag)
            return {};
        const bool b = u.layout.sliceType == 1;
        std::vector<bool> bits{true};
        for (int list = 0; list < (b ? 2 : 1); ++list)
            Put(bits, UE(Pick<uint64_t>({0, 1, 14, 15, 16, 30, 31, 32, 33, 255, 0xFFFFFFFE})));
        // The flag and the counts it had, in one.
        int64_t end = flag->position + flag->length;
        // Each count found moves the end on. With the flag at 40 and one count of 3 bits behind
        // it, the end is 44 and 4 bits are replaced; without counts only the flag is.
        for (const char* name : {"num_ref_idx_l0_active_minus1", "num_ref_idx_l1_active_minus1"})
            if (const TraceField* f = FindField(u.section, name))
                end = f->position + f->length;
        return {BitEdit{flag->position, unsigned(end - flag->position), bits}};
    }

    std::vector<BitEdit> Modification(const ReadUnit& u) {
        const int list = u.layout.sliceType == 1 ? int(Below(2)) : 0;
        const SliceHeaderLayout::Span& s = u.layout.modification[list];
        // Slices without reference lists never had this span set.
        if (s.begin < 0)
            return {};
        // The limit for field pictures; for frames it is half of that. With 4-bit frame numbers
        // the values tried below are thus 15 and 16 as well as 31 and 32.
        const uint64_t maxPicNum = uint64_t(u.layout.maxFrameNum) * 2;
        std::vector<bool> bits{true};
        // Between 1 and two more than the active count, so the list can have more commands than
        // entries: 1 to 5 for a count of 3.
        for (uint32_t n = 1 + Below(u.layout.numRefIdxActive[list] + 2); n > 0; --n) {
            const uint64_t idc = Below(3);
            Put(bits, UE(idc));
            if (idc < 2)
                Put(bits, UE(Pick<uint64_t>({0, 1, maxPicNum / 2 - 1, maxPicNum / 2, maxPicNum - 1, maxPicNum, 0xFFFFFFFE})));
            else
                Put(bits, UE(Pick<uint64_t>({0, 1, 15, 16, 31, 32, maxPicNum})));
        }
        // Closes the list; without it a reader would take the following header fields for
        // commands.
        Put(bits, UE(3));
        return {BitEdit{s.begin, unsigned(s.end - s.begin), bits}};
    }

    std::vector<BitEdit> Weights(const ReadUnit& u) {
        const SliceHeaderLayout::Span& s = u.layout.weights;
        if (s.begin < 0)
            return {};
        std::vector<bool> bits;
        // 7 is the largest denominator H.264 allows, so 8 and above are out of range. Weights and
        // offsets share the values below, on both sides of -128 and 127.
        auto denom = [&] { return Pick<uint64_t>({0, 1, 6, 7, 8, 9, 31, 255}); };
        auto weight = [&] { return Pick<int64_t>({-129, -128, -127, -1, 0, 1, 64, 127, 128, 255, 256}); };
        Put(bits, UE(denom()));
        if (u.layout.chromaArrayType != 0)
            Put(bits, UE(denom()));
        const bool b = u.layout.sliceType == 1;
        for (int list = 0; list < (b ? 2 : 1); ++list) {
            // Now and then an entry more or fewer than the active count.
            const uint32_t entries =
                uint32_t(std::max<int64_t>(1, int64_t(u.layout.numRefIdxActive[list]) + Pick<int64_t>({0, 0, 0, -1, 1})));
            for (uint32_t i = 0; i < entries; ++i) {
                const bool luma = Below(4) != 0, chroma = u.layout.chromaArrayType != 0 && Below(4) != 0;
                bits.push_back(luma);
                if (luma) {
                    Put(bits, SE(weight()));
                    Put(bits, SE(weight()));
                }
                // The chroma flag may not be written for monochrome, just as Read does not expect
                // it.
                if (u.layout.chromaArrayType == 0)
                    continue;
                bits.push_back(chroma);
                // A weight and an offset for each of the two chroma planes.
                if (chroma)
                    for (int k = 0; k < 4; ++k)
                        Put(bits, SE(weight()));
            }
        }
        return {BitEdit{s.begin, unsigned(s.end - s.begin), bits}};
    }

    std::vector<BitEdit> Marking(const ReadUnit& u) {
        const SliceHeaderLayout::Span& s = u.layout.marking;
        if (s.begin < 0)
            return {};
        std::vector<bool> bits;
        if (u.layout.idr) {
            // An IDR slice has these two flags in place of a list of operations.
            bits = {Below(2) != 0, Below(2) != 0};
        } else {
            // Sets the adaptive flag, so that operations follow even where the slice used the
            // sliding window.
            bits.push_back(true);
            const uint64_t maxPicNum = uint64_t(u.layout.maxFrameNum) * 2;
            for (uint32_t n = 1 + Below(6); n > 0; --n) {
                const uint64_t op = 1 + Below(6);
                Put(bits, UE(op));
                if (op == 1 || op == 3)
                    Put(bits, UE(Pick<uint64_t>({0, 1, 2, maxPicNum - 1, maxPicNum, 0xFFFFFFFE})));
                if (op == 2)
                    Put(bits, UE(Pick<uint64_t>({0, 1, 15, 16, 31, 32, maxPicNum})));
                if (op == 3 || op == 6)
                    Put(bits, UE(Pick<uint64_t>({0, 1, 14, 15, 16, 17, 255})));
                if (op == 4)
                    Put(bits, UE(Pick<uint64_t>({0, 1, 15, 16, 17, 256})));
            }
            Put(bits, UE(0));
        }
        return {BitEdit{s.begin, unsigned(s.end - s.begin), bits}};
    }

    // Values are depths minus 8, and H.264 stops at 14 bits: 6 is the last valid one, 7 and 8
    // stand for 15 and 16 bits.
    std::vector<BitEdit> BitDepth(const ReadUnit& u) {
        const uint64_t luma = Pick<uint64_t>({5, 6, 6, 7, 8}), chroma = Below(2) ? luma : Pick<uint64_t>({0, 2, 6});
        if (const TraceField* f = FindField(u.section, "bit_depth_luma_minus8")) {
            // Any set that Read accepts with the luma depth has the chroma depth right behind it,
            // so one edit covers both.
            const TraceField* c = FindField(u.section, "bit_depth_chroma_minus8");
            std::vector<bool> bits = UE(luma);
            Put(bits, UE(chroma));
            return {BitEdit{f->position, unsigned(c->position + c->length - f->position), bits}};
        }
        // A Main or Baseline set made High 4:4:4 Predictive (which allows every depth): the fields
        // of a High set behind its id, 4:2:0, no bypass, no matrices.
        const TraceField* profile = FindField(u.section, "profile_idc");
        const TraceField* id = FindField(u.section, "seq_parameter_set_id");
        if (!profile || !id)
            return {};
        std::vector<bool> bits = UE(1);
        Put(bits, UE(luma));
        Put(bits, UE(chroma));
        Put(bits, {false, false});
        // In rising order, as SpliceBits needs. The second edit has length 0 and inserts behind
        // the id without replacing anything.
        return {BitEdit{profile->position, profile->length, U(244, 8)},
                BitEdit{id->position + id->length, 0, bits}};
    }

    // Changes only the level and leaves the picture size, so the stream can exceed what its level
    // permits. 10, which is Level 1, is twice as likely as each other value.
    std::vector<BitEdit> Level(const ReadUnit& u) {
        const TraceField* f = FindField(u.section, "level_idc");
        if (!f)
            return {};
        return {BitEdit{f->position, f->length, U(Pick<uint64_t>({9, 10, 10, 11, 0, 255}), 8)}};
    }

    // mb_skip_run 0, then one macroblock of CAVLC P or B slice data with no residual (cbp 0).
    std::vector<BitEdit> Macroblock(const ReadUnit& u, bool farVectors) {
        // The syntax written below is that of CAVLC without MBAFF. Under CABAC or MBAFF the same
        // bits would mean something else, so such slices get no edit.
        const SliceHeaderLayout& l = u.layout;
        if (l.cabac || l.mbaff || (l.sliceType != 0 && l.sliceType != 1) || l.dataBit < 0)
            return {};
        std::vector<bool> bits = UE(0);
        auto refIdx = [&](int list) {
            const uint32_t active = l.numRefIdxActive[list];
            // With one active reference the index is not coded at all, and writing it would shift
            // everything behind it.
            if (active <= 1)
                return;
            // active - 1 is the last valid index and active the first invalid one. With two
            // references a single bit is coded, so every value but 0 becomes index 1.
            const uint64_t v = Pick<uint64_t>({0, active - 1, active, active + 1, 31, 32});
            if (active == 2)
                bits.push_back(v == 0);  // te(v) over 0..1: one inverted bit
            else
                Put(bits, UE(v));
        };
        auto mvd = [&] {
            if (farVectors) {
                // Within the 16-bit range, far past any level's vertical reach.
                Put(bits, SE(Pick<int64_t>({-2048, 0, 2047})));
                // Vectors are in quarter samples: 8000 means 2000 rows. The horizontal part comes
                // first and stays smaller.
                Put(bits, SE(Pick<int64_t>({-32768, -16000, 8000, 32767})));
                return;
            }
            // -32769 and 32768 lie just outside 16 bits, the other values within.
            for (int k = 0; k < 2; ++k)
                Put(bits, SE(Pick<int64_t>({-32769, -32768, -32767, -8192, 0, 8191, 32767, 32768})));
        };
        if (l.sliceType == 0) {
            // Type 0 is one 16x16 partition, the shortest way to a valid vector. 3 and 4 split
            // into 8x8 blocks, 4 without coded indexes; 31 is the first type past the intra ones.
            const uint64_t mbType = farVectors ? 0 : Pick<uint64_t>({0, 3, 3, 4, 31, 1000});
            Put(bits, UE(mbType));
            if (mbType == 0) {
                refIdx(0);
                mvd();
            } else if (mbType == 3 || mbType == 4) {
                // Kept because the syntax has all four sub types first, then the indexes, then the
                // vectors, whose number depends on the sub type: one for 8x8, four for 4x4.
                std::vector<uint64_t> subTypes;
                for (int k = 0; k < 4; ++k) {
                    subTypes.push_back(Pick<uint64_t>({0, 3, 4, 13, 15, 1000}));
                    Put(bits, UE(subTypes.back()));
                }
                if (mbType == 3)
                    for (int k = 0; k < 4; ++k)
                        refIdx(0);
                for (uint64_t t : subTypes)
                    for (int part = 0; part < (t == 0 ? 1 : t == 3 ? 4 : 2); ++part)
                        mvd();
            }
        } else {
            // Types 1 and 2 predict a whole macroblock from list 0 or list 1, hence the list
            // number mbType - 1. Type 22 has four sub types, of which 0 to 12 are defined.
            const uint64_t mbType = Pick<uint64_t>({1, 2, 22, 22, 23, 1000});
            Put(bits, UE(mbType));
            if (mbType == 1 || mbType == 2) {
                refIdx(int(mbType - 1));
                mvd();
            } else if (mbType == 22) {
                for (int k = 0; k < 4; ++k)
                    Put(bits, UE(Pick<uint64_t>({0, 1, 3, 12, 13, 14, 15})));
            }
        }
        Put(bits, UE(0));  // coded_block_pattern 0 for an inter macroblock
        // Inserted before the first macroblock; the slice's own data follows unchanged, now one
        // macroblock later.
        return {BitEdit{l.dataBit, 0, bits}};
    }

private:
    // The names FieldReader::SE records. A signed field added to Read has to be added here as
    // well, or FieldValue would write it as unsigned.
    static bool IsSigned(const std::string& name) {
        for (const char* s : {"offset_for_non_ref_pic", "offset_for_top_to_bottom_field", "offset_for_ref_frame",
                              "pic_init_qp_minus26", "pic_init_qs_minus26", "chroma_qp_index_offset",
                              "second_chroma_qp_index_offset", "delta_pic_order_cnt_bottom", "delta_pic_order_cnt",
                              "luma_weight_l0", "luma_offset_l0", "chroma_weight_l0", "chroma_offset_l0",
                              "luma_weight_l1", "luma_offset_l1", "chroma_weight_l1", "chroma_offset_l1",
                              "slice_qp_delta", "slice_qs_delta", "slice_alpha_c0_offset_div2",
                              "slice_beta_offset_div2"})
            if (name == s)
                return true;
        return false;
    }
    static bool IsFixedLength(const TraceField& f) {
        const std::string& n = f.name;
        // The size is tested first, since size() - 5 would wrap for a shorter name.
        return n.size() > 5 && (n.compare(n.size() - 5, 5, "_flag") == 0 || n == "profile_idc" || n == "level_idc" ||
                                n == "reserved_zero_2bits" || n == "weighted_bipred_idc" || n == "frame_num" ||
                                n == "pic_order_cnt_lsb" || n == "colour_plane_id");
    }
    std::mt19937 m_rng;
};

}  // namespace

// Joins the samples without the pick byte and lengths. A packet that FrameAsFuzzInput had split is
// whole again.
std::vector<uint8_t> StreamOfFuzzInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> stream;
    for (const Sample& s : SamplesOf(data, size))
        stream.insert(stream.end(), data + s.begin, data + s.begin + s.size);
    return stream;
}

// Changes the input in place and returns its new size, or returns 0 and leaves the data as it was.
// The buffer must have room for maxSize bytes. The kind kCount stands for a random one.
size_t MutateDecoderFuzzInput(uint8_t* data, size_t size, size_t maxSize, uint32_t seed, HeaderMutation kind) {
    if (size < 3)
        return 0;
    Mutator m(seed);
    if (kind == HeaderMutation::kCount)
        kind = HeaderMutation(m.Below(uint32_t(HeaderMutation::kCount)));
    const std::vector<Sample> samples = SamplesOf(data, size);
    // One reader serves all samples, so a slice finds parameter sets that came in an earlier one.
    HeaderReader reader;
    std::vector<ReadUnit> units;
    for (size_t k = 0; k < samples.size(); ++k) {
        const uint8_t* p = data + samples[k].begin;
        for (const NalSpan& span : SplitNalUnits(p, samples[k].size)) {
            ReadUnit u{k, span, RemoveEmulationPrevention(p + span.begin, span.end - span.begin), {}, {}};
            // Units that cannot be read are not candidates, but their bytes stay in the sample and
            // are written out again.
            if (reader.Read(u.unit, u.section, &u.layout))
                units.push_back(std::move(u));
        }
    }
    // The units the kind applies to; one of them changed (for a low level, every slice too).
    const bool wantsSps = kind == HeaderMutation::kBitDepth || kind == HeaderMutation::kLowLevel;
    std::vector<size_t> candidates;
    for (size_t i = 0; i < units.size(); ++i) {
        const bool sps = units[i].section.kind == "Sequence Parameter Set";
        const bool slice = units[i].section.kind == "Slice Header";
        // A field value can change in any unit that was read, picture parameter sets included; the
        // other kinds need either a sequence parameter set or a slice.
        if (kind == HeaderMutation::kFieldValue || (wantsSps ? sps : slice))
            candidates.push_back(i);
    }
    if (candidates.empty())
        return 0;
    const size_t chosen = candidates[m.Below(uint32_t(candidates.size()))];
    // Ordered by unit index, which is stream order; the rewriting below depends on that.
    std::map<size_t, std::vector<BitEdit>> edits;  // by unit
    auto edit = [&](size_t i) -> std::vector<BitEdit> {
        const ReadUnit& u = units[i];
        switch (kind) {
            case HeaderMutation::kFieldValue: return m.FieldValue(u);
            case HeaderMutation::kRefCounts: return m.RefCounts(u);
            case HeaderMutation::kModification: return m.Modification(u);
            case HeaderMutation::kWeights: return m.Weights(u);
            case HeaderMutation::kMarking: return m.Marking(u);
            case HeaderMutation::kBitDepth: return m.BitDepth(u);
            case HeaderMutation::kLowLevel: return m.Level(u);
            case HeaderMutation::kMacroblock: return m.Macroblock(u, false);
            case HeaderMutation::kCount: break;
        }
        return {};
    };
    edits[chosen] = edit(chosen);
    // Far vectors exceed what the lowered level allows, so each suitable P slice gets one. Slices
    // that yield no edit are kept out of the map, and the chosen unit, a parameter set, is not
    // overwritten here.
    if (kind == HeaderMutation::kLowLevel)
        for (size_t i = 0; i < units.size(); ++i)
            if (units[i].section.kind == "Slice Header" && units[i].layout.sliceType == 0)
                if (std::vector<BitEdit> e = m.Macroblock(units[i], true); !e.empty())
                    edits[i] = std::move(e);
    if (edits[chosen].empty())
        return 0;
    // The samples again, each changed unit written anew with its emulation prevention.
    std::vector<std::vector<uint8_t>> bodies;
    // All changes are made on copies, so a return of 0 further down leaves the caller's input
    // intact.
    for (const Sample& s : samples)
        bodies.emplace_back(data + s.begin, data + s.begin + s.size);
    for (auto it = edits.rbegin(); it != edits.rend(); ++it) {
        const ReadUnit& u = units[it->first];
        // Without the header byte, as SpliceBits expects; a unit that was read has at least that
        // byte.
        const std::vector<uint8_t> payload(u.unit.begin() + 1, u.unit.end());
        BitWriter w;
        if (!SpliceBits(payload, StopBit(payload), it->second, w))
            return 0;
        // Writes the stop bit that SpliceBits left out and fills up the last byte, wherever the
        // edits have moved the end to.
        w.TrailingBits();
        const std::vector<uint8_t> nal = MakeNalUnit((u.unit[0] >> 5) & 3, u.unit[0] & 31, w.Bytes());
        // The three bytes before the span are its start code and are replaced together with the
        // unit. They are there because each span begins right behind one.
        std::vector<uint8_t>& body = bodies[u.sample];
        // Units of one sample are rewritten from its end backwards, so earlier spans stay valid.
        body.erase(body.begin() + ptrdiff_t(u.span.begin - 3), body.begin() + ptrdiff_t(u.span.end));
        body.insert(body.begin() + ptrdiff_t(u.span.begin - 3), nal.begin(), nal.end());
    }
    std::vector<uint8_t> out{data[0]};
    for (const std::vector<uint8_t>& body : bodies) {
        // Edits and emulation prevention can make a sample outgrow its two-byte length. The
        // mutation is then dropped, since a cut length would shift all later samples.
        if (body.size() > 0xFFFF)
            return 0;
        out.push_back(uint8_t(body.size() >> 8));
        out.push_back(uint8_t(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    }
    if (out.size() > maxSize)
        return 0;
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

}  // namespace h264test
