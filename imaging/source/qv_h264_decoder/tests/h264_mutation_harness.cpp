// The mutation harness; see h264_mutation_harness.h.
#include "h264_mutation_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

#include "h264_trace_headers.h"
#include "qv_basic/CMediaSample.h"
#include "qv_basic/CVideoSample.h"

using namespace QuovantSoftware;

namespace h264test {

namespace {

uint32_t Type(const Unit& u) { return u.empty() ? 0 : u[0] & 31; }
bool IsSlice(const Unit& u) { return Type(u) == 1 || Type(u) == 5; }

bool HasIdr(const Sample& s) {
    for (const Unit& u : s)
        if (Type(u) == 5)
            return true;
    return false;
}

// Where the units of kind pred are: (sample, unit) pairs.
template <typename Pred>
std::vector<std::pair<size_t, size_t>> Find(const SampleList& samples, Pred pred) {
    std::vector<std::pair<size_t, size_t>> at;
    for (size_t s = 0; s < samples.size(); ++s)
        for (size_t u = 0; u < samples[s].size(); ++u)
            if (pred(samples[s][u]))
                at.emplace_back(s, u);
    return at;
}

const Unit* FindUnit(const SampleList& samples, uint32_t type) {
    for (const Sample& s : samples)
        for (const Unit& u : s)
            if (Type(u) == type)
                return &u;
    return nullptr;
}

void MarkInSlice(Mutant& m, size_t sample, size_t unit, size_t firstByte, bool inSlice) {
    m.inSlice = inSlice;
    m.sliceSample = sample;
    m.sliceUnit = unit;
    m.firstByte = firstByte;
}

// Lines [0, lines) of the luma plane and the chroma lines beside them equal in a and b: lines
// of one field (parity 0 or 1, field lines counted), or of the frame (parity -1).
bool SameTopLines(const Picture& a, const Picture& b, const SeedLayout& g, uint32_t lines, int parity) {
    if (a.size() != b.size())
        return false;
    const size_t bytes = g.bytesPerSample;
    size_t planeStart = 0;
    for (int p = 0; p < 3; ++p) {
        const uint32_t w = p ? g.width >> g.chromaShiftX : g.width;
        const uint32_t h = p ? g.height >> g.chromaShiftY : g.height;
        const uint32_t n = p ? lines >> g.chromaShiftY : lines;
        for (uint32_t l = 0; l < n; ++l) {
            const size_t line = parity < 0 ? l : 2 * size_t(l) + size_t(parity);
            if (line >= h)
                break;
            const size_t at = planeStart + line * w * bytes;
            if (at + w * bytes > a.size() || !std::equal(a.begin() + ptrdiff_t(at), a.begin() + ptrdiff_t(at + w * bytes),
                                                         b.begin() + ptrdiff_t(at)))
                return false;
        }
        planeStart += size_t(w) * h * bytes;
    }
    return true;
}

}  // namespace

SeedLayout TraceLayout(const std::filesystem::path& file, const SampleList& seed, std::string* error) {
    SeedLayout g;
    const std::vector<TraceSection> sections = TraceHeaders(file, error);
    if (sections.empty())
        return g;
    auto value = [](const TraceSection& s, const char* name, int64_t otherwise) {
        for (const TraceField& f : s.fields)
            if (f.name == name)
                return f.value;
        return otherwise;
    };
    const TraceSection* sps = nullptr;
    for (const TraceSection& s : sections)
        if (s.kind == "Sequence Parameter Set" && !sps)
            sps = &s;
    if (!sps) {
        *error = "no SPS in the trace";
        return g;
    }
    const bool frameMbsOnly = value(*sps, "frame_mbs_only_flag", 1) != 0;
    const bool mbaff = value(*sps, "mb_adaptive_frame_field_flag", 0) != 0;
    const int64_t chroma = value(*sps, "chroma_format_idc", 1);
    g.widthInMbs = uint32_t(value(*sps, "pic_width_in_mbs_minus1", 0) + 1);
    g.width = 16 * g.widthInMbs;
    g.height = uint32_t(16 * (value(*sps, "pic_height_in_map_units_minus1", 0) + 1) * (frameMbsOnly ? 1 : 2));
    g.chromaShiftY = chroma == 1 ? 1 : 0;
    g.chromaShiftX = chroma == 3 ? 0 : 1;
    g.bytesPerSample = value(*sps, "bit_depth_luma_minus8", 0) || value(*sps, "bit_depth_chroma_minus8", 0) ? 2 : 1;
    const int64_t maxLsb = int64_t(1) << (value(*sps, "log2_max_pic_order_cnt_lsb_minus4", 0) + 4);
    const bool countsOrder = value(*sps, "pic_order_cnt_type", 0) == 0;
    if (value(*sps, "frame_cropping_flag", 0)) {
        *error = "a cropped seed";
        return g;
    }
    const auto slices = Find(seed, IsSlice);
    size_t next = 0;
    for (const TraceSection& s : sections) {
        if (s.kind != "Slice Header")
            continue;
        if (next >= slices.size() || s.fields.empty()) {
            *error = "more slice headers in the trace than slices in the seed";
            return {};
        }
        SliceLayout l;
        l.sample = slices[next].first;
        l.unit = slices[next].second;
        ++next;
        l.firstMb = uint32_t(value(s, "first_mb_in_slice", 0));
        l.dataBit = s.fields.back().position + s.fields.back().length;
        if (value(s, "field_pic_flag", 0))
            l.parity = int(value(s, "bottom_field_flag", 0));
        l.mbaff = mbaff && l.parity < 0;
        g.slices.push_back(l);
    }
    if (next != slices.size()) {
        *error = "fewer slice headers in the trace than slices in the seed";
        return {};
    }
    // Pictures in decoding order: a field after an unpaired first field of the other parity
    // and the same frame_num is its second field. Then output order: by IDR period, and in
    // one by picture order count (lsb unwrapped as the decoder does), or decoding order.
    struct Pic {
        size_t period;
        int64_t order;
        size_t decoded;
    };
    std::vector<Pic> pics;
    std::vector<size_t> pictureOf(seed.size(), 0);
    int openParity = -1;
    int64_t openFrameNum = -1, prevLsb = 0, msb = 0;
    size_t period = 0;
    for (size_t sample = 0; sample < seed.size(); ++sample) {
        const TraceSection* first = nullptr;
        size_t k = 0;
        for (const TraceSection& s : sections)
            if (s.kind == "Slice Header" && g.slices[k++].sample == sample && !first)
                first = &s;
        if (!first) {
            *error = "a sample without a slice";
            return {};
        }
        const bool idr = HasIdr(seed[sample]);
        const int parity = value(*first, "field_pic_flag", 0) ? int(value(*first, "bottom_field_flag", 0)) : -1;
        const int64_t frameNum = value(*first, "frame_num", 0);
        if (parity >= 0 && openParity >= 0 && parity != openParity && frameNum == openFrameNum && !idr) {
            pictureOf[sample] = pics.size() - 1;
            openParity = -1;
            continue;
        }
        if (idr) {
            ++period;
            prevLsb = msb = 0;
        }
        int64_t order = int64_t(sample);
        if (countsOrder) {
            const int64_t lsb = value(*first, "pic_order_cnt_lsb", 0);
            if (lsb < prevLsb && prevLsb - lsb >= maxLsb / 2)
                msb += maxLsb;
            else if (lsb > prevLsb && lsb - prevLsb > maxLsb / 2)
                msb -= maxLsb;
            prevLsb = lsb;
            order = msb + lsb;
        }
        openParity = parity;
        openFrameNum = frameNum;
        pictureOf[sample] = pics.size();
        pics.push_back({period, order, pics.size()});
    }
    std::vector<Pic> sorted = pics;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Pic& a, const Pic& b) { return a.period != b.period ? a.period < b.period : a.order < b.order; });
    std::vector<size_t> place(pics.size());
    for (size_t i = 0; i < sorted.size(); ++i)
        place[sorted[i].decoded] = i;
    g.outputIndex.resize(seed.size());
    for (size_t sample = 0; sample < seed.size(); ++sample)
        g.outputIndex[sample] = place[pictureOf[sample]];
    g.pictures = pics.size();
    return g;
}

SampleList SplitSamples(const std::vector<uint8_t>& stream, const std::vector<size_t>& packetSizes) {
    SampleList samples;
    size_t offset = 0;
    for (const size_t size : packetSizes) {
        const uint8_t* p = stream.data() + offset;
        std::vector<size_t> starts;
        for (size_t i = 0; i + 3 <= size; ++i)
            if (p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 1) {
                starts.push_back(i + 3);
                i += 2;
            }
        Sample sample;
        for (size_t k = 0; k < starts.size(); ++k) {
            size_t end = k + 1 < starts.size() ? starts[k + 1] - 3 : size;
            while (end > starts[k] && p[end - 1] == 0)
                --end;
            sample.emplace_back(p + starts[k], p + end);
        }
        samples.push_back(std::move(sample));
        offset += size;
    }
    return samples;
}

void JoinSamples(const SampleList& samples, std::vector<uint8_t>& stream, std::vector<size_t>& packetSizes) {
    stream.clear();
    packetSizes.clear();
    for (const Sample& s : samples) {
        const size_t start = stream.size();
        for (const Unit& u : s) {
            stream.insert(stream.end(), {0, 0, 0, 1});
            stream.insert(stream.end(), u.begin(), u.end());
        }
        if (stream.size() == start)
            continue;  // an empty sample is no sample
        packetSizes.push_back(stream.size() - start);
    }
}

Mutant MakeMutant(const SampleList& seed, const SampleList& foreign, uint32_t index, const SeedLayout* layout) {
    std::mt19937 rng(0x9E3779B9u * (index + 1));
    auto pick = [&](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
    Mutant m;
    m.samples = seed;
    // Only damage inside the data of a slice two or more macroblock (pair) rows down leaves rows
    // above it that must stay as undamaged, and few slices start there: every other round of the
    // twelve kinds takes such a slice, with its cuts and spread flips inside the data. The other
    // rounds, and seeds without such slices, take any slice and any byte of it.
    const SliceLayout* deep = nullptr;
    if (layout && layout->widthInMbs && (index / 12) % 2 == 0) {
        std::vector<const SliceLayout*> below;
        for (const SliceLayout& l : layout->slices)
            if (l.firstMb / layout->widthInMbs >= 2)
                below.push_back(&l);
        if (!below.empty())
            deep = below[pick(below.size())];
    }
    const auto slices = Find(seed, IsSlice);
    const auto [ss, su] = deep ? std::pair(deep->sample, deep->unit) : slices[pick(slices.size())];
    Unit& slice = m.samples[ss][su];
    // In a deep round the first byte wholly of the slice's data, else the first after the NAL
    // header byte.
    size_t dataByte = 1;
    if (deep)
        while (dataByte < slice.size() && RbspBitsBefore(slice.data(), slice.size(), dataByte) < deep->dataBit)
            ++dataByte;
    const std::string at = " in sample " + std::to_string(ss) + " unit " + std::to_string(su);
    m.firstTouched = ss;
    m.local = true;
    switch (index % 12) {
        case 0:
        case 1: {
            // Bits of the header (its first bytes) or anywhere in the slice (in its data).
            const size_t from = index % 12 == 1 && dataByte < slice.size() ? dataByte : 1;
            const size_t span = index % 12 == 0 ? std::min<size_t>(slice.size() - 1, 12) : slice.size() - from;
            const uint32_t flips = 1 + uint32_t(pick(3));
            size_t firstByte = slice.size();
            for (uint32_t i = 0; i < flips; ++i) {
                const size_t bit = 8 * from + pick(span * 8);
                slice[bit / 8] ^= uint8_t(0x80 >> (bit % 8));
                firstByte = std::min(firstByte, bit / 8);
            }
            // A flip that makes a start code prefix ends the unit there and starts another.
            bool prefix = false;
            for (size_t i = 1; i + 2 < slice.size(); ++i)
                prefix |= slice[i] == 0 && slice[i + 1] == 0 && slice[i + 2] <= 2;
            MarkInSlice(m, ss, su, firstByte, !prefix);
            m.description = std::to_string(flips) + " bits flipped" + (index % 12 == 0 ? " in the header" : "") + at;
            break;
        }
        case 2: {
            // In a deep round past the data's first three bytes: the cut's first byte lies in the data.
            const size_t from = deep && dataByte + 3 < slice.size() ? dataByte + 3 : 1;
            const size_t keep = from + pick(slice.size() - from);
            slice.resize(keep);
            // Zero bytes or an emulation prevention byte left at the end go with the cut.
            MarkInSlice(m, ss, su, keep > 4 ? keep - 3 : 1, true);
            m.description = "cut after byte " + std::to_string(keep) + at;
            break;
        }
        case 3:
            m.samples[ss].insert(m.samples[ss].begin() + ptrdiff_t(su) + 1, slice);
            m.description = "slice duplicated" + at;
            break;
        case 4: {
            Unit filler(1 + pick(64), 0xFF);
            filler[0] = 12;
            filler.push_back(0x80);
            m.samples[ss].insert(m.samples[ss].begin() + ptrdiff_t(pick(m.samples[ss].size() + 1)), filler);
            m.description = "filler inserted" + at;
            break;
        }
        case 5: {
            Unit sei(2 + pick(24));
            for (uint8_t& b : sei)
                b = uint8_t(rng());
            sei[0] = 6;
            m.samples[ss].insert(m.samples[ss].begin() + ptrdiff_t(pick(m.samples[ss].size() + 1)), sei);
            m.description = "random SEI inserted" + at;
            break;
        }
        case 6:
            m.samples[ss].push_back(Unit{10});
            m.description = "end of sequence after" + at;
            break;
        case 7:
            m.samples[ss].erase(m.samples[ss].begin() + ptrdiff_t(su));
            m.description = "slice dropped" + at;
            break;
        case 8:
            m.samples.erase(m.samples.begin() + ptrdiff_t(ss));
            m.description = "sample " + std::to_string(ss) + " dropped";
            break;
        case 9: {
            // Two units swapped: neighbours in one sample, or this slice with the next sample's first.
            if (su + 1 < m.samples[ss].size()) {
                std::swap(m.samples[ss][su], m.samples[ss][su + 1]);
                m.description = "units swapped" + at;
            } else if (ss + 1 < m.samples.size()) {
                std::swap(m.samples[ss][su], m.samples[ss + 1][0]);
                m.firstTouched = ss + 1;
                m.description = "unit swapped with the next sample's first" + at;
            } else {
                m.samples.pop_back();
                m.description = "last sample dropped";
            }
            break;
        }
        case 10: {
            // The SPS or PPS dropped, or another stream's put in its place under the same id.
            const uint32_t type = pick(2) ? 7 : 8;
            const auto sets = Find(seed, [type](const Unit& u) { return Type(u) == type; });
            const Unit* other = FindUnit(foreign, type);
            if (sets.empty()) {
                m.description = "unchanged (no parameter set)";
                break;
            }
            const auto [ps, pu] = sets[pick(sets.size())];
            m.local = false;
            m.firstTouched = ps;
            if (other && pick(2)) {
                m.samples[ps][pu] = *other;
                m.description = std::string(type == 7 ? "SPS" : "PPS") + " of another stream in sample " +
                                std::to_string(ps);
            } else {
                m.samples[ps].erase(m.samples[ps].begin() + ptrdiff_t(pu));
                m.description = std::string(type == 7 ? "SPS" : "PPS") + " dropped from sample " + std::to_string(ps);
            }
            break;
        }
        default: {
            // Another stream's parameter sets inserted in front of a sample: they stay in force.
            m.local = false;
            for (const uint32_t type : {8u, 7u})
                if (const Unit* other = FindUnit(foreign, type))
                    m.samples[ss].insert(m.samples[ss].begin(), *other);
            m.description = "parameter sets of another stream inserted in sample " + std::to_string(ss);
            break;
        }
    }
    return m;
}

Decoded DecodeWatched(const SampleList& samples, uint32_t workers, const std::string& what, double callSeconds) {
    std::vector<uint8_t> stream;
    std::vector<size_t> packets;
    JoinSamples(samples, stream, packets);
    // The watchdog: each call to the decoder moves the deadline on; a call that overruns it ends
    // the process, naming the case, since no thread can be taken back from inside the decoder.
    std::mutex lock;
    std::condition_variable wake;
    bool done = false;
    std::atomic<int64_t> deadline{0};
    auto now = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    auto arm = [&] { deadline = now() + int64_t(callSeconds * 1000); };
    arm();
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> l(lock);
        while (!done) {
            wake.wait_for(l, std::chrono::milliseconds(50));
            if (!done && now() > deadline) {
                std::fprintf(stderr, "watchdog: a decoder call ran over %.0f s at %u workers: %s\n", callSeconds,
                             workers, what.c_str());
                std::fflush(stderr);
                std::abort();
            }
        }
    });
    Decoded out;
    {
        CopyingCore core(workers);
        VIDEO_DECODER_PARAMETERS params{};
        params.numThreads = workers;
        if (core.Initialize(params) != QV_STATUS_OK) {
            out.firstError = QV_ERROR_NOT_INITIALIZED;
        } else {
            size_t offset = 0;
            for (const size_t size : packets) {
                CMediaSample sample;
                sample.SetBufferPointer(stream.data() + offset, size);
                sample.IncreaseDataSize(size);
                CVideoSample destination;
                for (int call = 0; call < 40 && sample.GetDataSize() != 0; ++call) {
                    arm();
                    const eQvStatus r = core.DecodeFrame(&destination, &sample);
                    if (r < 0) {
                        if (out.firstError == QV_STATUS_OK)
                            out.firstError = r;
                        break;
                    }
                }
                offset += size;
            }
            CVideoSample destination;
            for (int call = 0; call < 64; ++call) {
                arm();
                if (core.DecodeFrame(&destination, nullptr) != QV_STATUS_OK)
                    break;
            }
        }
        arm();
        out.pictures = std::move(core.pictures);
    }
    {
        std::lock_guard<std::mutex> l(lock);
        done = true;
    }
    wake.notify_one();
    watchdog.join();
    return out;
}

namespace {

// A cut or flip inside one slice's data leaves every picture in place and those decoded before
// it whole; in the damaged picture (its field) the rows two or more above the slice's first row
// are as undamaged has them: the damage cannot lie before the slice's first macroblock, and
// concealment and the loop filter reach at most one row above the damaged one.
void ExpectRowsAboveTheDamage(const Mutant& m, const SampleList& seed, const std::vector<Picture>& undamaged,
                              const SeedLayout& g, const std::vector<Picture>& got) {
    const SliceLayout* slice = nullptr;
    for (const SliceLayout& l : g.slices)
        if (l.sample == m.sliceSample && l.unit == m.sliceUnit)
            slice = &l;
    const Unit& unit = seed[m.sliceSample][m.sliceUnit];
    if (!slice || RbspBitsBefore(unit.data(), unit.size(), m.firstByte) < slice->dataBit)
        return;  // the header touched: the slice may now belong elsewhere
    ASSERT_EQ(got.size(), undamaged.size()) << "damage inside one slice's data changed the number of pictures";
    // No picture decoded before it can depend on it: those stay whole (but for the damaged
    // field's own frame).
    const size_t picture = g.outputIndex[m.sliceSample];
    for (size_t s = 0; s < m.sliceSample; ++s) {
        if (g.outputIndex[s] != picture) {
            EXPECT_TRUE(got[g.outputIndex[s]] == undamaged[g.outputIndex[s]])
                << "picture " << g.outputIndex[s] << ", decoded before the damaged one, differs";
        }
    }
    const uint32_t row = slice->firstMb / g.widthInMbs;
    if (row < 2)
        return;
    const uint32_t lines = (row - 1) * (slice->mbaff ? 32 : 16);
    EXPECT_TRUE(SameTopLines(got[picture], undamaged[picture], g, lines, slice->parity))
        << "picture " << picture << ": the " << lines << (slice->parity >= 0 ? " field" : "")
        << " lines above the damaged slice's row " << row << " differ from the undamaged decode";
}

}  // namespace

void ExpectMutantDecodesSafely(const Mutant& m, const SampleList& seed, const std::vector<Picture>& undamaged,
                               const std::vector<uint32_t>& workerCounts, const SeedLayout* layout) {
    SCOPED_TRACE(m.description);
    std::vector<Picture> first;
    for (size_t i = 0; i < workerCounts.size(); ++i) {
        const Decoded d = DecodeWatched(m.samples, workerCounts[i], m.description, 20.0);
        // A rejected input answers one of the documented statuses.
        EXPECT_TRUE(d.firstError == QV_STATUS_OK || d.firstError == QV_ERROR_FAILED ||
                    d.firstError == QV_ERROR_ALLOCATION || d.firstError == QV_ERROR_UNSUPPORTED)
            << "status " << int(d.firstError) << " at " << workerCounts[i] << " workers";
        if (i == 0) {
            first = d.pictures;
            continue;
        }
        EXPECT_TRUE(d.pictures == first) << "pictures at " << workerCounts[i] << " workers differ from "
                                         << workerCounts[0] << " worker's (" << d.pictures.size() << " and "
                                         << first.size() << ")";
    }
    if (layout && m.inSlice && !layout->slices.empty())
        ExpectRowsAboveTheDamage(m, seed, undamaged, *layout, first);
    if (!m.local)
        return;
    // The next IDR sample after the damage, counted in the seed: it and every later sample are
    // the seed's own, so their pictures, the last ones out, are the undamaged ones.
    size_t idr = m.firstTouched + 1;
    while (idr < seed.size() && !HasIdr(seed[idr]))
        ++idr;
    if (idr >= seed.size())
        return;
    // Field samples pair into pictures: those of the samples from the IDR on.
    const size_t tail = layout && !layout->slices.empty() ? layout->pictures - layout->outputIndex[idr] : seed.size() - idr;
    ASSERT_GE(first.size(), tail) << "pictures after the IDR sample " << idr << " are missing";
    ASSERT_GE(undamaged.size(), tail);
    for (size_t k = 0; k < tail; ++k)
        EXPECT_TRUE(first[first.size() - tail + k] == undamaged[undamaged.size() - tail + k])
            << "picture " << k << " from the IDR sample " << idr << " on differs from the undamaged decode";
}

}  // namespace h264test
