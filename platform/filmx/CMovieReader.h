// The simulated movie reader: pictures and sound made up from a descriptor.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Journal.h"
#include "LiveObjects.h"
#include "MovieDescriptor.h"
#include "QVFilmX/QVFilmX.h"
#include "qv/CLINFO.h"
#include "qv/QVComObject.h"

namespace filmxsim {

extern const qv::CLINFO CLINFO_MovieReader;
inline constexpr char kMovieReaderClass[] = "MovieReader";

// Pictures are black UYVY with the frame index stamped into the first line;
// sound is stereo (or the stream's channels) 32-bit float, a block per
// frame, sample k of the movie holding (k % 48000) / 48000 on every channel,
// negated on odd channels.
class CMovieReader : public qv::QVComObjectRoot<CMovieReader, &CLINFO_MovieReader>,
                     public QVFilmX::IQVMovieReader,
                     private qvsim::Counted<kMovieReaderClass> {
public:
    void Init(std::shared_ptr<qvsim::Journal> journal);
    void FinalRelease();

    HRESULT NonDelegatingQueryInterface(const qv::IID& iid, void** out) override;

    HRESULT Open(const char* name, std::size_t length, const QVFilmX::QVReaderInitParams* params,
                 const qv::IError& error) override;
    HRESULT GetMovieInfo(QVFilmX::QVMovieInfo* info, const qv::IError& error) override;
    HRESULT GetAudioStreamInfo(std::int32_t stream, QVFilmX::QVAudioStreamInfo* info, const qv::IError& error) override;
    HRESULT Prepare(QVFilmX::PrepareInfo* info, const qv::IError& error) override;
    HRESULT ReadAudioFrame(std::int32_t stream, QVFilmX::QVAudioFrame* frame, const qv::IError& error) override;
    HRESULT ReadVideoFrame(QVFilmX::QVFrame* frame, const qv::IError& error) override;

private:
    struct Stream {
        int channels = 2;
        long long block = 0; // next block, one per frame
        std::vector<float> buffer;
    };
    bool Pending();

    std::mutex m_guard;
    std::shared_ptr<qvsim::Journal> m_journal;
    std::string m_name;
    std::optional<MovieDescriptor> m_movie;
    bool m_prepared = false;
    long long m_calls = 0;
    long long m_nextFrame = 0;
    std::vector<std::uint8_t> m_picture;
    std::vector<Stream> m_streams;
};

} // namespace filmxsim
