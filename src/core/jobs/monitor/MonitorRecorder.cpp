/*
 * Runs the three monitoring modes over the comm link: a plain sweep, a sweep started by a trigger,
 * and an open-ended continuous log. Each mode calls begin first and then loops. Each pass reads
 * the active channels, stores the values in the traces, reads the alarm and trip slots, reports
 * the sample and any changed status to the sink, completes pending run or halt writes, and waits
 * for the next deadline. A stop request on the control ends every loop. finish turns the flags
 * into the outcome given to the sink. m_previous carries each channel's last value between
 * samples, so a failed read may repeat it.
 */
#include "jobs/monitor/MonitorRecorder.h"

#include "jobs/monitor/ItemReadSpec.h"
#include "jobs/monitor/MonitorCsv.h"
#include "jobs/monitor/MonitorItems.h"
#include "jobs/monitor/MonitorTraces.h"
#include "jobs/monitor/MonitorValues.h"
#include "jobs/monitor/RecordingControl.h"
#include "jobs/monitor/TriggerDetector.h"
#include "link/Clock.h"
#include "link/CommLink.h"

#include <deque>

namespace tarvel {

namespace {

const QString kErrText = QStringLiteral("Err.");

// The next deadline: the interval added to the previous deadline, truncated to a tick.
qint64 nextDeadline(qint64 deadline, double intervalMs)
{
    // Deadlines build on the previous deadline and not on the read time, so slow reads do not
    // shift later samples. The fraction is dropped at each step: an interval of 2.5 ms from 0
    // gives 2, 4, 6.
    return qint64(double(deadline) + intervalMs);
}

} // namespace

MonitorRecorder::MonitorRecorder(const RecordingContext& context, const MonitorSetup& setup)
    : m_ctx(context), m_setup(setup)
{
}

void MonitorRecorder::begin()
{
    // Clears every repeat value, status flag and pending command, so one recorder can run again.
    // Trace scales are then set from the current set-up before any sample is taken.
    m_previous.fill(0);
    m_status = MonitorStatus();
    m_statusPublished = false;
    m_stoppedByTrip = false;
    m_runPending = m_haltPending = false;
    m_outcome = RecordingOutcome();
    for (int c = 0; c < kMonitorChannels; ++c)
        m_ctx.traces.setScale(c, m_setup.channels[size_t(c)].multiplier(), m_setup.channels[size_t(c)].offset);
}

QString MonitorRecorder::valueText(int channel, double value) const
{
    return FormatMonitorValue(m_setup.slots[size_t(channel)].mulText,
                              DisplayValue(m_setup, m_ctx.catalog, m_ctx.options, channel, value), m_ctx.decimalComma);
}

void MonitorRecorder::readChannels(MonitorSample& sample, bool mayRepeat)
{
    for (int c = 0; c < kMonitorChannels; ++c) {
        if (!m_setup.isActive(c))
            continue;
        const ChannelReading r = ReadChannelText(m_ctx.link, m_setup.slots[size_t(c)]);
        double v = 0;
        // With mayRepeat, a failed read keeps the channel's last value instead of decoding the
        // failed text. Without it, the failed text is decoded like any other.
        if (!r.ok() && mayRepeat)
            v = m_previous[size_t(c)];
        else
            v = DecodeSample(m_setup.slots[size_t(c)], r.text, m_setup.TerminalLevel);
        // A failed read shows "Err." even where it plots the failed reading's 0:
        // the box never shows a value that was not read.
        sample.valueTexts[size_t(c)] = r.ok() ? valueText(c, v) : kErrText;
        sample.values[size_t(c)] = v;
        sample.failed = sample.failed || !r.ok();
        // The repeated value is stored too, so a run of failures keeps repeating the last good
        // value.
        m_previous[size_t(c)] = v;
    }
}

bool MonitorRecorder::readStatusSlots()
{
    bool failed = false;
    if (m_setup.AlarmChk) {
        const ChannelReading r = ReadChannelText(m_ctx.link, m_setup.slots[kAlarmSlot]);
        // A failed read tells nothing about the alarms: the caption stays.
        if (r.ok())
            m_status.alarmText = ShowAlarmBits(r.text.toLongLong(), m_ctx.catalog);
        // Here failed reflects only the alarm read; the trip read below ORs into it.
        failed = !r.ok();
    }
    if (m_setup.TripChk) {
        const ChannelReading r = ReadChannelText(m_ctx.link, m_setup.slots[kTripSlot]);
        if (r.ok()) {
            const TripCodeText trip = ShowTripCode(r.text.toLongLong(), m_ctx.catalog);
            m_status.tripText = trip.caption;
            if (trip.tripped) {
                m_status.tripped = true;
                // The stop is requested only if nothing else requested it first. m_stoppedByTrip
                // then makes finish report Tripped rather than Stopped.
                if (m_setup.TripDatas && !m_ctx.control.stopRequested()) {
                    m_stoppedByTrip = true;
                    m_ctx.control.requestStop();
                }
            }
        }
        failed = failed || !r.ok();
    }
    return failed;
}

void MonitorRecorder::publishStatus()
{
    // The sink hears a status only when it differs from the last one sent; the first call after
    // begin always sends.
    if (m_statusPublished && m_status == m_published)
        return;
    m_published = m_status;
    m_statusPublished = true;
    m_ctx.sink.statusChanged(m_status);
}

void MonitorRecorder::serveCommands()
{
    // When both are pending, run is written before halt. Both writes use the high part that
    // RunSweep or RunTriggeredSweep derives from the interval.
    if (m_runPending) {
        WriteRunStopCode(m_ctx.link, true, m_runStopHigh);
        m_runPending = false;
    }
    if (m_haltPending) {
        WriteRunStopCode(m_ctx.link, false, m_runStopHigh);
        m_haltPending = false;
    }
}

void MonitorRecorder::waitFor(qint64 deadlineMs, bool commands)
{
    RecordingControl& control = m_ctx.control;
    for (;;) {
        if (control.stopRequested())
            return;
        // The command's first write goes out at once; the loop completes it
        // after the next sample's reads.
        if (control.takeRunCommand() && commands) {
            ClearRunStopCode(m_ctx.link);
            m_runPending = true;
            continue;
        }
        if (control.takeHaltCommand() && commands) {
            ClearRunStopCode(m_ctx.link);
            m_haltPending = true;
            continue;
        }
        if (m_ctx.clock.nowMs() >= deadlineMs)
            return;
        // Wakes at the deadline or on the control's wake signal, then checks stop and commands
        // again.
        m_ctx.clock.sleepUntilMs(deadlineMs, &control.wake());
    }
}

RecordingOutcome MonitorRecorder::finish(RecordingEnd completedEnd, int sampleCount)
{
    m_outcome.errorCount = m_status.errorCount;
    m_outcome.Tripped = m_status.tripped;
    // A log failure set by RunContinuous keeps its end. Otherwise a trip stop outranks a user
    // stop, which outranks the mode's own completed end.
    if (m_outcome.end != RecordingEnd::LogFailed) {
        if (m_stoppedByTrip)
            m_outcome.end = RecordingEnd::Tripped;
        else if (m_ctx.control.stopRequested())
            m_outcome.end = RecordingEnd::Stopped;
        else
            m_outcome.end = completedEnd;
    }
    m_outcome.SampleCount = sampleCount;
    m_ctx.sink.recordingEnded(m_outcome);
    return m_outcome;
}

RecordingOutcome MonitorRecorder::RunSweep(double intervalMs)
{
    begin();
    m_runStopHigh = RunStopHighPart(intervalMs);
    Clock& clock = m_ctx.clock;
    const qint64 t0 = clock.nowMs();
    qint64 deadline = t0;
    int k = 0;
    // k runs from 0 to PointsPerChannel inclusive, so a full sweep takes PointsPerChannel + 1
    // samples. On a stop the loop leaves before ++k, so the sample just stored at index k lies
    // past SampleCount k.
    while (k <= m_setup.PointsPerChannel) {
        MonitorSample sample;
        sample.phase = MonitorSample::Sweep;
        sample.index = k;
        sample.deadlineMs = deadline;
        sample.startedMs = clock.nowMs();
        // The next deadline is fixed before the reads, so their duration does not delay it.
        deadline = nextDeadline(deadline, intervalMs);
        sample.elapsedMs = sample.startedMs - t0;
        m_ctx.traces.setSampleTime(k, qint32(sample.elapsedMs));
        // The first sample has no earlier value to repeat.
        readChannels(sample, k > 0);
        for (int c = 0; c < kMonitorChannels; ++c)
            if (m_setup.isActive(c))
                m_ctx.traces.append(c, k, sample.values[size_t(c)]);
        // The status slots are read after the channels, and a failure in either counts one error
        // for the sample.
        sample.failed = readStatusSlots() || sample.failed;
        if (sample.failed)
            ++m_status.errorCount;
        ++m_outcome.samplesTaken;
        m_ctx.sink.sampleTaken(sample);
        publishStatus();
        serveCommands();
        waitFor(deadline, true);
        if (m_ctx.control.stopRequested())
            break;
        ++k;
    }
    m_ctx.traces.setSampleCount(k);
    return finish(RecordingEnd::Completed, k);
}

RecordingOutcome MonitorRecorder::RunTriggeredSweep(double intervalMs)
{
    begin();
    m_runStopHigh = RunStopHighPart(intervalMs);
    Clock& clock = m_ctx.clock;
    const TriggerSetting& trig = m_setup.trigger;
    const MonitorChannel& source = m_setup.channels[size_t(qBound(0, trig.channel, kMonitorChannels - 1))];
    TriggerDetector detector(trig.level, trig.slope, source.multiplier(), source.offset);
    // The delay's share of the sweep, truncated (integers: 0.01 has no exact binary form).
    const int delaySamples = trig.delayPercent * m_setup.PointsPerChannel / 100;

    // The history: at most delaySamples samples, and the one just taken.
    std::deque<qint32> historyTimes;
    std::array<std::deque<double>, kMonitorChannels> history;
    int held = 0; // PreTriggerCount

    const qint64 tW = clock.nowMs();
    qint64 deadline = tW;
    m_status.waitingForTrigger = true;
    publishStatus();
    for (;;) {
        MonitorSample sample;
        sample.phase = MonitorSample::PreTrigger;
        sample.index = held;
        sample.deadlineMs = deadline;
        sample.startedMs = clock.nowMs();
        deadline = nextDeadline(deadline, intervalMs);
        sample.elapsedMs = sample.startedMs - tW;
        historyTimes.push_back(qint32(sample.elapsedMs));
        readChannels(sample, held > 0);
        for (int c = 0; c < kMonitorChannels; ++c)
            if (m_setup.isActive(c))
                history[size_t(c)].push_back(sample.values[size_t(c)]);
        // Errors are not counted while waiting.
        sample.failed = readStatusSlots() || sample.failed;
        ++m_outcome.samplesTaken;
        m_ctx.sink.sampleTaken(sample);
        publishStatus();
        serveCommands();
        waitFor(deadline, true);
        if (m_ctx.control.stopRequested())
            break;
        // An inactive trigger channel feeds 0 to the detector.
        const double sourceValue = m_setup.isActive(trig.channel) ? sample.values[size_t(trig.channel)] : 0.0;
        // On a trigger, held counts the older samples kept. The triggering sample, last in the
        // history, is never copied into the traces.
        if (detector.feed(sourceValue))
            break;
        // Once more than delaySamples older samples are held, the oldest is dropped and held stays
        // at delaySamples. With delay 0, only the newest sample stays between passes.
        if (++held > delaySamples) {
            historyTimes.pop_front();
            for (auto& h : history)
                if (!h.empty())
                    h.pop_front();
            held = delaySamples;
        }
    }

    const int p = held;
    m_outcome.PreTriggerCount = p;
    // The post-trigger time base restarts at the trigger, while the history's times count from the
    // start of the wait.
    const qint64 tT = clock.nowMs();
    deadline = tT;
    m_status.waitingForTrigger = false;
    m_status.triggered = true;
    m_status.preTriggerCount = p;
    // Errors are counted only for post-trigger samples, from zero.
    m_status.errorCount = 0;
    publishStatus();
    int k = p;
    while (k <= m_setup.PointsPerChannel) {
        MonitorSample sample;
        sample.phase = MonitorSample::PostTrigger;
        sample.index = k;
        sample.deadlineMs = deadline;
        sample.startedMs = clock.nowMs();
        deadline = nextDeadline(deadline, intervalMs);
        sample.elapsedMs = sample.startedMs - tT;
        m_ctx.traces.setSampleTime(k, qint32(sample.elapsedMs));
        // Samples p and p + 1 never repeat a previous value; from p + 2 on, a failed read does.
        readChannels(sample, k >= p + 2);
        for (int c = 0; c < kMonitorChannels; ++c)
            if (m_setup.isActive(c))
                m_ctx.traces.append(c, k, sample.values[size_t(c)]);
        sample.failed = readStatusSlots() || sample.failed;
        if (sample.failed)
            ++m_status.errorCount;
        ++m_outcome.samplesTaken;
        m_ctx.sink.sampleTaken(sample);
        publishStatus();
        serveCommands();
        waitFor(deadline, true);
        if (m_ctx.control.stopRequested())
            break;
        ++k;
    }

    // The history goes before the trigger, newest first.
    for (int j = p - 1; j >= 0; --j) {
        m_ctx.traces.setSampleTime(j, historyTimes[size_t(j)]);
        for (int c = 0; c < kMonitorChannels; ++c)
            if (m_setup.isActive(c) && size_t(j) < history[size_t(c)].size())
                m_ctx.traces.append(c, j, history[size_t(c)][size_t(j)]);
    }
    m_ctx.traces.setSampleCount(k);
    return finish(RecordingEnd::Completed, k);
}

RecordingOutcome MonitorRecorder::RunContinuous(const ContinuousPlan& plan, ContinuousLog& log)
{
    begin();
    Clock& clock = m_ctx.clock;
    const qint64 t0 = clock.nowMs();
    // 2 s gives a 2000 ms period, and 10 minutes gives 600000 ms.
    const qint64 period = qint64(plan.sampleSeconds) * 1000;
    const qint64 recordMs = qint64(plan.recordMinutes) * 60000;
    qint64 deadline = t0;
    int plotted = 0;
    // Starting at 1 with ReductionFactor 3 plots samples 2, 5, 8 and so on; with a factor of 1 or
    // less, every sample is plotted.
    int sinceLastPoint = 1;
    std::array<double, kMonitorChannels> current{};
    for (int n = 0;; ++n) {
        MonitorSample sample;
        sample.phase = MonitorSample::Continuous;
        sample.index = n;
        sample.deadlineMs = deadline;
        sample.startedMs = clock.nowMs();
        deadline += period;
        sample.elapsedMs = sample.startedMs - t0;
        // Copied before readChannels overwrites m_previous, so a plotted point is the mean of its
        // sample and the one just before it, not of the reduced group.
        const std::array<double, kMonitorChannels> previous = m_previous;
        readChannels(sample, n > 0);
        for (int c = 0; c < kMonitorChannels; ++c)
            current[size_t(c)] = m_setup.isActive(c) ? sample.values[size_t(c)] : 0.0;
        if (sinceLastPoint < plan.ReductionFactor) {
            ++sinceLastPoint;
        } else {
            for (int c = 0; c < kMonitorChannels; ++c) {
                // The first sample has no predecessor: its own value is the mean.
                const double before = n > 0 ? previous[size_t(c)] : current[size_t(c)];
                // Every channel is plotted, and an inactive one as 0, since both its current and
                // previous values stay 0.
                m_ctx.traces.append(c, plotted, (current[size_t(c)] + before) * 0.5);
            }
            sinceLastPoint = 1;
            ++plotted;
        }
        sample.failed = readStatusSlots() || sample.failed;
        if (sample.failed)
            ++m_status.errorCount;
        ++m_outcome.samplesTaken;
        m_ctx.sink.sampleTaken(sample);
        publishStatus();
        // 10 minutes ends the run at the first sample started after 600000 ms.
        if (sample.elapsedMs > recordMs)
            break; // past the record time: this sample is not logged
        // Logged before the wait, so the sample that ends a recording (a trip) is kept.
        const WriteResult w = log.append(sample.elapsedMs, current);
        if (!w.ok) {
            m_outcome.end = RecordingEnd::LogFailed;
            m_outcome.logError = w.error;
            break;
        }
        ++m_outcome.rowsLogged;
        // commands is false here, so run and halt commands are never served in continuous mode.
        waitFor(deadline, false);
        if (m_ctx.control.stopRequested())
            break;
    }
    // The count is whatever the traces hold after the plotted appends, not the number of samples
    // read.
    return finish(RecordingEnd::Completed, m_ctx.traces.sampleCount());
}

} // namespace tarvel
