// Movie reader library: reads movie files frame by frame.
//
// The library is a plain shared object, "lib" + dllName + ".so", that
// exports CreateMCReader. Each reader call reports a failure through the
// error object it is given (its set(...)); a call that succeeds leaves the
// error object untouched. The calls also answer the status they reported.
#pragma once

#include <cstddef>
#include <cstdint>

#include "qv/IError.h"
#include "qv/IQVUnknown.h"
#include "qv/guid.h"
#include "qv/status.h"

namespace QVFilmX {

using namespace qv::guid_parse::literals;

inline constexpr char dllName[] = "QVFilmX";
inline constexpr char CreateMCReaderName[] = "CreateMCReader";

// The export: a new reader with one reference, or null.
typedef qv::IQVUnknown* (*CreateMCReaderFunc)();

struct QVRational {
    std::int32_t num;
    std::int32_t den;
};

struct QVSize {
    std::int32_t cx;
    std::int32_t cy;
};

enum QVDemuxerType : std::int32_t {
    MainConcept = 0,
    BbcBmx = 1,
    BbcBmxCheck = 2,
    FFMpeg = 3,
    Auto = 100,
};

enum ExtIOFlags : std::int32_t {
    ExtIO_None = 0,
    ExtIO_Read = 1,
};

enum QVPixelFormat : std::int32_t {
    FORMAT_UYVY = 0,
    FORMAT_YUY2 = 1,
    FORMAT_BGRA = 2,
    FORMAT_V210 = 3,
    FORMAT_NONE = -1,
};

enum QVPictureStructure : std::int32_t {
    PictureStructure_Progressive = 0,
    PictureStructure_TopFieldFirst = 1,
    PictureStructure_BottomFieldFirst = 2,
};

enum QVAudioFormatFlags : std::int32_t {
    aff_none = 0,
    aff_pcm_u8 = 1,
    aff_pcm_s16 = 2,
    aff_pcm_s32 = 3,
    aff_pcm_f32 = 4,
};

enum Result : std::int32_t {
    Ok = 0,
    End_Of_Stream = 1,
    Not_Valid = 2,
    Skip = 16,
    Pending = 32,
};

struct QVReaderInitParams {
    QVRational targetFrameRate;
    std::int64_t defaultDurationForImage; // 100 ns units
    std::int64_t markIn;                  // frames
    std::int64_t markOut;                 // frames; 0: to the end
    std::int32_t groupAudio;
    QVDemuxerType demuxerType;
    bool createIndexForGrowingFile;
    ExtIOFlags useExternalIO;
};

struct QVVideoFormat {
    QVPixelFormat format;
    QVSize size;
    QVRational frameRate;
    QVRational aspect;
    QVPictureStructure pict_struct;
};

struct QVMovieInfo {
    std::int32_t videoPresent;
    std::int32_t audioPresent; // number of audio streams
    QVVideoFormat videoFormat;
    bool isGrowing;
    std::int64_t durationShots;
};

struct QVAudioFormat {
    std::int32_t channels;
    std::int32_t sample_rate;
    std::uint64_t layout;
    QVAudioFormatFlags format;
};

struct QVAudioStreamInfo {
    QVAudioFormat format;
};

struct PrepareInfoAudio {
    std::int32_t _channels;
    std::uint64_t _layout;
    std::int32_t _useAudioStreamIdx;
};

struct PrepareInfo {
    std::int32_t _sampleRate;
    QVAudioFormatFlags _sampleType;
    std::int32_t _useAudioStreamsCount;
    PrepareInfoAudio _audioStreamsInfo[32];
    QVPictureStructure _targetPictureStructure;
    QVPixelFormat _requestedFormatsOrder[4];
    bool _useNativeVideoFormat;
    bool _useQVIni;
    bool _pSwapFields;           // filled by the reader: fields would have to be swapped
    QVPixelFormat _resultFormat; // filled by the reader
};

// One block of audio of one stream: interleaved samples in data[0] for the
// prepared sample type and channels.
struct QVAudioFrame {
    std::uint8_t* data[8];
    std::int32_t nb_samples;
    Result status;
};

// One picture: data[0] holds `format.size.cy` lines of linesizes[0] bytes.
struct QVFrame {
    std::uint8_t* data[4];
    std::int32_t linesizes[4];
    QVVideoFormat format;
    std::int64_t frameNumber;
    Result status;
};

// The buffers a read hands out stay valid until the next read of the same
// stream (video, or that audio stream) or the reader's release.
struct IQVMovieReader : qv::IQVUnknown {
    static constexpr qv::IID __uuid = "{3E79CA01-8647-4778-92E0-5FC62A761603}"_guid;

    // `name` holds `length` bytes (no NUL needed).
    virtual HRESULT Open(const char* name, std::size_t length, const QVReaderInitParams* params,
                         const qv::IError& error) = 0;
    virtual HRESULT GetMovieInfo(QVMovieInfo* info, const qv::IError& error) = 0;
    virtual HRESULT GetAudioStreamInfo(std::int32_t stream, QVAudioStreamInfo* info, const qv::IError& error) = 0;
    virtual HRESULT Prepare(PrepareInfo* info, const qv::IError& error) = 0;
    // `stream` counts the streams taken by Prepare, from 0. Pending: nothing
    // ready yet, ask again. End_Of_Stream after the last block.
    virtual HRESULT ReadAudioFrame(std::int32_t stream, QVAudioFrame* frame, const qv::IError& error) = 0;
    virtual HRESULT ReadVideoFrame(QVFrame* frame, const qv::IError& error) = 0;

protected:
    ~IQVMovieReader() = default;
};

} // namespace QVFilmX
