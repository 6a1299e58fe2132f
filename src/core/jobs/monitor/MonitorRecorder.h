#pragma once

#include "jobs/monitor/MonitorSetup.h"
#include "jobs/monitor/MonitorSink.h"
#include "jobs/monitor/MonitorTiming.h"

#include <array>

namespace tarvel {

class Clock;
class CommLink;
class ContinuousLog;
class MonitorTraces;
class RecordingControl;
struct EnvironmentOptions;
struct MonitorCatalog;

// What a recording works with besides its set-up.
struct RecordingContext {
    CommLink& link;
    Clock& clock;
    RecordingControl& control;
    MonitorTraces& traces;
    MonitorSink& sink;
    const MonitorCatalog& catalog;
    const EnvironmentOptions& options;
    bool decimalComma = false;
};

// The three recording loops. Each polls the active channels in order CH1..CH10,
// then the alarm and trip slots, once per sample; appends the points to the
// traces; and waits for the next sample's deadline. Each deadline is the
// previous one plus the interval, never the end of a sample plus the
// interval, so sample times do not drift; a sample that overran its
// deadline is followed at once. The wait blocks and ends early on Stop.
//
// They run on the caller's thread (the link's) from start to end, with no
// event loop: Stop and the run/stop commands arrive through the control.
class MonitorRecorder {
public:
    MonitorRecorder(const RecordingContext& context, const MonitorSetup& setup);

    // A free-running sweep of PointsPerChannel + 1 samples, `intervalMs` apart.
    RecordingOutcome RunSweep(double intervalMs);
    // A sweep that waits for the trigger channel to cross the level, keeping
    // up to the delay's share of the sweep as history before the trigger.
    RecordingOutcome RunTriggeredSweep(double intervalMs);
    // One sample every S seconds for T minutes, each logged as a row; the
    // traces take the means of ReductionFactor samples. The log must have
    // been created with its header.
    RecordingOutcome RunContinuous(const ContinuousPlan& plan, ContinuousLog& log);

private:
    // Reads every active channel into `sample`. `mayRepeat`: a failed read
    // repeats the channel's previous value instead of the failed reading's 0.
    void readChannels(MonitorSample& sample, bool mayRepeat);
    // The alarm and trip slots; true when one of their reads failed.
    bool readStatusSlots();
    void publishStatus();
    void serveCommands();
    // Waits for the deadline; the run/stop commands' first write goes out at
    // once when `commands`, they are dropped otherwise. Returns at once on Stop.
    void waitFor(qint64 deadlineMs, bool commands);
    void begin();
    RecordingOutcome finish(RecordingEnd completedEnd, int sampleCount);
    QString valueText(int channel, double value) const;

    RecordingContext m_ctx;
    MonitorSetup m_setup;
    std::array<double, kMonitorChannels> m_previous{};
    MonitorStatus m_status;
    MonitorStatus m_published;
    bool m_statusPublished = false;
    bool m_stoppedByTrip = false;
    bool m_runPending = false;
    bool m_haltPending = false;
    qint64 m_runStopHigh = 0;
    RecordingOutcome m_outcome;
};

} // namespace tarvel
