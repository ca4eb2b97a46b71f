// One queued movie of a movie layer and the reader that has it open.
#pragma once

#include <cstdint>
#include <string>

#include "QVFilmX/QVFilmX.h"
#include "qv/QVSmartPtr.h"
#include "qv/ThrowError.h"

// Seconds times a rate, rounded the way the engine counts frames, kept
// inside what the callers can store (0 to 9e15).
std::int64_t RoundFrames(double value);

// Calls one reader operation with an error object of its own. A failure the
// reader reports through the object is thrown as qv::Exception when the
// object goes out of scope; a failing status without a report is answered.
template <class Call>
HRESULT ReaderCall(Call&& call) {
    HRESULT hr;
    {
        qv::ThrowError error;
        hr = call(static_cast<const qv::IError&>(error));
    }
    return hr;
}

// One queued movie and the reader that has it open.
struct MovieNode {
    std::string m_szName;
    std::int32_t m_nFrameCnt = 0;
    qv::QVSmartPtr<QVFilmX::IQVMovieReader> m_pIReader;

    MovieNode() = default;
    MovieNode(const MovieNode&) = delete;
    MovieNode& operator=(const MovieNode&) = delete;
    ~MovieNode();

    // Opens `fname` with a new reader for a target of `fps` frames per
    // second, from `fMarkIn` seconds for `fDuration` seconds (below 0.001:
    // to the end). 0, or: E_NOINTERFACE when no reader can be made,
    // 0x8007000D when the reader refuses the file, 0x800710D2 for a movie
    // without video, a growing one or one of no frames. `step` names the
    // last step begun.
    HRESULT Init(const char* fname, double fMarkIn, double fDuration, double fps, volatile int& step);
};
