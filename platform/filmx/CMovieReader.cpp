// Reading made-up movies, with every failure a real reader can report.
#include "CMovieReader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "Stamp.h"

namespace filmxsim {

// Simulates a movie reader whose files are small JSON descriptors, making up black pictures and
// ramp-shaped sound in place of decoded media. Calls go in the order Init, Open, Prepare, then the
// two read methods, while the two info calls need just an open movie. Open fills m_movie, Prepare
// builds the stream list and the picture buffer from it, and the reads advance their own positions
// through that state. The methods of the reader interface hold m_guard throughout, and failures go
// both to the caller's error object and into the returned status.
const qv::CLINFO CLINFO_MovieReader = {qv::CLSID{}, "QVFilmX", "MovieReader"};

namespace {
// 1048576 bytes; a file of exactly this size is still accepted.
constexpr long long kMaxDescriptorBytes = 1 << 20;
} // namespace

// A macro rather than a function, so that the file, function and line are those of the place that
// uses it.
#define REPORT(error, code, text) (error).set((code), (text), __FILE__, __func__, __LINE__)

// Must run before Open, which writes to m_journal without testing it for null.
void CMovieReader::Init(std::shared_ptr<qvsim::Journal> journal)
{
    m_journal = std::move(journal);
    m_journal->Write({{"ev", "reader_created"}, {"live", qvsim::LiveObjects::Instance().Live(kMovieReaderClass)}});
}

// The journal is null if Init never ran, and then there is nothing to write to. This reader still
// counts as live here, so one is taken off: with two readers alive the line says 1.
void CMovieReader::FinalRelease()
{
    if (!m_journal)
        return;
    m_journal->Write({{"ev", "reader_released"},
                      {"name", m_name},
                      {"frames_read", m_nextFrame},
                      {"live", qvsim::LiveObjects::Instance().Live(kMovieReaderClass) - 1}});
}

HRESULT CMovieReader::NonDelegatingQueryInterface(const qv::IID& iid, void** out)
{
    return QueryInterfaceMap<QVFilmX::IQVMovieReader>(iid, out);
}

HRESULT CMovieReader::Open(const char* name, std::size_t length, const QVFilmX::QVReaderInitParams* params,
                           const qv::IError& error)
{
    std::lock_guard<std::mutex> lock(m_guard);
    if (name == nullptr || params == nullptr) {
        REPORT(error, EINVAL, "Open: null file name or parameters");
        return E_POINTER;
    }
    // One reader serves one movie. m_movie is set only when Open succeeds, so a failed Open can be
    // tried again on the same reader.
    if (m_movie) {
        REPORT(error, EALREADY, "Open: the reader has a movie open already");
        return E_NOT_VALID_STATE;
    }
    std::string path(name, length);
    // Set before the checks below, so the release line in the journal also names a file that
    // failed to open.
    m_name = path;
    // Writes the failure to the journal and to the caller's error object, then hands back the
    // status, so each check below can return in one statement.
    auto fail = [&](int code, const std::string& text, HRESULT hr) {
        m_journal->Write({{"ev", "open"}, {"name", path}, {"ok", false}, {"error", text}});
        REPORT(error, code, text.c_str());
        return hr;
    };
    // The name comes with a length and may hold a NUL; c_str() would end there and stat would look
    // at a different, shorter path.
    if (path.empty() || path.find('\0') != std::string::npos)
        return fail(EINVAL, "Open: bad file name", E_INVALIDARG);
    // The target rate is only checked and journalled. Pictures and sound follow the descriptor's
    // fps.
    if (params->targetFrameRate.num <= 0 || params->targetFrameRate.den <= 0)
        return fail(EINVAL, "Open: the target frame rate must be positive", E_INVALIDARG);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return fail(errno, "Open: " + path + ": " + std::strerror(errno), E_FAIL);
    if (!S_ISREG(st.st_mode))
        return fail(EINVAL, "Open: " + path + ": not a regular file", E_FAIL);
    // Tested before reading, so that a large file is never loaded into memory.
    if (st.st_size > kMaxDescriptorBytes)
        return fail(EFBIG, "Open: " + path + ": not a movie descriptor", E_FAIL);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // False here when the file could not be opened. An empty file gets past this test, as only the
    // output stream is marked failed, and is then refused by the JSON parser.
    if (!in)
        return fail(EIO, "Open: " + path + ": cannot read", E_FAIL);
    MovieDescriptor movie;
    // Catches both JSON syntax errors and the descriptor checks, whose text is passed on to the
    // caller.
    try {
        movie = ParseMovieDescriptor(nlohmann::json::parse(text.str()));
    } catch (const std::exception& e) {
        return fail(EINVAL, "Open: " + path + ": " + e.what(), E_FAIL);
    }
    if (movie.failOpen)
        return fail(EIO, "Open: " + path + ": the demuxer refused the file", E_FAIL);
    m_movie = movie;
    m_journal->Write({{"ev", "open"},
                      {"name", path},
                      {"ok", true},
                      {"frames", movie.frames},
                      {"fps_num", params->targetFrameRate.num},
                      {"fps_den", params->targetFrameRate.den},
                      {"demuxer", params->demuxerType}});
    return S_OK;
}

HRESULT CMovieReader::GetMovieInfo(QVFilmX::QVMovieInfo* info, const qv::IError& error)
{
    std::lock_guard<std::mutex> lock(m_guard);
    if (info == nullptr) {
        REPORT(error, EINVAL, "GetMovieInfo: null record");
        return E_POINTER;
    }
    if (!m_movie) {
        REPORT(error, EBADF, "GetMovieInfo: no movie open");
        return E_NOT_VALID_STATE;
    }
    const MovieDescriptor& m = *m_movie;
    *info = {};
    info->videoPresent = m.noVideo ? 0 : 1;
    info->audioPresent = static_cast<std::int32_t>(m.audio.size());
    info->videoFormat.format = QVFilmX::FORMAT_UYVY;
    info->videoFormat.size = {m.width, m.height};
    // The rate becomes a fraction over 1000, rounded to nearest: 29.97 gives 29970/1000.
    info->videoFormat.frameRate = {static_cast<std::int32_t>(m.fps * 1000.0 + 0.5), 1000};
    info->videoFormat.aspect = {16, 9};
    info->videoFormat.pict_struct = m.pictStruct;
    info->isGrowing = m.growing;
    // Without pictures the duration is 0, although sound still runs for m.frames blocks.
    info->durationShots = m.noVideo ? 0 : m.frames;
    return S_OK;
}

HRESULT CMovieReader::GetAudioStreamInfo(std::int32_t stream, QVFilmX::QVAudioStreamInfo* info, const qv::IError& error)
{
    std::lock_guard<std::mutex> lock(m_guard);
    if (info == nullptr) {
        REPORT(error, EINVAL, "GetAudioStreamInfo: null record");
        return E_POINTER;
    }
    if (!m_movie) {
        REPORT(error, EBADF, "GetAudioStreamInfo: no movie open");
        return E_NOT_VALID_STATE;
    }
    if (stream < 0 || static_cast<std::size_t>(stream) >= m_movie->audio.size()) {
        REPORT(error, EINVAL, "GetAudioStreamInfo: no such audio stream");
        return E_INVALIDARG;
    }
    int channels = m_movie->audio[static_cast<std::size_t>(stream)];
    // The layout has one bit set per channel from the lowest up: 2 channels give 3, 8 give 255.
    info->format = {channels, 48000, (std::uint64_t{1} << channels) - 1, QVFilmX::aff_pcm_f32};
    return S_OK;
}

// Needs an open movie. The checks come before any change, so a refused request leaves an earlier
// preparation as it was.
HRESULT CMovieReader::Prepare(QVFilmX::PrepareInfo* info, const qv::IError& error)
{
    std::lock_guard<std::mutex> lock(m_guard);
    if (info == nullptr) {
        REPORT(error, EINVAL, "Prepare: null record");
        return E_POINTER;
    }
    if (!m_movie) {
        REPORT(error, EBADF, "Prepare: no movie open");
        return E_NOT_VALID_STATE;
    }
    const MovieDescriptor& m = *m_movie;
    if (info->_sampleRate != 48000 || info->_sampleType != QVFilmX::aff_pcm_f32) {
        REPORT(error, ENOTSUP, "Prepare: only 48000 Hz 32-bit float sound can be delivered");
        return E_INVALID_DATATYPE;
    }
    // 32 is the size of _audioStreamsInfo, so the loop below stays inside the array.
    if (info->_useAudioStreamsCount < 0 || info->_useAudioStreamsCount > 32) {
        REPORT(error, EINVAL, "Prepare: bad audio stream count");
        return E_INVALIDARG;
    }
    std::vector<Stream> streams;
    for (int i = 0; i < info->_useAudioStreamsCount; ++i) {
        const QVFilmX::PrepareInfoAudio& a = info->_audioStreamsInfo[i];
        // The index is tested first because the channel comparison uses it to look into m.audio.
        if (a._useAudioStreamIdx < 0 || static_cast<std::size_t>(a._useAudioStreamIdx) >= m.audio.size() ||
            a._channels != m.audio[static_cast<std::size_t>(a._useAudioStreamIdx)]) {
            REPORT(error, EINVAL, "Prepare: an audio stream that the movie does not have");
            return E_INVALIDARG;
        }
        Stream s;
        s.channels = a._channels;
        // Reads address streams by their position in this list, not by the movie's index: if only
        // movie stream 2 is requested, it is read as stream 0.
        streams.push_back(std::move(s));
    }
    bool interlaced = [](QVFilmX::QVPictureStructure p) {
        return p != QVFilmX::PictureStructure_Progressive;
    }(m.pictStruct);
    bool wantInterlaced = info->_targetPictureStructure != QVFilmX::PictureStructure_Progressive;
    // Swapping is needed when both sides are interlaced with opposite field orders, such as a
    // top-first movie for a bottom-first target. A progressive side needs none, unless the
    // descriptor's switch forces the answer.
    info->_pSwapFields =
        m.swapFields || (interlaced && wantInterlaced && info->_targetPictureStructure != m.pictStruct);
    // Taken from the descriptor, whatever _requestedFormatsOrder holds.
    info->_resultFormat = m.format;
    m_streams = std::move(streams);
    // UYVY takes two bytes per pixel, so a width of 1920 gives lines of 3840 bytes.
    const std::size_t stride = static_cast<std::size_t>(m.width) * 2;
    m_picture.assign(stride * static_cast<std::size_t>(m.height), 0);
    // Video black: even bytes are chroma at its neutral 0x80, odd bytes are luma at 0x10.
    for (std::size_t i = 0; i < m_picture.size(); i += 2) {
        m_picture[i] = 0x80;
        m_picture[i + 1] = 0x10;
    }
    m_prepared = true;
    m_journal->Write({{"ev", "prepare"},
                      {"name", m_name},
                      {"streams", m_streams.size()},
                      {"format", info->_resultFormat},
                      {"swap_fields", info->_pSwapFields}});
    return S_OK;
}

// Call with m_guard held and a movie open. The count is shared by pictures and all audio streams:
// with pendingEvery 3, calls 3 and 6 answer Pending whichever stream asks. Positions do not move,
// so the repeated read gets the block that was held back.
bool CMovieReader::Pending()
{
    ++m_calls;
    return m_movie->pendingEvery > 0 && m_calls % m_movie->pendingEvery == 0;
}

HRESULT CMovieReader::ReadAudioFrame(std::int32_t stream, QVFilmX::QVAudioFrame* frame, const qv::IError& error)
{
    std::lock_guard<std::mutex> lock(m_guard);
    if (frame == nullptr) {
        REPORT(error, EINVAL, "ReadAudioFrame: null record");
        return E_POINTER;
    }
    *frame = {};
    // Set up front so that error returns leave a record with null data and Not_Valid.
    frame->status = QVFilmX::Not_Valid;
    if (!m_prepared) {
        REPORT(error, EBADF, "ReadAudioFrame: the reader is not prepared");
        return E_NOT_VALID_STATE;
    }
    if (stream < 0 || static_cast<std::size_t>(stream) >= m_streams.size()) {
        REPORT(error, EINVAL, "ReadAudioFrame: no such prepared stream");
        return E_INVALIDARG;
    }
    Stream& s = m_streams[static_cast<std::size_t>(stream)];
    // m_prepared implies an open movie, since Prepare demands one and nothing closes it again.
    const MovieDescriptor& m = *m_movie;
    // Comes before Pending(), so a finished stream answers End_Of_Stream steadily and adds nothing
    // to the call count.
    if (s.block >= m.frames) {
        frame->status = QVFilmX::End_Of_Stream;
        return S_OK;
    }
    if (Pending()) {
        frame->status = QVFilmX::Pending;
        return S_OK;
    }
    // The block number does not advance, so later reads fail at the same block.
    if (s.block == m.audioErrorAt) {
        REPORT(error, EIO, "ReadAudioFrame: the audio stream cannot be decoded here");
        return E_FAIL;
    }
    long long first = FrameToSample(s.block, m.fps);
    // The length is the difference of two rounded positions, so blocks join without gaps even when
    // their sizes vary: at 29.97 fps the first holds 1602 samples and the second 1601.
    long long samples = FrameToSample(s.block + 1, m.fps) - first;
    s.buffer.resize(static_cast<std::size_t>(samples * s.channels));
    for (long long k = 0; k < samples; ++k) {
        // The ramp follows the position in the movie, not in the block, and restarts each second:
        // sample 24000 is 0.5 on channel 0 and -0.5 on channel 1.
        float v = static_cast<float>((first + k) % 48000) / 48000.0f;
        for (int c = 0; c < s.channels; ++c)
            s.buffer[static_cast<std::size_t>(k * s.channels + c)] = c % 2 ? -v : v;
    }
    ++s.block;
    // Points into the stream's own buffer, which its next read resizes and overwrites.
    frame->data[0] = reinterpret_cast<std::uint8_t*>(s.buffer.data());
    frame->nb_samples = static_cast<std::int32_t>(samples);
    frame->status = QVFilmX::Ok;
    return S_OK;
}

HRESULT CMovieReader::ReadVideoFrame(QVFilmX::QVFrame* frame, const qv::IError& error)
{
    std::lock_guard<std::mutex> lock(m_guard);
    if (frame == nullptr) {
        REPORT(error, EINVAL, "ReadVideoFrame: null record");
        return E_POINTER;
    }
    *frame = {};
    frame->status = QVFilmX::Not_Valid;
    if (!m_prepared) {
        REPORT(error, EBADF, "ReadVideoFrame: the reader is not prepared");
        return E_NOT_VALID_STATE;
    }
    const MovieDescriptor& m = *m_movie;
    if (m.noVideo || m_nextFrame >= m.frames) {
        frame->status = QVFilmX::End_Of_Stream;
        return S_OK;
    }
    if (Pending()) {
        frame->status = QVFilmX::Pending;
        return S_OK;
    }
    if (m_nextFrame == m.videoErrorAt) {
        REPORT(error, EIO, "ReadVideoFrame: the picture cannot be decoded");
        return E_FAIL;
    }
    // All pictures share one buffer and just the stamp changes, so the previous picture's pointer
    // now shows the new index.
    qvsim::WriteStamp(m_picture.data(), static_cast<std::uint32_t>(m_nextFrame));
    frame->data[0] = m_picture.data();
    frame->linesizes[0] = m.width * 2;
    frame->format.format = QVFilmX::FORMAT_UYVY;
    frame->format.size = {m.width, m.height};
    frame->format.frameRate = {static_cast<std::int32_t>(m.fps * 1000.0 + 0.5), 1000};
    frame->format.aspect = {16, 9};
    frame->format.pict_struct = m.pictStruct;
    // Frame numbers start at 0, and only a delivered picture moves the position on.
    frame->frameNumber = m_nextFrame++;
    frame->status = QVFilmX::Ok;
    return S_OK;
}

} // namespace filmxsim
