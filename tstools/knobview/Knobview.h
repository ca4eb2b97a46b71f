// Knobview: lists, reads and changes the properties of a running tool from the console.
#pragma once

#include "util/ClientProp.h"
#include "util/Shell.h"
#include "util/uClient.h"

#include <iosfwd>
#include <string>
#include <string_view>

// The viewer. Command line: -ip=host[:port] (default 127.0.0.1:3000).
// Prints the property listing, then reads commands, one per line, after
// the prompt ">":
//   get NAME        prints "NAME = VALUE", or "get 'NAME' FAILED"
//   set NAME=VALUE  prints nothing, or "set 'NAME = VALUE' FAILED"
//   exit            ends (so does the end of the input)
// Names are paths below the root ("z5", not "Zonecaster.z5").
class Knobview : public util::Shell {
public:
    // Commands come from `in` and replies go to standard output.
    explicit Knobview(std::istream& in);

    static constexpr std::string_view kDefaultUrl = "udp:,127.0.0.1";
    static constexpr std::string_view kDefaultPort = ":3000";

protected:
    bool Run() override;
    bool Wait() override;

private:
    // One command line; false when it asks to leave.
    bool Command(std::string_view line);

    std::istream& m_in;
    util::uClient m_client;
    util::ClientProp m_props{m_client};
};
