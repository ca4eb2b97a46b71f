// The decoding thread of a movie layer: takes queued movies one at a time
// and pumps their sound and pictures into the layer's regions.
#include "KXTimeline.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "qv/Exception.h"
#include "qv/osutil.h"

namespace {

// Stereo 32-bit float: the only sound layout the engine's queues take.
constexpr std::uint32_t kSoundFrameBytes = 8;

}  // namespace

// Body of the decoding thread. It does not end when the queue runs empty, only when m_bWorking is
// cleared. The lock covers just the taking of a movie, so AddFile can queue more during a long
// decode; the movie taken belongs to this thread alone.
void KXTimeline::Work() {
    while (m_bWorking) {
        std::unique_ptr<MovieNode> node;
        {
            std::lock_guard<std::mutex> lock(m_mxFiles);
            if (!m_lFiles.empty()) {
                node = std::move(m_lFiles.front());
                m_lFiles.pop_front();
            }
        }
        if (!node) {
            // A new movie may wait about this long to be noticed, and so may a thread that is
            // joining this one.
            qv::Sleep(50);
            continue;
        }
        // The result is not needed: a failure has been logged, and the next movie gets its turn.
        DecodeMovie(node.get());
        // A movie that gave nothing to show must not count as playing: the
        // mixer's wait for the movie then takes its error path. Decided
        // before the reader goes, so whoever sees the reader gone also sees
        // the state that the movie left.
        if (m_bWorking && m_nNextTotalFrame == 0) {
            // The picture count runs across movies, so this applies only while none has been
            // handed over since the last Reset. When the thread is being stopped, the state is
            // left to whoever stops it.
            std::lock_guard<std::mutex> lock(m_mxFiles);
            if (m_eState == tfs_Preparing || m_eState == tfs_Prepared) {
                DbgText("KXTimeline[%s]::DecodeMovie(%s) - no picture delivered, timeline stopped.\n",
                        m_szName.c_str(), node->m_szName.c_str());
                m_eState = tfs_Stopped;
            }
        }
        node.reset();
    }
}

// Catches everything, because an exception that left the thread's function would end the process.
// `name` points into the node, which Work keeps until this call has returned.
bool KXTimeline::DecodeMovie(MovieNode* node) {
    volatile int step = 0;
    const char* name = node->m_szName.c_str();
    try {
        HRESULT hr = DecodeMovieLocal(node->m_pIReader.get(), name, step);
        if (hr == S_OK) return true;
        DbgText("KXTimeline[%s]::DecodeMovie(%s) ERROR on step=%d, hres=0x%X/%d !!!!!\n", m_szName.c_str(), name, step,
                hr, hr);
    } catch (const qv::Exception& e) {
        DbgText("KXTimeline[%s]::DecodeMovie(%s) - qv::exception on step %d : %s\n", m_szName.c_str(), name, step,
                e.what());
    } catch (const std::exception& e) {
        DbgText("KXTimeline[%s]::DecodeMovie(%s) - C++ exception on step %d : %s\n", m_szName.c_str(), name, step,
                e.what());
    } catch (...) {
        DbgText("KXTimeline[%s]::DecodeMovie(%s) - common exception on step %d\n", m_szName.c_str(), name, step);
    }
    return false;
}

// Prepares the reader, then turns the sound and picture pumps in one loop until all have finished
// or m_bWorking is cleared; both ways out give S_OK. A qv::Exception becomes E_FAIL, and
// DecodeMovie then logs it with the step reached.
HRESULT KXTimeline::DecodeMovieLocal(QVFilmX::IQVMovieReader* reader, const char* name, volatile int& step) {
    if (reader == nullptr) return E_POINTER;
    try {
        step = 1;
        // Shots are numbered on across movies: after a movie of 250 pictures the next one starts
        // at 250.
        const std::int64_t baseFrame = m_nNextTotalFrame;
        QVFilmX::QVMovieInfo info{};
        HRESULT hr = ReaderCall([&](const qv::IError& e) { return reader->GetMovieInfo(&info, e); });
        if (FAILED(hr)) return hr;
        int taken = 0;
        hr = PrepareMovie(reader, name, info, taken, step);
        if (FAILED(hr)) return hr;

        SoundPump sound[kMaxLanguages];
        for (int i = 0; i < m_nLngCount; ++i) {
            m_pIRegionALng->ResetLanguage(m_nLngIndex[i], 0);
            // Slots without a chosen stream are complete from the start: with 8 languages and 2
            // streams taken, only 0 and 1 are pumped.
            sound[i].complete = i >= taken;
        }
        const std::int64_t frameCount = info.durationShots;
        // Sound may last as long as the pictures: 250 frames at 25 fps are 480000 samples, or
        // 3840000 bytes. The limit is checked before each block, so the last one may run past it.
        const std::uint64_t soundLimit =
            kSoundFrameBytes * static_cast<std::uint64_t>(std::max<std::int64_t>(0, Frame2Sample(frameCount, m_fps)));
        PicturePump picture;
        // A movie without frames has a sound limit of 0 too, so it finishes in the first turn, and
        // Work then sees that no picture came.
        picture.ended = frameCount <= 0;

        while (m_bWorking) {
            bool idle = true;
            // A turn moves at most one block per stream and one picture, so a full queue on one
            // side does not keep the other from being fed.
            for (int i = 0; i < taken; ++i) {
                if (PumpSound(reader, i, sound[i], soundLimit, step)) idle = false;
            }
            if (PumpPicture(reader, picture, frameCount, baseFrame, step)) idle = false;

            // With no streams taken the sound test is true by itself, so a silent movie ends with
            // its pictures.
            if (picture.ended && std::all_of(sound, sound + taken, [](const SoundPump& s) { return s.complete; })) {
                step = 99;
                DbgText("KXTimeline::PlayFile - FINISH at frame=%lld(%lld)  .\n", static_cast<long long>(picture.handed),
                        static_cast<long long>(picture.endedAt));
                return S_OK;
            }
            // Sleeps only when no pump moved anything, that is when queues are full or the reader
            // has nothing ready.
            if (idle) qv::Sleep(10);
        }
        return S_OK;
    } catch (const qv::Exception& e) {
        DbgText("KXTimeline::PrepareMovie(%s) ERROR on step %d : %s\n", name, step, e.what());
        return E_FAIL;
    }
}

HRESULT KXTimeline::PrepareMovie(QVFilmX::IQVMovieReader* reader, const char* name, const QVFilmX::QVMovieInfo& info,
                                 int& taken, volatile int& step) {
    QVFilmX::PrepareInfo prepare{};
    prepare._sampleRate = 48000;
    prepare._sampleType = QVFilmX::aff_pcm_f32;
    taken = 0;
    const int streams = std::clamp(info.audioPresent, 0, 32);
    for (int i = 0; i < streams; ++i) {
        step = 11 + i;
        QVFilmX::QVAudioStreamInfo stream{};
        HRESULT hr = ReaderCall([&](const qv::IError& e) { return reader->GetAudioStreamInfo(i, &stream, e); });
        if (FAILED(hr)) return hr;
        // Each language takes one stream: with 8 languages and 10 streams, 0 to 7 are used.
        if (i >= m_nLngCount) {
            DbgText("KXTimeline::PrepareMovie(%s) - SKIP audio channels: use %d streams with %d channels only.\n",
                    name, taken, 2 * i);
            break;
        }
        if (stream.format.channels != 2) {
            DbgText("KXTimeline::PrepareMovie(%s) ERROR - audio stream[%d].channel_cnt=%d != 2 !!!\n", name, i,
                    stream.format.channels);
            // The choice ends at the first stream that is not stereo rather than skipping it:
            // stereo, mono, stereo gives one stream. So entry `i` is always stream `i`, and
            // PumpSound relies on this when it uses one index for the stream and its language.
            break;
        }
        prepare._audioStreamsInfo[taken] = {2, stream.format.layout, i};
        ++taken;
    }
    prepare._useAudioStreamsCount = taken;
    prepare._targetPictureStructure = info.videoFormat.pict_struct;
    // Every entry is the same, which leaves the reader no other format to pick from the list. The
    // result is still checked below, because PumpPicture hands the bytes on as UYVY without
    // converting them.
    for (auto& f : prepare._requestedFormatsOrder) f = QVFilmX::FORMAT_UYVY;
    prepare._useNativeVideoFormat = false;
    prepare._useQVIni = false;
    prepare._pSwapFields = false;

    step = 21;
    HRESULT hr = ReaderCall([&](const qv::IError& e) { return reader->Prepare(&prepare, e); });
    if (FAILED(hr)) return hr;
    if (prepare._resultFormat != QVFilmX::FORMAT_UYVY) {
        step = 22;
        DbgText("KXTimeline::PrepareMovie(%s) - ERROR #1 on Prepare - video_format=%d != %d\n", name,
                prepare._resultFormat, QVFilmX::FORMAT_UYVY);
        return E_INVALID_DATATYPE;
    }
    // Cleared before the call, so a value here comes from Prepare. Nothing in the decoding loop
    // swaps fields, so such a movie is refused.
    if (prepare._pSwapFields) {
        step = 23;
        DbgText("KXTimeline::PrepareMovie(%s) - ERROR #2 on Prepare, need swap fields !!!.\n", name);
        return E_INVALID_DATATYPE;
    }
    return S_OK;
}

// Keeps at most one block in `s` between turns. A block that finds no room is held and offered
// again, so no sound is lost and the thread never blocks on a full queue.
bool KXTimeline::PumpSound(QVFilmX::IQVMovieReader* reader, int i, SoundPump& s, std::uint64_t limit,
                           volatile int& step) {
    if (s.complete) return false;
    if (s.delivered >= limit) {
        s.complete = true;
        return false;
    }
    bool moved = false;
    const std::int32_t lng = m_nLngIndex[i];
    // The reader is asked only when nothing is held, or the waiting block would be overwritten.
    // The status in the frame decides what follows; with Pending nothing is held and the next turn
    // asks again.
    if (!s.holding) {
        step = 101 + i;
        s.frame = {};
        ReaderCall([&](const qv::IError& e) { return reader->ReadAudioFrame(i, &s.frame, e); });
        if (s.frame.status == QVFilmX::Ok) {
            // One block must fit a queue and its byte count.
            if (s.frame.nb_samples < 0 || s.frame.nb_samples > (1 << 24) ||
                (s.frame.nb_samples > 0 && s.frame.data[0] == nullptr)) {
                DbgText("KXTimeline::PlayFile - bad audio block of %d samples for audio steam [%d]. !!!\n",
                        s.frame.nb_samples, i);
                s.complete = true;
                return false;
            }
            s.holding = true;
            moved = true;
        } else if (s.frame.status != QVFilmX::Pending) {
            DbgText("KXTimeline::PlayFile - No more data for stereo audio steam [%d], state=%d, pos=%lld. "
                    "!!!\n",
                    i, s.frame.status, static_cast<long long>(s.delivered));
            s.complete = true;
            return false;
        }
    }
    if (s.holding) {
        step = 121 + i;
        // 1024 samples make 8192 bytes. The largest block let through above, 1 << 24 samples,
        // makes 134217728, which still fits 32 bits.
        const std::uint32_t bytes = static_cast<std::uint32_t>(s.frame.nb_samples) * kSoundFrameBytes;
        std::uint32_t freeBytes = 0;
        // A block goes in whole or not at all; until there is room for all of it, it stays held.
        if (m_pIRegionALng->GetFreeSpace(lng, &freeBytes) == S_OK && freeBytes >= bytes) {
            step = 141 + i;
            std::uint32_t queued = 0;
            HRESULT hr = m_pIRegionALng->AddSound(lng, bytes, s.frame.data[0], &queued, 0);
            if (hr == S_OK) {
                s.delivered += bytes;
                s.holding = false;
                moved = true;
            } else if (hr != S_FALSE) {
                // S_FALSE keeps the block for another try. Any other result ends this stream
                // alone, while the pictures and other streams go on.
                DbgText("KXTimeline::PlayFile - ERROR on m_pIRegionALng->AddSound(%u bytes) for audio "
                        "steam [%d], hr=0x%X/%d. !!!\n",
                        bytes, i, hr, hr);
                s.complete = true;
            }
        }
    }
    return moved;
}

bool KXTimeline::PumpPicture(QVFilmX::IQVMovieReader* reader, PicturePump& p, std::int64_t frameCount,
                             std::int64_t baseFrame, volatile int& step) {
    // Stops at the announced frame count even if the reader has more. In that case endedAt stays
    // -1, so the closing log line tells a full run from one that broke off early.
    if (p.ended || p.handed >= frameCount) {
        p.ended = true;
        return false;
    }
    bool moved = false;
    if (!p.holding) {
        step = 51;
        p.picture = {};
        ReaderCall([&](const qv::IError& e) { return reader->ReadVideoFrame(&p.picture, e); });
        if (p.picture.status == QVFilmX::Ok) {
            p.holding = true;
            moved = true;
        } else if (p.picture.status != QVFilmX::Pending) {
            DbgText("KXTimeline::PlayFile - No more data for video, state=%d, frame=%lld. !!!\n", p.picture.status,
                    static_cast<long long>(p.handed));
            p.ended = true;
            p.endedAt = p.handed;
        }
    }
    if (!p.holding) return moved;

    const QVFilmX::QVFrame& picture = p.picture;
    const std::int32_t stride = picture.linesizes[0];
    const std::int32_t width = picture.format.size.cx;
    const std::int32_t height = picture.format.size.cy;
    // Negative sizes are raised to 0 first, since the cast would turn them into huge numbers. A
    // picture of 1080 lines with a stride of 3840 makes 4147200 bytes.
    const std::uint64_t bytes =
        static_cast<std::uint64_t>(std::max(stride, 0)) * static_cast<std::uint64_t>(std::max(height, 0));
    // UYVY takes two bytes per pixel, so a width of 1920 needs a stride of at least 3840; a
    // negative stride fails this test as well. AddShot takes a 32-bit byte count, hence the last
    // condition.
    if (picture.data[0] == nullptr || width <= 0 || height <= 0 ||
        static_cast<std::int64_t>(stride) < std::int64_t{width} * 2 || bytes > std::numeric_limits<std::uint32_t>::max()) {
        DbgText("KXTimeline::PlayFile - bad picture %dx%d, stride %d at frame=%lld. !!!\n", width, height, stride,
                static_cast<long long>(p.handed));
        p.holding = false;
        p.ended = true;
        p.endedAt = p.handed;
        return moved;
    }
    step = 51;
    std::int32_t canTake = 0;
    // No room yet: the picture stays held for the next turn. If it was read in this turn, `moved`
    // is true and the loop goes round once more without sleeping.
    if (m_pIRegionV->CanTakeShot(qvth::TitleShotDataType_UYVY, &canTake) != S_OK || !canTake) return moved;
    step = 52;
    const qvth::CTitleShotInfoEx shot{0, qvth::TitleShotDataType_UYVY, static_cast<std::int32_t>(baseFrame + p.handed),
                                      width, height, 255, 0};
    HRESULT hr = m_pIRegionV->AddShot(qvth::TitleShotDataType_UYVY, picture.data[0], static_cast<std::uint32_t>(bytes),
                                      stride, &shot, 0);
    if (hr == S_OK) {
        // Both counts rise together and only once the region has accepted the picture, so
        // baseFrame + handed stays equal to the running total. State compares that total with the
        // queue length.
        ++m_nNextTotalFrame;
        ++p.handed;
        p.holding = false;
        moved = true;
    } else if (hr != S_FALSE) {
        DbgText("KXTimeline::PlayFile - ERROR on m_pIRegionV->AddShot(%lld), hr=0x%X/%d. !!!\n",
                static_cast<long long>(p.handed), hr, hr);
        // A refused picture ends the pictures of this movie, while its sound runs on to its own
        // end.
        p.holding = false;
        p.ended = true;
        p.endedAt = p.handed;
    }
    return moved;
}
