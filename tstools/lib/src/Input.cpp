// Stream inputs of transport packets, chosen by URL scheme.
#include "util/io/Input.h"

#include "InputFile.h"
#include "InputRTP.h"
#include "InputSink.h"
#include "InputUDP.h"
#include "util/Log.h"
#include "util/counters/VCounter.h"

#include <atomic>

namespace util::io {
namespace {

std::atomic<std::uint32_t> in_idx{0};

}  // namespace

Input::Input(URL* source, Bag<counters::iCounter>* counters, PreciseClock* stamps)
    : index(in_idx.fetch_add(1)), url(source), bag(counters), clock(stamps) {}

std::unique_ptr<Input> Input::Make(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock) {
    const std::string_view scheme = url != nullptr ? url->scheme : std::string_view{};
    std::unique_ptr<Input> input;
    if (scheme == "sink") {
        input = std::make_unique<InputSink>(url, bag, clock);
    } else if (scheme == "file" || scheme.empty()) {
        input = std::make_unique<InputFile>(url, bag, clock);
    } else if (scheme == "udp") {
        input = std::make_unique<InputUDP>(url, bag, clock);
    } else if (scheme == "rtp") {
        input = std::make_unique<InputRTP>(url, bag, clock);
    } else {
        Log::out(LogError, "Input: unknown scheme {}", scheme);
        return nullptr;
    }
    if (bag != nullptr)
        bag->Add(std::make_unique<counters::VCounter<std::uint32_t>>("bytes_in", counters::kKindBytes,
                                                                     &input->byte_count));
    return input;
}

}  // namespace util::io
