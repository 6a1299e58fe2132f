/*
 * Picks the recording mode, writes the header of a continuous log, and runs one monitoring session
 * from start to end on the caller's thread. StartMonitoring checks the link and the active count
 * first, and each early return still tells the sink that the recording ended, with the default
 * NotStarted outcome. Otherwise it marks the link as monitoring, clears the traces, builds a
 * MonitorRecorder over a RecordingContext and dispatches on the request's mode. After the link
 * flag is cleared, a trip that ended the recording can add the trip report.
 */
#include "jobs/monitor/MonitorSession.h"

#include "document/Workspace.h"
#include "interaction/Messenger.h"
#include "jobs/monitor/InverterInfo.h"
#include "jobs/monitor/MonitorCsv.h"
#include "jobs/monitor/MonitorItems.h"
#include "jobs/monitor/MonitorRecorder.h"
#include "jobs/monitor/MonitorSetup.h"
#include "jobs/monitor/MonitorTraces.h"
#include "jobs/monitor/RecordingControl.h"
#include "link/CommLink.h"

namespace tarvel {

RecordingMode RecordingModeFor(const MonitorSetup& setup, bool continuousOption)
{
    if (continuousOption)
        return RecordingMode::Continuous;
    return setup.trigger.use ? RecordingMode::Triggered : RecordingMode::Sweep;
}

WriteResult StartContinuousLog(const Workspace& ws, const MonitorSetup& setup, const MonitorCatalog& catalog,
                               const ContinuousPlan& plan, const QString& path, ContinuousLog& log)
{
    // The model name in the header is the selected type followed by its capacity, joined with no
    // separator.
    return log.create(path, ContinuousLogHeader(ws.selection.type + ws.selection.capacity, plan.recordMinutes,
                                                plan.sampleSeconds, ws.store.messages.text(55),
                                                RecordedItemNames(setup, catalog), ws.DecimalComma));
}

MonitorRun StartMonitoring(Workspace& ws, CommLink& link, Clock& clock, RecordingControl& control,
                           MonitorTraces& traces, MonitorSink& sink, const MonitorSetup& setup,
                           const MonitorCatalog& catalog, const Catalog& inverterCatalog,
                           const RecordingRequest& request)
{
    MonitorRun run;
    // Set before any check, so the mode stays Monitoring on every return path below.
    ws.flags.mode = TransferMode::Monitoring;
    const Messenger messenger(ws.prompter(), ws.store.messages);
    if (!link.CheckComLink()) {
        messenger.show(3, MessageIcon::Warning);
        sink.recordingEnded(run.outcome);
        return run;
    }
    if (setup.ActiveCount <= 0) {
        messenger.show(49, MessageIcon::Stop);
        sink.recordingEnded(run.outcome);
        return run;
    }
    // A continuous request with no log ends at once like the checks above, but without a message.
    if (request.mode == RecordingMode::Continuous && !request.log) {
        sink.recordingEnded(run.outcome);
        return run;
    }

    link.setMonitoringActive(true);
    // Cleared here, after the checks, so a refused start leaves the previous recording's points in
    // place.
    traces.clear();
    const RecordingContext context{link, clock, control, traces, sink, catalog, ws.options, ws.DecimalComma};
    MonitorRecorder recorder(context, setup);
    // Five samples per division, so the interval in ms is seconds × 1000 / 5; the default 25 s per
    // division gives 5000 ms between samples.
    const double intervalMs = request.secondsPerDivision * 200.0;
    switch (request.mode) {
    case RecordingMode::Sweep:
        run.outcome = recorder.RunSweep(intervalMs);
        break;
    case RecordingMode::Triggered:
        run.outcome = recorder.RunTriggeredSweep(intervalMs);
        break;
    case RecordingMode::Continuous:
        run.outcome = recorder.RunContinuous(request.plan, *request.log);
        // The log is closed here whatever way the continuous recording ended, LogFailed included.
        request.log->close();
        break;
    }
    link.setMonitoringActive(false);

    // ShowTripReport.
    if (setup.TripDatas && run.outcome.Tripped) {
        // The snapshot is read only after the inverter information was read; tripReportMade is set
        // either way, so the report holds whatever the reads filled in.
        if (ReadInverterInfo(ws, link, inverterCatalog, catalog, run.tripReport))
            ReadTripSnapshot(ws, link, catalog, run.tripReport);
        run.tripReportMade = true;
    }
    return run;
}

} // namespace tarvel
