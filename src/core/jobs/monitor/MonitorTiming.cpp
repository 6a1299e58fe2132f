/*
 * Times the link and derives the link cycle, plans a continuous recording, builds its information
 * text and writes the inverter's run and stop key codes. MeasureLinkCycle repeats reads of one
 * probe item, averages the elapsed time and writes the mean and the cycle into the set-up.
 * PlanContinuous turns minutes and seconds per sample into a sample count, a log size estimate and
 * a reduction factor for the chart. A run or stop command is a clear of "FA11" followed by the
 * three writes of WriteRunStopCode; RunStopNow sends all four in that order.
 */
#include "jobs/monitor/MonitorTiming.h"

#include "interaction/MessageList.h"
#include "jobs/monitor/MonitorSetup.h"
#include "link/Clock.h"
#include "link/CommLink.h"
#include "settings/EnvironmentOptions.h"

namespace tarvel {

int LinkCycleFromMean(int meanExchangeMs, int marginMs)
{
    // Integer division cuts to a multiple of 50 before the extra 50 is added: mean 123 and margin
    // 30 give 153 / 50 = 3, so 150 + 50 = 200 ms.
    return ((meanExchangeMs + marginMs) / 50) * 50 + 50;
}

LinkCycle MeasureLinkCycle(CommLink& link, Clock& clock, MonitorSetup& setup, const EnvironmentOptions& options)
{
    LinkCycle cycle;
    // On a failed check linkUp stays false, the set-up gets the default cycle of 500, and its mean
    // exchange time is left as it was.
    if (!link.CheckComLink()) {
        setup.LinkCycleTime = cycle.LinkCycleTime;
        return cycle;
    }
    cycle.linkUp = true;
    // CH2's item times the link; an item the model lacks would time nothing.
    int probe = 1;
    // A negative row marks a slot without an item. The search takes the lowest such channel that
    // has one; if none has one, probe stays -1 and the plain "0000" read is timed instead.
    if (setup.slots[1].row < 0) {
        probe = -1;
        for (int c = 0; c < kMonitorChannels && probe < 0; ++c)
            if (setup.slots[size_t(c)].row >= 0)
                probe = c;
    }
    // At least one read is made, so the division below is never by zero.
    const int times = qMax(1, options.ComChkTimes);
    const qint64 start = clock.nowMs();
    for (int i = 0; i < times; ++i) {
        if (probe >= 0)
            (void)ReadChannelText(link, setup.slots[size_t(probe)]);
        else
            (void)link.transactComNo(QStringLiteral("0000"), QString(), QStringLiteral("R"));
    }
    // Whole milliseconds, truncated: five reads in 612 ms give a mean of 122.
    cycle.MeanExchangeTime = int((clock.nowMs() - start) / times);
    cycle.LinkCycleTime = LinkCycleFromMean(cycle.MeanExchangeTime, options.ComSpMarg);
    setup.MeanExchangeTime = cycle.MeanExchangeTime;
    setup.LinkCycleTime = cycle.LinkCycleTime;
    return cycle;
}

ContinuousPlan PlanContinuous(int recordMinutes, int sampleSeconds, int pointsPerChannel)
{
    ContinuousPlan p;
    p.recordMinutes = recordMinutes;
    p.sampleSeconds = qMax(1, sampleSeconds);
    // T = 120 and S = 10 give A = 7200 / 10 = 720 samples.
    p.plannedSamples = quint32(recordMinutes) * 60u / quint32(p.sampleSeconds);
    // With A = 720: (79200 - 17930) / 1000 = 61 KB. Only a negative estimate is raised to 1; a
    // result of 0 is kept.
    qint64 e = (110 * qint64(p.plannedSamples) - 17930) / 1000;
    if (e < 0)
        e = 1;
    p.estimatedKb = int(e);
    // With T = 120, A = 720 and 1000 points per channel, B = 86.4.
    p.pointsPerDivisionBase = double(recordMinutes) * p.plannedSamples / qMax(1, pointsPerChannel);
    // The smallest d with 5 x S x d > B.
    p.ReductionFactor = int(p.pointsPerDivisionBase / (5.0 * p.sampleSeconds)) + 1;
    // For B = 86.4 and S = 10 the first guess is int(86.4 / 50) + 1 = 2. The loop lowers d only
    // while the next smaller d still exceeds B; here 50 > 86.4 fails, so d stays 2 and a division
    // is 100 s.
    while (p.ReductionFactor > 1 && 5.0 * p.sampleSeconds * (p.ReductionFactor - 1) > p.pointsPerDivisionBase)
        --p.ReductionFactor;
    p.secondsPerDivision = 5 * p.sampleSeconds * p.ReductionFactor;
    return p;
}

QString ContinuousInfoText(const MessageList& messages, const ContinuousPlan& plan)
{
    // Message 50 with the minutes, message 51 with the seconds per point, a blank line, message
    // 52, then message 53 with the size estimate and message 54 after it.
    return messages.text(50) + QString::number(plan.recordMinutes) + QStringLiteral("(min)\n") + messages.text(51)
        + QString::number(plan.sampleSeconds) + QStringLiteral("(s/point)\n\n") + messages.text(52)
        + QLatin1Char('\n') + messages.text(53) + QString::number(plan.estimatedKb) + messages.text(54);
}

qint64 RunStopHighPart(double intervalMs)
{
    // The quarter is truncated before scaling: a 1000 ms interval gives 250 x 256 = 64000.
    return qint64(intervalMs * 0.25) * 256;
}

void ClearRunStopCode(CommLink& link)
{
    (void)link.transactComNo(QStringLiteral("FA11"), QStringLiteral("0x0000"), QStringLiteral("P"));
}

// "FA10" is set to 1 before "FA11" gets the code and back to 0 after it. With high part 64000 the
// code is 64001 for run and 64002 for stop.
void WriteRunStopCode(CommLink& link, bool run, qint64 highPart)
{
    // Failures of these writes are not reported: the next command repeats them.
    (void)link.transactComNo(QStringLiteral("FA10"), QStringLiteral("1"), QStringLiteral("P"));
    (void)link.transactComNo(QStringLiteral("FA11"), QString::number(highPart + (run ? 1 : 2)), QStringLiteral("P"));
    (void)link.transactComNo(QStringLiteral("FA10"), QStringLiteral("0"), QStringLiteral("P"));
}

void RunStopNow(CommLink& link, bool run, int meanExchangeMs)
{
    ClearRunStopCode(link);
    // Here the mean exchange time sets the high part instead of the sample interval: 122 ms gives
    // 122 / 4 = 30, so 30 x 256 = 7680.
    WriteRunStopCode(link, run, qint64(meanExchangeMs / 4) * 256);
}

} // namespace tarvel
