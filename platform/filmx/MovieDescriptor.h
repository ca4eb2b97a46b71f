// The small JSON files the simulated movie reader opens in place of movies.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "QVFilmX/QVFilmX.h"

namespace filmxsim {

// {"frames", "fps", "width", "height", "audio": [channels per stream],
//  "pict_struct": "progressive" | "top" | "bottom"}, and the switches that
// make the reader fail the ways a real one can.
struct MovieDescriptor {
    int frames = 25;
    double fps = 25.0;
    int width = 1920;
    int height = 1080;
    std::vector<int> audio{2};
    QVFilmX::QVPictureStructure pictStruct = QVFilmX::PictureStructure_Progressive;

    bool failOpen = false;                                // Open reports an error
    bool noVideo = false;                                 // the movie has no picture stream
    bool growing = false;                                 // the movie is still being written
    QVFilmX::QVPixelFormat format = QVFilmX::FORMAT_UYVY; // what Prepare delivers
    bool swapFields = false;                              // Prepare asks for swapped fields
    int pendingEvery = 0;                                 // every n-th read answers Pending first
    int videoErrorAt = -1;                                // reading this picture fails
    int audioErrorAt = -1;                                // reading this audio block fails
};

// Throws std::invalid_argument with a text that names the bad key.
MovieDescriptor ParseMovieDescriptor(const nlohmann::json& spec);

// Frames advance samples as the timeline counts them: frame x 48000 / fps,
// rounded half up.
long long FrameToSample(long long frame, double fps);

} // namespace filmxsim
