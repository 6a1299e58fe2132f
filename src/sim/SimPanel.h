#pragma once

#include "protocol/Frames.h"

namespace tarvel::sim {

// A small operation panel: a four-digit LED display with lamps that shows the
// output frequency (or, after MON, the frequency command), driven by the key
// codes written to FA11 while FA10 holds panel mode 1.
class SimPanel {
public:
    static constexpr int kMaxCentiHz = 40000;
    static constexpr int kStepCentiHz = 10;  // one UP or DOWN code

    // Key bits of the low byte of a key code, and the release codes.
    enum Key { Run = 1, Stop = 2, Up = 4, Down = 8, Mon = 16, Ent = 32 };
    static constexpr quint32 kUpReleased = 260;
    static constexpr quint32 kDownReleased = 264;

    // Lamp bits of the status bytes.
    enum Lamp { FRUN = 0x01, FVEC = 0x02, FECN = 0x04, FMON = 0x08, FPRG = 0x10, FPC = 0x40, FPF = 0x80 };

    void setPanelMode(quint32 mode) { m_panelMode = mode; }
    quint32 panelMode() const { return m_panelMode; }
    // Returns true when the code changed the frequency command.
    bool key(quint32 code);

    bool running() const { return m_running; }
    // A trip stops the motor.
    void trip() { m_running = false; }
    int commandCentiHz() const { return m_command; }
    void setCommandCentiHz(int centiHz);
    int outputCentiHz() const { return m_running ? m_command : 0; }

    DisplayData display() const;

    // Seven-segment patterns of "dd.dd" or "ddd.d" (blank leading digit),
    // four characters in reading order.
    static std::array<quint8, 4> frequencyPattern(int centiHz);

private:
    quint32 m_panelMode = 0;
    bool m_running = false;
    bool m_showCommand = false;
    int m_command = 5000;
};

} // namespace tarvel::sim
