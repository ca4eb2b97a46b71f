// The test source: counting packets that never end.
#pragma once

#include "util/io/Input.h"

#include <cstdint>

namespace util::io {

// Every read gives one packet of PID "pid" (default 1000) with continuity
// counter 0 whose payload counts up from a byte that rises by one per
// packet. Never blocks, never ends; a read of more than one packet gives
// one packet.
class InputSink : public Input {
public:
    InputSink(URL* url, Bag<counters::iCounter>* bag, PreciseClock* clock);
    ~InputSink() override;

    unsigned size() override { return 0; }
    unsigned read(void* buffer, unsigned n) override;
    bool open() override;
    Wheel* GetWheel() override { return nullptr; }

private:
    std::uint8_t packet[188];
    unsigned pid = 1000;
    std::uint8_t counter = 0;
};

}  // namespace util::io
