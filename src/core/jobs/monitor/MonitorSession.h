#pragma once

#include "jobs/TransferResult.h"
#include "jobs/monitor/MonitorSink.h"
#include "jobs/monitor/MonitorTiming.h"

namespace tarvel {

class Catalog;
class Clock;
class CommLink;
class ContinuousLog;
class MonitorTraces;
class RecordingControl;
class Workspace;
struct MonitorCatalog;
struct MonitorSetup;

enum class RecordingMode { Sweep, Triggered, Continuous };

struct RecordingRequest {
    RecordingMode mode = RecordingMode::Sweep;
    double secondsPerDivision = 25; // sweeps: five samples per division
    ContinuousPlan plan;            // continuous
    ContinuousLog* log = nullptr;   // continuous: created with its header (StartContinuousLog)
};

struct MonitorRun {
    RecordingOutcome outcome;
    // A trip ended a recording with "Display Data at Trip": the trip report.
    bool tripReportMade = false;
    TransferResult tripReport;
};

// The mode "Start" chooses: continuous when the option says so, else a
// triggered sweep when "Use Level Trigger" is ticked, else a free sweep.
RecordingMode RecordingModeFor(const MonitorSetup& setup, bool continuousOption);

// Creates the log of a continuous recording at `path` with its header.
WriteResult StartContinuousLog(const Workspace& ws, const MonitorSetup& setup, const MonitorCatalog& catalog,
                               const ContinuousPlan& plan, const QString& path, ContinuousLog& log);

// "Start" without its window: the link check (message 3), at least one
// active slot (message 49), then the recording with MonitoringActive set,
// which locks the main window and refuses other link checks and transfers
// until it ends. A trip that ended the recording is followed by the trip
// report. Runs on the caller's thread until the recording ends.
// The control is taken as it is: "Start" clears it (reset) before, so that
// no Stop of an earlier recording ends this one, while a Stop given after
// that (a Ctrl+C during the link check, say) is kept.
MonitorRun StartMonitoring(Workspace& ws, CommLink& link, Clock& clock, RecordingControl& control,
                           MonitorTraces& traces, MonitorSink& sink, const MonitorSetup& setup,
                           const MonitorCatalog& catalog, const Catalog& inverterCatalog,
                           const RecordingRequest& request);

} // namespace tarvel
