// The one export of the simulated movie reader library.
#include <cstdio>

#include "CMovieReader.h"
#include "Setup.h"

namespace filmxsim {

// The environment variable that names the library's set-up file:
// {"journal": path, "fail_create": bool}.
inline constexpr char kSetupEnv[] = "QV_SIM_QVFILMX_SETUP";

} // namespace filmxsim

// Creates a reader for the caller as the set-up file directs, with null for every failure.
// Exceptions are caught here because they must not cross the C interface.
extern "C" __attribute__((visibility("default"))) qv::IQVUnknown* CreateMCReader()
{
    using namespace filmxsim;
    try {
        nlohmann::json setup = qvsim::LoadSetup(kSetupEnv);
        auto journal = qvsim::Journal::Open(qvsim::GetString(setup, "journal", ""));
        qvsim::LiveObjects::Instance().UseJournal(journal);
        // Tested once the journal is open, so that the refusal is recorded.
        if (qvsim::GetBool(setup, "fail_create", false)) {
            journal->Write({{"ev", "create_refused"}});
            return nullptr;
        }
        qv::QVComObject<CMovieReader>* reader = nullptr;
        if (FAILED(qv::QVComObject<CMovieReader>::CreateInstance(&reader)))
            return nullptr;
        // Has to precede handing the reader out, as Open relies on the journal.
        reader->Init(journal);
        qv::IQVUnknown* unknown = nullptr;
        if (FAILED(reader->NonDelegatingQueryInterface(qv::IID_IQVUnknown, reinterpret_cast<void**>(&unknown)))) {
            delete reader;
            return nullptr;
        }
        // Nothing is released after the query, so the caller owns the reader.
        return unknown;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "QVFilmX: %s\n", e.what());
        return nullptr;
    }
}
