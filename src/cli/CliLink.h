#pragma once

#include "CliContext.h"
#include "link/Clock.h"
#include "link/CommLink.h"
#include "link/SystemSerialPort.h"

#include <memory>

namespace tarvel::cli {

// The serial link of a command: the settings file's "Comms" section with the
// command line's link options on top.
class CliLink {
public:
    explicit CliLink(CliContext& ctx);
    // False (with the reason on stderr) when an option is malformed.
    bool configure();
    CommLink& link() { return *m_link; }

private:
    CliContext& m_ctx;
    SystemClock m_clock;
    std::unique_ptr<SystemSerialPort> m_port;
    std::unique_ptr<CommLink> m_link;
};

} // namespace tarvel::cli
