/*
 * Makes one attempt per step and returns at the first final answer or stop signal, or once the
 * attempts are used up.
 */
#include "StartPoll.h"

namespace qvservice {

StartPoll::Result StartPoll::Run(const std::function<Answer()>& attempt) const {
    // With a limit of zero the loop is skipped, and TimedOut is returned with no attempts.
    Result result{Outcome::TimedOut};
    while (result.attempts < m_limits.attempts) {
        ++result.attempts;
        switch (attempt()) {
        case Answer::Started:
            result.outcome = Outcome::Started;
            return result;
        case Answer::Failed:
            result.outcome = Outcome::Failed;
            return result;
        case Answer::Starting:
            break;
        }
        if (int sig = m_stop.WaitFor(m_limits.step)) {
            result.outcome = Outcome::Stopped;
            result.signal = sig;
            return result;
        }
    }
    return result;
}

}  // namespace qvservice
