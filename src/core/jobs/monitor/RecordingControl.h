#pragma once

#include "link/Clock.h"

#include <atomic>

namespace tarvel {

// What other threads ask of a running recording: Stop, and the inverter's
// run and stop commands. Each request wakes the recording from its wait for
// the next sample, so a Stop takes effect at once, never a sample period later.
class RecordingControl {
public:
    // "Stop" (StopRequest).
    void requestStop();
    // "Inverter Run" / "Inverter Stop" while recording.
    void requestRun();
    void requestHalt();

    bool stopRequested() const { return m_stop.load(); }
    // Takes a run (or stop) command given since the last call.
    bool takeRunCommand() { return m_run.exchange(false); }
    bool takeHaltCommand() { return m_halt.exchange(false); }
    // Clears every request: a new recording starts without any.
    void reset();

    WakeUp& wake() { return m_wake; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_run{false};
    std::atomic<bool> m_halt{false};
    WakeUp m_wake;
};

} // namespace tarvel
