#pragma once

#include "link/PosixSerialPort.h"

namespace tarvel {

// The slave side of a pseudo-terminal, as the virtual inverter offers it. The
// kernel forces 8 data bits without parity on a pty and has no modem lines
// there; exactly those refusals pass, everything else is checked as on a real
// port.
class PtySerialPort final : public PosixSerialPort {
public:
    using PosixSerialPort::PosixSerialPort;

    // True when the device (after symbolic links) is a pseudo-terminal slave.
    static bool isPseudoTerminal(const QString& device);

protected:
    bool toleratesFramingRefusal() const override { return true; }
    bool toleratesModemLineRefusal() const override { return true; }
};

} // namespace tarvel
