// The simulated movie reader library, loaded and called as a player does.
#include <gtest/gtest.h>

#include <cerrno>
#include <dlfcn.h>

#include "ModuleFixture.h"
#include "QVFilmX/QVFilmX.h"
#include "Stamp.h"
#include "qv/Error.h"
#include "qv/Exception.h"
#include "qv/ThrowError.h"
#include "qvtest/process.h"

namespace {

using platformtest::Lines;
using platformtest::WriteJson;

class FilmX : public ::testing::Test {
protected:
    void SetUp() override
    {
        journal = dir.Path() + "/journal.jsonl";
        WriteJson(dir.Path() + "/setup.json", {{"journal", journal}});
        ::setenv("QV_SIM_QVFILMX_SETUP", (dir.Path() + "/setup.json").c_str(), 1);
        lib = dlopen(QV_FILMX_LIBRARY, RTLD_NOW);
        ASSERT_NE(lib, nullptr) << dlerror();
        create = reinterpret_cast<QVFilmX::CreateMCReaderFunc>(dlsym(lib, QVFilmX::CreateMCReaderName));
        ASSERT_NE(create, nullptr);
    }
    void TearDown() override { ::unsetenv("QV_SIM_QVFILMX_SETUP"); }

    QVFilmX::IQVMovieReader* Reader()
    {
        qv::IQVUnknown* unknown = create();
        EXPECT_NE(unknown, nullptr);
        QVFilmX::IQVMovieReader* reader = nullptr;
        EXPECT_EQ(unknown->QueryInterface(&reader), S_OK);
        unknown->Release();
        return reader;
    }

    std::string Movie(const nlohmann::json& spec)
    {
        std::string path = dir.Path() + "/movie" + std::to_string(++movies) + ".vmov";
        WriteJson(path, spec);
        return path;
    }

    HRESULT Open(QVFilmX::IQVMovieReader* r, const std::string& path, qv::Error& err)
    {
        QVFilmX::QVReaderInitParams params{};
        params.targetFrameRate = {25000, 1000};
        params.demuxerType = QVFilmX::FFMpeg;
        return r->Open(path.data(), path.size(), &params, err);
    }

    QVFilmX::PrepareInfo Prepared(QVFilmX::IQVMovieReader* r, int streams, qv::Error& err)
    {
        QVFilmX::PrepareInfo info{};
        info._sampleRate = 48000;
        info._sampleType = QVFilmX::aff_pcm_f32;
        info._useAudioStreamsCount = streams;
        for (int i = 0; i < streams; ++i)
            info._audioStreamsInfo[i] = {2, 3, i};
        info._targetPictureStructure = QVFilmX::PictureStructure_Progressive;
        EXPECT_EQ(r->Prepare(&info, err), S_OK) << err.what();
        return info;
    }

    qvtest::TempDir dir;
    std::string journal;
    void* lib = nullptr;
    QVFilmX::CreateMCReaderFunc create = nullptr;
    int movies = 0;
};

TEST_F(FilmX, DeliversStampedPicturesAndSoundToTheEnd)
{
    QVFilmX::IQVMovieReader* r = Reader();
    qv::Error err;
    ASSERT_EQ(Open(r, Movie({{"frames", 5}, {"fps", 25}, {"audio", {2, 1}}, {"pending_every", 3}}), err), S_OK);
    QVFilmX::QVMovieInfo info{};
    ASSERT_EQ(r->GetMovieInfo(&info, err), S_OK);
    EXPECT_EQ(info.videoPresent, 1);
    EXPECT_EQ(info.audioPresent, 2);
    EXPECT_EQ(info.durationShots, 5);
    EXPECT_FALSE(info.isGrowing);
    QVFilmX::QVAudioStreamInfo a{};
    ASSERT_EQ(r->GetAudioStreamInfo(1, &a, err), S_OK);
    EXPECT_EQ(a.format.channels, 1);
    auto prep = Prepared(r, 1, err);
    EXPECT_EQ(prep._resultFormat, QVFilmX::FORMAT_UYVY);
    EXPECT_FALSE(prep._pSwapFields);

    std::vector<std::uint32_t> stamps;
    int pending = 0;
    for (int guard = 0; guard < 100; ++guard) {
        QVFilmX::QVFrame f{};
        ASSERT_EQ(r->ReadVideoFrame(&f, err), S_OK);
        if (f.status == QVFilmX::Pending) {
            ++pending;
            continue;
        }
        if (f.status == QVFilmX::End_Of_Stream)
            break;
        ASSERT_EQ(f.status, QVFilmX::Ok);
        ASSERT_EQ(f.linesizes[0], 3840);
        ASSERT_EQ(f.format.size.cx, 1920);
        ASSERT_EQ(f.format.size.cy, 1080);
        stamps.push_back(qvsim::ReadStamp(f.data[0], 3840).value_or(~0u));
        EXPECT_EQ(f.data[0][3840 * 1080 - 1], 0x10) << "the whole picture is there, black below the stamp";
    }
    EXPECT_EQ(stamps, (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
    EXPECT_GT(pending, 0);

    long long samples = 0;
    for (int guard = 0; guard < 100; ++guard) {
        QVFilmX::QVAudioFrame f{};
        ASSERT_EQ(r->ReadAudioFrame(0, &f, err), S_OK);
        if (f.status == QVFilmX::Pending)
            continue;
        if (f.status == QVFilmX::End_Of_Stream)
            break;
        const float* s = reinterpret_cast<const float*>(f.data[0]);
        for (int k = 0; k < f.nb_samples; ++k) {
            float v = static_cast<float>((samples + k) % 48000) / 48000.0f;
            ASSERT_EQ(s[2 * k], v);
            ASSERT_EQ(s[2 * k + 1], -v);
        }
        samples += f.nb_samples;
    }
    EXPECT_EQ(samples, 5 * 1920) << "one frame of 25 fps is 1920 samples";
    EXPECT_TRUE(err.success()) << err.what();
    r->Release();
}

TEST_F(FilmX, FailuresArriveThroughTheErrorObject)
{
    struct Case {
        nlohmann::json movie; // null: no file at all
        const char* where;    // the call that reports it
    };
    const Case cases[] = {
        {nullptr, "Open"},
        {{{"fail_open", true}}, "Open"},
        {{{"frames", "many"}}, "Open"},
        {{{"frames", 5}, {"video_error_at", 2}}, "ReadVideoFrame"},
        {{{"frames", 5}, {"audio_error_at", 0}}, "ReadAudioFrame"},
    };
    for (const auto& c : cases) {
        QVFilmX::IQVMovieReader* r = Reader();
        qv::Error err;
        std::string path = c.movie.is_null() ? dir.Path() + "/absent.vmov" : Movie(c.movie);
        HRESULT hr = Open(r, path, err);
        if (std::string(c.where) == "Open") {
            EXPECT_NE(hr, S_OK) << c.movie.dump();
            EXPECT_FALSE(err.success()) << c.movie.dump();
            EXPECT_NE(err.msg().find("Open"), std::string::npos) << err.msg();
            if (c.movie.is_null()) {
                EXPECT_EQ(err.code().value(), ENOENT);
            }
            r->Release();
            continue;
        }
        ASSERT_EQ(hr, S_OK);
        Prepared(r, 1, err);
        bool failed = false;
        for (int i = 0; i < 10 && !failed; ++i) {
            QVFilmX::QVFrame v{};
            QVFilmX::QVAudioFrame a{};
            failed = std::string(c.where) == "ReadVideoFrame" ? r->ReadVideoFrame(&v, err) != S_OK
                                                              : r->ReadAudioFrame(0, &a, err) != S_OK;
        }
        EXPECT_TRUE(failed) << c.movie.dump();
        EXPECT_NE(err.msg().find(c.where), std::string::npos) << err.msg();
        r->Release();
    }
}

TEST_F(FilmX, ThrowErrorTurnsAFailedOpenIntoAnException)
{
    QVFilmX::IQVMovieReader* r = Reader();
    std::string path = Movie({{"fail_open", true}});
    auto open = [&] {
        qv::ThrowError err;
        QVFilmX::QVReaderInitParams params{};
        params.targetFrameRate = {25000, 1000};
        r->Open(path.data(), path.size(), &params, err);
    };
    EXPECT_THROW(open(), qv::Exception);
    r->Release();
}

TEST_F(FilmX, PrepareReportsFormatsThatNeedWorkByTheCaller)
{
    struct Case {
        nlohmann::json movie;
        QVFilmX::QVPictureStructure target;
        QVFilmX::QVPixelFormat format;
        bool swap;
    };
    const Case cases[] = {
        {{{"format", 2}}, QVFilmX::PictureStructure_Progressive, QVFilmX::FORMAT_BGRA, false},
        {{{"swap_fields", true}}, QVFilmX::PictureStructure_Progressive, QVFilmX::FORMAT_UYVY, true},
        // A top-field-first movie asked for bottom field first.
        {{{"pict_struct", "top"}}, QVFilmX::PictureStructure_BottomFieldFirst, QVFilmX::FORMAT_UYVY, true},
        {{{"pict_struct", "top"}}, QVFilmX::PictureStructure_TopFieldFirst, QVFilmX::FORMAT_UYVY, false},
    };
    for (const auto& c : cases) {
        QVFilmX::IQVMovieReader* r = Reader();
        qv::Error err;
        ASSERT_EQ(Open(r, Movie(c.movie), err), S_OK);
        QVFilmX::PrepareInfo info{};
        info._sampleRate = 48000;
        info._sampleType = QVFilmX::aff_pcm_f32;
        info._targetPictureStructure = c.target;
        ASSERT_EQ(r->Prepare(&info, err), S_OK);
        EXPECT_EQ(info._resultFormat, c.format) << c.movie.dump();
        EXPECT_EQ(info._pSwapFields, c.swap) << c.movie.dump();
        r->Release();
    }
    QVFilmX::IQVMovieReader* r = Reader();
    qv::Error err;
    QVFilmX::QVFrame f{};
    EXPECT_NE(r->ReadVideoFrame(&f, err), S_OK) << "nothing open";
    EXPECT_FALSE(err.success());
    r->Release();
}

TEST_F(FilmX, MoviesWithoutVideoOrStillGrowingSayWhatTheyAre)
{
    QVFilmX::IQVMovieReader* r = Reader();
    qv::Error err;
    ASSERT_EQ(Open(r, Movie({{"no_video", true}, {"growing", true}}), err), S_OK);
    QVFilmX::QVMovieInfo info{};
    ASSERT_EQ(r->GetMovieInfo(&info, err), S_OK);
    EXPECT_EQ(info.videoPresent, 0);
    EXPECT_TRUE(info.isGrowing);
    EXPECT_NE(Open(r, Movie({}), err), S_OK) << "one movie per reader";
    r->Release();
}

TEST_F(FilmX, JournalCountsLiveReadersAndCreationCanFail)
{
    QVFilmX::IQVMovieReader* a = Reader();
    QVFilmX::IQVMovieReader* b = Reader();
    a->Release();
    b->Release();
    std::vector<int> live;
    for (auto& l : Lines(journal))
        if (l["ev"] == "reader_created" || l["ev"] == "reader_released")
            live.push_back(l["live"]);
    EXPECT_EQ(live, (std::vector<int>{1, 2, 1, 0}));

    WriteJson(dir.Path() + "/setup.json", {{"journal", journal}, {"fail_create", true}});
    EXPECT_EQ(create(), nullptr);
}

} // namespace
