// One queued movie: the reader that has it open and its frame count.
#include "MovieNode.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "qv/Creator.h"
#include "qv/Exception.h"
#include "qv/osutil.h"

namespace {

// The movie reader library, loaded once per process from the program's own
// neighbourhood. It is a plain library, never linked: the creator is found
// by name, so no function of ours stands for it.
using FilmXCreator = qv::Creator<qv::IQVUnknown, &QVFilmX::dllName, &QVFilmX::CreateMCReaderName,
                                 QVFilmX::CreateMCReaderFunc{nullptr}, false>;

constexpr HRESULT kBadMovieFile = qv::status_detail::Code(0x8007000Du);
constexpr HRESULT kMovieNotPlayable = qv::status_detail::Code(0x800710D2u);

}  // namespace

std::int64_t RoundFrames(double value) {
    double v = value + 0.499;
    if (!(v > 0)) return 0;
    if (v >= 9.0e15) return static_cast<std::int64_t>(9.0e15);
    return static_cast<std::int64_t>(v);
}

MovieNode::~MovieNode() { m_pIReader.Release(); }

HRESULT MovieNode::Init(const char* fname, double fMarkIn, double fDuration, double fps, volatile int& step) {
    step = 1;
    qv::QVSmartPtr<QVFilmX::IQVMovieReader> reader = FilmXCreator::CreateInstance<QVFilmX::IQVMovieReader>({});
    if (!reader) return E_NOINTERFACE;

    step = 2;
    QVFilmX::QVReaderInitParams params{};
    params.targetFrameRate = {static_cast<std::int32_t>(std::min<std::int64_t>(RoundFrames(fps * 1000.0),
                                                                               std::numeric_limits<std::int32_t>::max())),
                              1000};
    params.defaultDurationForImage = 10000000;
    params.markIn = RoundFrames(fMarkIn * fps);
    params.markOut = fDuration < 0.001 ? 0 : RoundFrames((fMarkIn + fDuration) * fps);
    params.groupAudio = 2;
    params.demuxerType = QVFilmX::FFMpeg;
    params.createIndexForGrowingFile = false;
    params.useExternalIO = QVFilmX::ExtIO_None;

    step = 3;
    QVFilmX::QVMovieInfo info{};
    try {
        HRESULT hr = ReaderCall([&](const qv::IError& e) { return reader->Open(fname, std::strlen(fname), &params, e); });
        if (FAILED(hr)) {
            DbgText("Movie::Init ERROR on step %d with file '%s' : Open answered 0x%X/%d\n", step, fname, hr, hr);
            return kBadMovieFile;
        }
        hr = ReaderCall([&](const qv::IError& e) { return reader->GetMovieInfo(&info, e); });
        if (FAILED(hr)) {
            DbgText("Movie::Init ERROR on step %d with file '%s' : GetMovieInfo answered 0x%X/%d\n", step, fname, hr,
                    hr);
            return kBadMovieFile;
        }
    } catch (const qv::Exception& e) {
        DbgText("Movie::Init ERROR on step %d with file '%s' : %s\n", step, fname, e.what());
        return kBadMovieFile;
    }

    if (info.videoPresent == 0 || info.isGrowing || info.durationShots <= 0 ||
        info.durationShots > std::numeric_limits<std::int32_t>::max())
        return kMovieNotPlayable;

    step = 9;
    m_nFrameCnt = static_cast<std::int32_t>(info.durationShots);
    m_pIReader.Attach(reader.Detach());
    m_szName = fname;
    return S_OK;
}
