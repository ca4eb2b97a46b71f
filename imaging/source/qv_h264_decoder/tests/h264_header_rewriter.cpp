// Slice headers written again with other filter fields; see h264_header_rewriter.h.
#include "h264_header_rewriter.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>

#include "h264_bit_writer.h"
#include "h264_header_writer.h"
#include "h264_trace_headers.h"

namespace h264test {

namespace {

using Unit = NalSpan;

std::vector<Unit> SplitUnits(const uint8_t* p, size_t n) { return SplitNalUnits(p, n); }

// Bits count from the most significant one of byte 0, as the syntax is read: i = 10 is byte 1
// shifted right by 5. There is no bounds check, so i must stay below 8 * b.size().
bool Bit(const std::vector<uint8_t>& b, size_t i) { return (b[i / 8] >> (7 - i % 8)) & 1; }

// The parameter-set fields the slice-header writer needs, from a traced SPS or PPS.
void ReadParameterFields(const TraceSection& s, SpsFields& sps, PpsFields& pps) {
    // Every parameter set goes into the same sps and pps, whatever its id, so the last value
    // traced for a name stands. A field that a set does not carry keeps what it held before, for
    // example the default of SpsFields for chroma_format_idc in a Baseline SPS. Sections of
    // another kind, slice headers among them, change nothing.
    for (const TraceField& f : s.fields) {
        if (s.kind == "Sequence Parameter Set") {
            if (f.name == "log2_max_frame_num_minus4")
                sps.log2_max_frame_num_minus4 = uint64_t(f.value);
            else if (f.name == "pic_order_cnt_type")
                sps.pic_order_cnt_type = uint64_t(f.value);
            else if (f.name == "log2_max_pic_order_cnt_lsb_minus4")
                sps.log2_max_pic_order_cnt_lsb_minus4 = uint64_t(f.value);
            else if (f.name == "frame_mbs_only_flag")
                sps.frame_mbs_only_flag = f.value != 0;
            else if (f.name == "chroma_format_idc")
                sps.chroma_format_idc = uint64_t(f.value);
            else if (f.name == "frame_cropping_flag")
                sps.frame_cropping_flag = f.value != 0;
        } else if (s.kind == "Picture Parameter Set") {
            if (f.name == "entropy_coding_mode_flag")
                pps.entropy_coding_mode_flag = f.value != 0;
            else if (f.name == "bottom_field_pic_order_in_frame_present_flag")
                pps.pic_order_present_flag = f.value != 0;
            else if (f.name == "deblocking_filter_control_present_flag")
                pps.deblocking_filter_control_present_flag = f.value != 0;
            else if (f.name == "weighted_pred_flag")
                pps.weighted_pred_flag = f.value != 0;
            else if (f.name == "num_ref_idx_l0_default_active_minus1")
                pps.num_ref_idx_l0_default_active_minus1 = uint64_t(f.value);
            else if (f.name == "num_ref_idx_l1_default_active_minus1")
                pps.num_ref_idx_l1_default_active_minus1 = uint64_t(f.value);
            else if (f.name == "weighted_bipred_idc")
                pps.weighted_bipred_idc = uint64_t(f.value);
        }
    }
}

// The fields by name of the index-th traced slice header, and the bit where its slice data
// starts; false with the reason when there is no such slice or it sets a field of unsupported.
bool SliceValues(const std::vector<const TraceSection*>& slices, size_t index,
                 std::initializer_list<const char*> unsupported, std::map<std::string, int64_t>& v,
                 int64_t& dataBit, std::string& error) {
    // The caller's index runs over the slices of the whole stream, so running past the end means
    // that the byte stream holds more slices than the traced file.
    if (index >= slices.size()) {
        error = "more slices than trace_headers reports";
        return false;
    }
    // The header is taken to end where its last traced field ends, so the fields have to come in
    // stream order: a last field at position 40 with 3 bits gives 43. The count includes the 8
    // bits of the NAL header byte. A name that occurs more than once keeps its last value in v.
    dataBit = 0;
    for (const TraceField& f : slices[index]->fields) {
        v[f.name] = f.value;
        dataBit = f.position + f.length;
    }
    // A listed field may be absent or present with the value 0; only a nonzero value is refused.
    // That is how a frame slice with field_pic_flag 0 gets through. The count() test comes first
    // because v[name] alone would insert the name.
    for (const char* name : unsupported)
        if (v.count(name) && v[name] != 0) {
            error = std::string("unsupported slice header field ") + name;
            return false;
        }
    return true;
}

// The payload of the unit after its NAL header byte, and the position of its stop bit.
std::vector<uint8_t> UnitPayload(const uint8_t* p, const Unit& u, size_t& stop) {
    // The header byte is left out here while trace positions count it, so trace position q is bit
    // q - 8 of this payload. The unit must hold at least its header byte, since the length is
    // computed unsigned. Both the payload and stop are free of emulation prevention bytes, as the
    // trace positions are.
    std::vector<uint8_t> rbsp = RemoveEmulationPrevention(p + u.begin + 1, u.end - u.begin - 1);
    stop = StopBit(rbsp);
    return rbsp;
}

// A unit copied as it stands, and one written from w's bits with its trailing bits.
void CopyUnit(RewrittenStream& out, const uint8_t* p, const Unit& u) {
    // The unit's raw bytes go over with their emulation prevention still in place. The start code
    // is always the three-byte one, so a packet that had four-byte start codes comes out shorter
    // even when none of its units change.
    out.stream.insert(out.stream.end(), {0, 0, 1});
    out.stream.insert(out.stream.end(), p + u.begin, p + u.end);
}

void PutUnit(RewrittenStream& out, unsigned refIdc, unsigned type, BitWriter& w) {
    // w must not have its trailing bits yet, and it is changed by this call. They have to be
    // written before Bytes() is taken, so that the payload ends on a whole byte. The unit is then
    // appended as MakeNalUnit gives it, with no start code added here.
    w.TrailingBits();
    const std::vector<uint8_t> nal = MakeNalUnit(refIdc, type, w.Bytes());
    out.stream.insert(out.stream.end(), nal.begin(), nal.end());
}

}  // namespace

// Each slice header is built anew from its traced values with the filter fields that choose
// returns, and bits of the old unit follow it. file and stream must be the same H.264 stream,
// since headers come from the trace of one and data from the bytes of the other, matched by slice
// order alone. packetSizes must cut stream from its start without gaps. On failure error is set
// and the stream may be partly written, so callers must look at error first.
RewrittenStream RewriteSliceFilters(const std::filesystem::path& file, const std::vector<uint8_t>& stream,
                                    const std::vector<size_t>& packetSizes,
                                    const std::function<FilterChoice(size_t slice)>& choose) {
    RewrittenStream out;
    const std::vector<TraceSection> sections = TraceHeaders(file, &out.error);
    if (!out.error.empty())
        return out;
    SpsFields sps;
    PpsFields pps;
    // Set before the sections are read, so that a trace without this flag counts as CAVLC whatever
    // PpsFields starts with.
    pps.entropy_coding_mode_flag = false;
    // The pointers lead into sections, which therefore must not change or go away while slices is
    // in use.
    std::vector<const TraceSection*> slices;
    for (const TraceSection& s : sections) {
        ReadParameterFields(s, sps, pps);
        if (s.kind == "Slice Header")
            slices.push_back(&s);
    }
    // Frame pictures only; MBAFF frames keep their field_pic_flag 0 through the unsupported list.
    if (pps.entropy_coding_mode_flag || !pps.deblocking_filter_control_present_flag) {
        // CABAC slice data starts on a byte boundary behind alignment bits, which the plain bit
        // copy below does not rebuild for a header of another length. Without the control flag in
        // the PPS, a slice header has no filter fields to set at all.
        out.error = "only CAVLC frame streams with filter control are rewritten";
        return out;
    }
    size_t sliceIndex = 0, offset = 0;
    for (const size_t size : packetSizes) {
        // Output packets match input packets one to one; the new size is what the stream has grown
        // by since this point, because start codes and headers may change length.
        const size_t packetStart = out.stream.size();
        const uint8_t* p = stream.data() + offset;
        for (const Unit& u : SplitUnits(p, size)) {
            // The NAL header byte holds nal_ref_idc in bits 5 and 6 and the type in the low five
            // bits: 0x65 gives type 5 and refIdc 3.
            const unsigned type = p[u.begin] & 31, refIdc = (p[u.begin] >> 5) & 3;
            if (type != 1 && type != 5) {
                out.stream.insert(out.stream.end(), {0, 0, 1});
                out.stream.insert(out.stream.end(), p + u.begin, p + u.end);
                continue;
            }
            int64_t dataBit = 0;
            // A new map for each slice, so nothing carries over from the one before. Reading an
            // absent name with v[...] gives 0, which is how idr_pic_id of a non-IDR slice or an
            // absent delta_pic_order_cnt_bottom is filled in below.
            std::map<std::string, int64_t> v;
            if (!SliceValues(slices, sliceIndex, {"num_ref_idx_active_override_flag", "adaptive_ref_pic_marking_mode_flag", "field_pic_flag"},
                             v, dataBit, out.error))
                return out;
            SliceFields f;
            f.nal_unit_type = type;
            f.nal_ref_idc = refIdc;
            f.first_mb_in_slice = uint64_t(v["first_mb_in_slice"]);
            f.slice_type = uint64_t(v["slice_type"]);
            f.pic_parameter_set_id = uint64_t(v["pic_parameter_set_id"]);
            f.frame_num = uint64_t(v["frame_num"]);
            f.idr_pic_id = uint64_t(v["idr_pic_id"]);
            f.pic_order_cnt_lsb = uint64_t(v["pic_order_cnt_lsb"]);
            f.delta_pic_order_cnt_bottom = v["delta_pic_order_cnt_bottom"];
            f.long_term_reference_flag = v["long_term_reference_flag"] != 0;
            f.slice_qp_delta = v["slice_qp_delta"];
            // Called once per slice with an index that runs on across packets, the same numbering
            // that ExpectSliceFilters uses, so one function can serve for both writing and
            // checking.
            const FilterChoice c = choose(sliceIndex);
            f.disable_deblocking_filter_idc = c.idc;
            f.slice_alpha_c0_offset_div2 = c.alphaDiv2;
            f.slice_beta_offset_div2 = c.betaDiv2;
            f.slice_data = false;
            if (f.slice_type % 5 != 2) {
                out.error = "only I slices are rewritten";
                return out;
            }
            size_t headerBits = 0;
            const std::vector<uint8_t> header = WriteSliceHeader(f, sps, pps, &headerBits);
            // The new header's bits, then the old data up to its stop bit.
            BitWriter w;
            // headerBits counts from the fifth byte of header; the four in front are skipped,
            // because MakeNalUnit below frames the finished payload again. Bit i = 10 is read from
            // header[5] with a shift of 5.
            for (size_t i = 0; i < headerBits; ++i)
                w.Flag((header[4 + i / 8] >> (7 - i % 8)) & 1);
            size_t stop = 0;
            const std::vector<uint8_t> rbsp = UnitPayload(p, u, stop);
            // dataBit counts the NAL header byte and rbsp does not, hence the 8: a dataBit of 43
            // starts at bit 35, in byte 4 of rbsp. The new header may differ in length, which
            // moves the data to another place within its bytes, so it is copied bit by bit and not
            // as bytes.
            for (size_t i = size_t(dataBit) - 8; i + 1 < stop; ++i)
                w.Flag(Bit(rbsp, i));
            w.TrailingBits();
            const std::vector<uint8_t> nal = MakeNalUnit(refIdc, type, w.Bytes());
            out.stream.insert(out.stream.end(), nal.begin(), nal.end());
            ++sliceIndex;
        }
        out.packetSizes.push_back(out.stream.size() - packetStart);
        offset += size;
    }
    // SliceValues has already caught a stream with more slices than the trace; this catches one
    // with fewer. Together they make sure that each traced header was paired with a unit.
    if (sliceIndex != slices.size())
        out.error = "trace_headers reports slices the stream does not hold";
    return out;
}

size_t ExpectSliceFilters(const std::filesystem::path& file, const std::function<FilterChoice(size_t slice)>& choose) {
    std::string error;
    size_t slices = 0;
    for (const TraceSection& s : TraceHeaders(file, &error)) {
        if (s.kind != "Slice Header")
            continue;
        // A field missing from the header compares as 0. A header with
        // disable_deblocking_filter_idc 1 carries no offsets, so for such a slice choose has to
        // give offsets of 0 for the check to pass.
        std::map<std::string, int64_t> v;
        for (const TraceField& f : s.fields)
            v[f.name] = f.value;
        // slices is already one higher after this call, which is why the messages print slices -
        // 1.
        const FilterChoice c = choose(slices++);
        EXPECT_EQ(v["disable_deblocking_filter_idc"], int64_t(c.idc)) << "slice " << slices - 1;
        EXPECT_EQ(v["slice_alpha_c0_offset_div2"], c.alphaDiv2) << "slice " << slices - 1;
        EXPECT_EQ(v["slice_beta_offset_div2"], c.betaDiv2) << "slice " << slices - 1;
    }
    EXPECT_TRUE(error.empty()) << error;
    // With no slice traced, no field has been compared, so the caller should check this count
    // against the number it expects.
    return slices;
}

// Only the first field of that name is replaced, and bits may be longer or shorter than it. An
// absent field gives an empty list, which RewriteUnits would take as no change; a caller that
// needs the field has to test for empty, as RelabelAsFieldPairs and AddRedundantSlices do.
std::vector<BitEdit> ReplaceField(const TraceSection& section, const std::string& name, std::vector<bool> bits) {
    for (const TraceField& f : section.fields)
        if (f.name == name)
            return {BitEdit{f.position, f.length, std::move(bits)}};
    return {};
}

RewrittenStream RewriteParameterSets(const std::filesystem::path& file, const std::vector<uint8_t>& stream,
                                     const std::vector<size_t>& packetSizes,
                                     const std::function<std::vector<BitEdit>(const TraceSection&)>& edit) {
    // Units other than SPS and PPS return the default UnitEdit, without edits. The lambda ignores
    // the unit index, so edit can tell the parameter sets apart only by their sections.
    return RewriteUnits(file, stream, packetSizes, [&](size_t, unsigned type, const TraceSection* section) {
        UnitEdit e;
        if ((type == 7 || type == 8) && section)
            e.edits = edit(*section);
        return e;
    });
}

RewrittenStream RewriteUnits(const std::filesystem::path& file, const std::vector<uint8_t>& stream,
                             const std::vector<size_t>& packetSizes,
                             const std::function<UnitEdit(size_t unit, unsigned type, const TraceSection* section)>& edit) {
    RewrittenStream out;
    const std::vector<TraceSection> sections = TraceHeaders(file, &out.error);
    if (!out.error.empty())
        return out;
    // SPS, PPS and slices in stream order; the unit of each kind takes the next one.
    const char* const kKinds[3] = {"Sequence Parameter Set", "Picture Parameter Set", "Slice Header"};
    // One queue per kind, in stream order. Units are matched by their place in the queue and not
    // by parameter set ids, so a parameter set sent again takes its own section.
    std::vector<const TraceSection*> traced[3];
    for (const TraceSection& s : sections)
        for (size_t k = 0; k < 3; ++k)
            if (s.kind == kKinds[k])
                traced[k].push_back(&s);
    size_t next[3] = {0, 0, 0}, unitIndex = 0, offset = 0;
    for (const size_t size : packetSizes) {
        const size_t packetStart = out.stream.size();
        const uint8_t* p = stream.data() + offset;
        for (const Unit& u : SplitUnits(p, size)) {
            const unsigned type = p[u.begin] & 31, refIdc = (p[u.begin] >> 5) & 3;
            // IDR and non-IDR slices share one queue, as the trace gives both the same kind. For a
            // unit of any other type, such as SEI or a delimiter, edit gets a null section.
            const int kind = type == 7 ? 0 : type == 8 ? 1 : (type == 1 || type == 5) ? 2 : -1;
            const TraceSection* section = nullptr;
            if (kind >= 0) {
                if (next[kind] >= traced[kind].size()) {
                    out.error = kind == 2 ? "more slices than trace_headers reports"
                                          : "more parameter sets than trace_headers reports";
                    return out;
                }
                section = traced[kind][next[kind]++];
            }
            // The section is taken and the unit counted before edit can drop the unit, so leaving
            // one out does not shift the pairing or the numbering of those that follow.
            const UnitEdit e = edit(unitIndex++, type, section);
            // Dropping a unit also drops the units in e.after, which are appended only further
            // down.
            if (!e.keep)
                continue;
            // A nalUnitType of 0 means that the type stays. A changed type alone is enough to have
            // the unit written again, even with no edits; an untouched unit is copied byte for
            // byte instead.
            const unsigned newType = e.nalUnitType ? e.nalUnitType : type;
            if (e.edits.empty() && newType == type) {
                CopyUnit(out, p, u);
            } else {
                size_t stop = 0;
                const std::vector<uint8_t> rbsp = UnitPayload(p, u, stop);
                BitWriter w;
                // SpliceBits leaves the stop bit out, and PutUnit writes new trailing bits. That
                // is needed because an edit of another length moves the end of the payload within
                // its last byte.
                if (!SpliceBits(rbsp, stop, e.edits, w)) {
                    out.error = "an edit does not start at a field of its unit";
                    return out;
                }
                PutUnit(out, refIdc, newType, w);
            }
            // These units are appended as they are, so each must bring its own start code and
            // emulation prevention. They count towards the size of the current packet.
            for (const std::vector<uint8_t>& unit : e.after)
                out.stream.insert(out.stream.end(), unit.begin(), unit.end());
        }
        out.packetSizes.push_back(out.stream.size() - packetStart);
        offset += size;
    }
    return out;
}

std::vector<BitEdit> EditAtField(const TraceSection& section, const std::string& name, std::vector<bool> bits,
                                 bool after) {
    // For a field at position 30 with 1 bit, replacing gives position 30 and length 1, while after
    // gives position 31 and length 0, an insertion that leaves the field alone. As in
    // ReplaceField, the first match is used and an absent field gives an empty list.
    for (const TraceField& f : section.fields)
        if (f.name == name)
            return {BitEdit{f.position + (after ? f.length : 0), after ? 0u : f.length, std::move(bits)}};
    return {};
}

}  // namespace h264test

namespace h264test {

// Each coded frame picture becomes one field, and two in a row make a frame: pictures 0 and 1 are
// the fields of the first frame. With frame_mbs_only_flag 0 the same SPS height counts for a
// field, so the macroblock count of a picture, and with it first_mb_in_slice, still fits, while
// the output frame is twice as high.
RewrittenStream RelabelAsFieldPairs(const std::filesystem::path& file, const std::vector<uint8_t>& stream,
                                    const std::vector<size_t>& packetSizes, bool bottomFirst) {
    RewrittenStream out;
    const std::vector<TraceSection> sections = TraceHeaders(file, &out.error);
    if (!out.error.empty())
        return out;
    SpsFields sps;
    PpsFields pps;
    const TraceSection* spsSection = nullptr;
    std::vector<const TraceSection*> slices;
    for (const TraceSection& s : sections) {
        if (s.kind == "Sequence Parameter Set")
            spsSection = &s;
        ReadParameterFields(s, sps, pps);
        if (s.kind == "Slice Header")
            slices.push_back(&s);
    }
    // The vertical crop unit doubles when frame_mbs_only_flag becomes 0, so the old crop values
    // would cut off a different height. Explicit weights need a pred_weight_table, which the slice
    // fields set below do not include; weighted_bipred_idc 2 is let through because implicit
    // weights have no table in the header.
    if (sps.frame_cropping_flag || pps.weighted_pred_flag || pps.weighted_bipred_idc == 1) {
        out.error = "cropped pictures and explicit weighted prediction are not relabelled";
        return out;
    }
    // The frame_mbs_only_flag test matters for the SPS edit, which turns one bit into two and so
    // needs mb_adaptive_frame_field_flag to be absent so far. POC type 1 would need
    // delta_pic_order_cnt values that are not set here. The null test has to stand before
    // spsSection is dereferenced below.
    if (pps.entropy_coding_mode_flag || !sps.frame_mbs_only_flag || sps.pic_order_cnt_type == 1 || !spsSection) {
        out.error = "only CAVLC frame streams of POC type 0 or 2 are relabelled";
        return out;
    }
    // The position comes from the last SPS traced and is used for each SPS unit in the stream, so
    // they all need the flag at the same bit.
    const std::vector<BitEdit> spsEdits = ReplaceField(*spsSection, "frame_mbs_only_flag", {false, false});
    if (spsEdits.empty()) {
        out.error = "no frame_mbs_only_flag in the SPS";
        return out;
    }
    // Changed only after the test above has seen the stream's own value. WriteSliceHeader gets
    // this sps, and a slice header has field_pic_flag and bottom_field_flag only when the flag is
    // 0.
    sps.frame_mbs_only_flag = false;
    // The coded logarithm is 4 less than the real one, so a value of 0 gives a modulus of 16.
    const uint64_t maxFrameNum = uint64_t(1) << (sps.log2_max_frame_num_minus4 + 4);
    const uint64_t maxPocLsb = uint64_t(1) << (sps.log2_max_pic_order_cnt_lsb_minus4 + 4);
    size_t sliceIndex = 0, offset = 0;
    int64_t picture = -1;
    for (const size_t size : packetSizes) {
        const size_t packetStart = out.stream.size();
        const uint8_t* p = stream.data() + offset;
        for (const Unit& u : SplitUnits(p, size)) {
            const unsigned type = p[u.begin] & 31, refIdc = (p[u.begin] >> 5) & 3;
            size_t stop = 0;
            const std::vector<uint8_t> rbsp = UnitPayload(p, u, stop);
            BitWriter w;
            if (type == 7) {
                // The one edit: frame_mbs_only_flag 0 and mb_adaptive_frame_field_flag 0 for its bit.
                for (size_t i = 0; i + 1 < stop;) {
                    if (int64_t(i) + 8 == spsEdits[0].position) {
                        for (bool b : spsEdits[0].bits)
                            w.Flag(b);
                        i += spsEdits[0].length;
                        continue;
                    }
                    w.Flag(Bit(rbsp, i++));
                }
            } else if (type == 1 || type == 5) {
                int64_t dataBit = 0;
                std::map<std::string, int64_t> v;
                if (!SliceValues(slices, sliceIndex,
                                 {"ref_pic_list_modification_flag_l0", "ref_pic_list_modification_flag_l1",
                                  "adaptive_ref_pic_marking_mode_flag"},
                                 v, dataBit, out.error))
                    return out;
                // A slice that starts at macroblock 0 opens a new picture, and the further slices
                // of that picture keep the number. The first slice of each picture must therefore
                // come first. Starting from -1 gives the first picture the number 0.
                if (v["first_mb_in_slice"] == 0)
                    ++picture;
                const bool second = picture % 2 == 1;
                SliceFields f;
                f.nal_unit_type = second ? 1 : type;  // a second field is never an IDR picture
                // Non-reference pictures are raised to reference fields, because the P slices that
                // follow name the field coded just before them as their reference.
                f.nal_ref_idc = refIdc ? refIdc : 1;
                f.first_mb_in_slice = uint64_t(v["first_mb_in_slice"]);
                f.slice_type = uint64_t(v["slice_type"]);
                f.pic_parameter_set_id = uint64_t(v["pic_parameter_set_id"]);
                f.field_pic_flag = true;
                // With bottomFirst false the first field is top and the second bottom; with true
                // it is the other way round. The two fields of a pair always differ in parity.
                f.bottom_field_flag = second != bottomFirst;
                // Both fields of a pair share a frame_num: pictures 2 and 3 get 1, and with a
                // modulus of 16 picture 32 is back at 0.
                f.frame_num = uint64_t(picture / 2) % maxFrameNum;
                f.idr_pic_id = uint64_t(v["idr_pic_id"]);
                // Each field gets an order count one above the field before, so output follows
                // coding order, whatever order the frames had. With a modulus of 16, picture 16
                // wraps to 0.
                f.pic_order_cnt_lsb = uint64_t(picture) % maxPocLsb;
                f.long_term_reference_flag = v["long_term_reference_flag"] != 0;
                const bool overridden = v.count("num_ref_idx_active_override_flag") && v["num_ref_idx_active_override_flag"];
                if (f.slice_type % 5 == 1) {
                    // B pictures become reference fields too; their lists are the fields' own,
                    // the active counts the stream's.
                    f.override = true;
                    f.num_ref_idx_l0_active_minus1 =
                        overridden ? uint64_t(v["num_ref_idx_l0_active_minus1"]) : pps.num_ref_idx_l0_default_active_minus1;
                    f.num_ref_idx_l1_active_minus1 =
                        overridden ? uint64_t(v["num_ref_idx_l1_active_minus1"]) : pps.num_ref_idx_l1_default_active_minus1;
                    f.direct_spatial_mv_pred_flag = v["direct_spatial_mv_pred_flag"] != 0;
                } else if (f.slice_type % 5 == 0) {
                    // The active count stays the stream's: a field slice would double the default.
                    f.override = true;
                    // The list command further down holds the difference of picture numbers minus
                    // 1. For frame_num 3, CurrPicNum is 7: a second field sends 0 and gets 7 - 1 =
                    // 6, the first field of its own frame; a first field sends 2 and gets 7 - 3 =
                    // 4, from the frame before.
                    f.num_ref_idx_l0_active_minus1 =
                        overridden ? uint64_t(v["num_ref_idx_l0_active_minus1"]) : pps.num_ref_idx_l0_default_active_minus1;
                    // The field coded before: this frame's first field (opposite parity, picture
                    // number 2 * frame_num) for a second field, else the previous frame's second
                    // field (opposite parity, 2 * (frame_num - 1)); CurrPicNum is 2 * frame_num + 1.
                    f.modification_l0 = {{0, second ? 0 : 2}};
                } else if (f.slice_type % 5 != 2) {
                    out.error = "only I, P and B slices are relabelled";
                    return out;
                }
                f.slice_qp_delta = v["slice_qp_delta"];
                f.disable_deblocking_filter_idc = uint64_t(v["disable_deblocking_filter_idc"]);
                f.slice_alpha_c0_offset_div2 = v["slice_alpha_c0_offset_div2"];
                f.slice_beta_offset_div2 = v["slice_beta_offset_div2"];
                f.slice_data = false;
                size_t headerBits = 0;
                const std::vector<uint8_t> header = WriteSliceHeader(f, sps, pps, &headerBits);
                for (size_t i = 0; i < headerBits; ++i)
                    w.Flag((header[4 + i / 8] >> (7 - i % 8)) & 1);
                for (size_t i = size_t(dataBit) - 8; i + 1 < stop; ++i)
                    w.Flag(Bit(rbsp, i));
                ++sliceIndex;
                w.TrailingBits();
                const std::vector<uint8_t> nal = MakeNalUnit(f.nal_ref_idc, f.nal_unit_type, w.Bytes());
                out.stream.insert(out.stream.end(), nal.begin(), nal.end());
                // The slice has been written with its own type and nal_ref_idc, which may differ
                // from those of the old unit, so it must not reach the shared ending after the
                // branches. Only an SPS gets there.
                continue;
            } else {
                out.stream.insert(out.stream.end(), {0, 0, 1});
                out.stream.insert(out.stream.end(), p + u.begin, p + u.end);
                continue;
            }
            w.TrailingBits();
            const std::vector<uint8_t> nal = MakeNalUnit(refIdc, type, w.Bytes());
            out.stream.insert(out.stream.end(), nal.begin(), nal.end());
        }
        out.packetSizes.push_back(out.stream.size() - packetStart);
        offset += size;
    }
    if (sliceIndex != slices.size())
        out.error = "trace_headers reports slices the stream does not hold";
    return out;
}

}  // namespace h264test

namespace h264test {

namespace {

// The result is moved out of out, so the caller must not use its object afterwards. A mismatch
// sets the error but keeps the stream that was written.
RewrittenStream CheckSliceCount(RewrittenStream& out, size_t written, size_t traced) {
    if (written != traced)
        out.error = "trace_headers reports slices the stream does not hold";
    return std::move(out);
}

}  // namespace

// Sets redundant_pic_cnt_present_flag in the PPS units and then writes each slice up to twice, as
// primary slice with redundant_pic_cnt 0 and as redundant copy with 1. Once the flag is set,
// primary slices need the field as well. The incoming PPS must have the flag at 0, because the
// field is inserted into the slice headers and does not replace one.
RewrittenStream AddRedundantSlices(const std::filesystem::path& file, const std::vector<uint8_t>& stream,
                                   const std::vector<size_t>& packetSizes,
                                   const std::function<RedundantChoice(size_t slice)>& choose) {
    RewrittenStream out;
    const std::vector<TraceSection> sections = TraceHeaders(file, &out.error);
    if (!out.error.empty())
        return out;
    SpsFields sps;
    PpsFields pps;
    std::vector<const TraceSection*> slices, ppsSections;
    for (const TraceSection& s : sections) {
        ReadParameterFields(s, sps, pps);
        if (s.kind == "Slice Header")
            slices.push_back(&s);
        else if (s.kind == "Picture Parameter Set")
            ppsSections.push_back(&s);
    }
    // redundant_pic_cnt follows the last of these in the slice header.
    const std::initializer_list<const char*> kBefore = {"first_mb_in_slice", "slice_type", "pic_parameter_set_id",
                                                        "colour_plane_id", "frame_num", "field_pic_flag",
                                                        "bottom_field_flag", "idr_pic_id", "pic_order_cnt_lsb",
                                                        "delta_pic_order_cnt_bottom", "delta_pic_order_cnt"};
    size_t sliceIndex = 0, ppsIndex = 0, offset = 0;
    for (const size_t size : packetSizes) {
        const size_t packetStart = out.stream.size();
        const uint8_t* p = stream.data() + offset;
        for (const Unit& u : SplitUnits(p, size)) {
            const unsigned type = p[u.begin] & 31, refIdc = (p[u.begin] >> 5) & 3;
            size_t stop = 0;
            const std::vector<uint8_t> rbsp = UnitPayload(p, u, stop);
            if (type == 8) {
                if (ppsIndex >= ppsSections.size()) {
                    out.error = "more parameter sets than trace_headers reports";
                    return out;
                }
                const std::vector<BitEdit> e =
                    ReplaceField(*ppsSections[ppsIndex++], "redundant_pic_cnt_present_flag", {true});
                if (e.empty()) {
                    out.error = "no redundant_pic_cnt_present_flag in a PPS";
                    return out;
                }
                BitWriter w;
                // The edit serves only to find the flag. It is a single bit, so it is set in place
                // and the fields behind it do not move.
                for (size_t i = 0; i + 1 < stop; ++i)
                    w.Flag(int64_t(i) + 8 == e[0].position ? true : Bit(rbsp, i));
                PutUnit(out, refIdc, type, w);
                continue;
            }
            if (type != 1 && type != 5) {
                CopyUnit(out, p, u);
                continue;
            }
            if (sliceIndex >= slices.size()) {
                out.error = "more slices than trace_headers reports";
                return out;
            }
            int64_t insertBit = 0, dataBit = 0;
            // insertBit ends up behind the last field present from kBefore, and dataBit behind the
            // last header field. The loop stops at the alignment bits because their number depends
            // on the header length and has to be worked out again. slice_qp_delta always comes
            // after the insertion point, so insertBit is below dataBit and the copy loop meets it.
            for (const TraceField& f : slices[sliceIndex]->fields) {
                if (f.name == "cabac_alignment_one_bit")
                    break;
                dataBit = f.position + f.length;
                for (const char* name : kBefore)
                    if (f.name == name)
                        insertBit = dataBit;
            }
            const RedundantChoice c = choose(sliceIndex++);
            for (const uint64_t count : {uint64_t(0), uint64_t(1)}) {
                // With neither primary nor copy chosen the slice disappears from the output, but
                // it has been counted already, so the next slice still gets its own traced header.
                if (count == 0 ? !c.primary : !c.copy)
                    continue;
                const bool invert = count == 1 && c.damagedCopy;
                BitWriter w;
                for (size_t i = 0; int64_t(i) + 8 < dataBit; ++i) {
                    // The count goes in front of the old bit at this place. As ue(v), 0 is the
                    // single bit 1 and 1 is 010, so the primary header grows by one bit and the
                    // copy's by three.
                    if (int64_t(i) + 8 == insertBit)
                        w.UE(count);
                    w.Flag(Bit(rbsp, i));
                }
                size_t from = size_t(dataBit) - 8;
                if (pps.entropy_coding_mode_flag) {
                    // cabac_alignment_one_bit up to the byte boundary, then the data's bytes.
                    from = (from + 7) / 8 * 8;
                    // With dataBit 43 the old header has 35 payload bits and its data starts at
                    // bit 40. The primary header is now 36 bits long and takes four ones to reach
                    // a byte boundary; the copy's has 38 and takes two.
                    while (w.BitCount() % 8 != 0)
                        w.Flag(true);
                }
                // Only slice data is inverted for a damaged copy. Its header and alignment bits
                // stay valid, so it is still recognised as the redundant copy of its slice while
                // the macroblock data is different.
                for (size_t i = from; i + 1 < stop; ++i)
                    w.Flag(Bit(rbsp, i) != invert);
                PutUnit(out, refIdc, type, w);
            }
        }
        out.packetSizes.push_back(out.stream.size() - packetStart);
        offset += size;
    }
    return CheckSliceCount(out, sliceIndex, slices.size());
}

}  // namespace h264test
