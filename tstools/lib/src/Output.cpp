// Stream outputs of transport packets, chosen by URL scheme.
#include "util/io/Output.h"

#include "OutputFile.h"
#include "OutputRTP.h"
#include "OutputSink.h"
#include "OutputUDP.h"
#include "util/Log.h"
#include "util/counters/VCounter.h"

#include <atomic>

namespace util::io {
namespace {

std::atomic<std::uint32_t> out_idx{0};

}  // namespace

Output::Output(URL* target, Bag<counters::iCounter>* counters, PreciseClock* stamps)
    : index(out_idx.fetch_add(1)), url(target), bag(counters), clock(stamps) {}

std::unique_ptr<Output> Output::Make(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock) {
    const std::string_view scheme = url != nullptr ? url->scheme : std::string_view{};
    std::unique_ptr<Output> output;
    if (scheme == "sink") {
        output = std::make_unique<OutputSink>(url, bag, clock);
    } else if (scheme == "file" || scheme.empty()) {
        output = std::make_unique<OutputFile>(url, bag, clock);
    } else if (scheme == "udp") {
        output = std::make_unique<OutputUDP>(url, bag, clock);
    } else if (scheme == "rtp") {
        output = std::make_unique<OutputRTP>(url, bag, clock);
    } else {
        Log::out(LogError, "Output: unknown scheme {}", scheme);
        return nullptr;
    }
    if (bag != nullptr)
        bag->Add(std::make_unique<counters::VCounter<std::uint32_t>>("bytes_out", counters::kKindBytes,
                                                                     &output->byte_count));
    return output;
}

}  // namespace util::io
