#pragma once

#include "jobs/monitor/MonitorSetup.h"

#include <QString>
#include <array>

namespace tarvel {

// One sample of a recording, as the value boxes show it.
struct MonitorSample {
    enum Phase { Sweep, PreTrigger, PostTrigger, Continuous };
    Phase phase = Sweep;
    // Sweep and post-trigger: the sample index (x of its points). Pre-trigger:
    // the samples held before this one. Continuous: the samples before this one.
    int index = 0;
    qint64 elapsedMs = 0;  // its time stamp: since the start, the wait's start or the trigger
    qint64 deadlineMs = 0; // clock tick it was due at
    qint64 startedMs = 0;  // clock tick it started at
    std::array<QString, kMonitorChannels> valueTexts; // "Err." on a failed read; empty when not recorded
    std::array<double, kMonitorChannels> values{};    // base values taken (0 when not recorded)
    bool failed = false;   // at least one read failed
};

// The chart's captions during a recording.
struct MonitorStatus {
    int errorCount = 0;          // "Err.:" and the count, hidden while 0
    bool waitingForTrigger = false;
    bool triggered = false;
    int preTriggerCount = 0;     // after the trigger: the samples of history (time axis P..P + 100)
    QString alarmText;           // red alarm caption
    QString tripText;            // red, bold trip caption
    bool tripped = false;        // a trip was seen during the recording
    bool operator==(const MonitorStatus&) const = default;
};

enum class RecordingEnd {
    NotStarted,  // link down (message 3) or no active channel (message 49)
    Completed,   // the sweep is full, or the record time has passed
    Stopped,     // "Stop"
    Tripped,     // a trip with "Display Data at Trip" on
    LogFailed,   // a row of the continuous log could not be written
};

struct RecordingOutcome {
    RecordingEnd end = RecordingEnd::NotStarted;
    int SampleCount = 0;     // sweeps: samples in the sample store
    int errorCount = 0;
    bool Tripped = false;
    int PreTriggerCount = 0;
    int samplesTaken = 0;    // every sample read, pre-trigger ones included
    qint64 rowsLogged = 0;   // continuous: rows appended to the log
    QString logError;
};

// Whoever watches a recording: the monitoring window, the command line, a
// test. It is called on the recording's thread, between exchanges; the
// points themselves go to the traces (MonitorTraces) and their observers.
class MonitorSink {
public:
    virtual ~MonitorSink() = default;
    virtual void sampleTaken(const MonitorSample& sample) { (void)sample; }
    virtual void statusChanged(const MonitorStatus& status) { (void)status; }
    virtual void recordingEnded(const RecordingOutcome& outcome) { (void)outcome; }
};

} // namespace tarvel
