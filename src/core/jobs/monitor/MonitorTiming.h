#pragma once

#include <QString>

namespace tarvel {

class Clock;
class CommLink;
struct MessageList;
struct EnvironmentOptions;
struct MonitorSetup;

// The exchange time plus the margin, cut to a multiple of 50 ms, plus 50 ms.
int LinkCycleFromMean(int meanExchangeMs, int marginMs);

struct LinkCycle {
    bool linkUp = false;
    int MeanExchangeTime = 0;
    int LinkCycleTime = 500; // 500 when the link is down
};

// Checks the link and times `ComChkTimes` reads of CH2's item (of the first
// channel whose item the model has when CH2's does not, else of "0000"),
// with the margin `ComSpMarg`. The result is also stored in the set-up.
LinkCycle MeasureLinkCycle(CommLink& link, Clock& clock, MonitorSetup& setup, const EnvironmentOptions& options);

// A continuous recording: T minutes at one sample every S seconds.
struct ContinuousPlan {
    int recordMinutes = 120;  // T
    int sampleSeconds = 10;   // S
    quint32 plannedSamples = 0; // A = T x 60 / S
    int estimatedKb = 0;      // E, the log's size estimate
    double pointsPerDivisionBase = 0; // B = T x A / PointsPerChannel
    int ReductionFactor = 1;  // samples per plotted point
    int secondsPerDivision = 0; // 5 x S x ReductionFactor
};
ContinuousPlan PlanContinuous(int recordMinutes, int sampleSeconds, int pointsPerChannel);

// The information shown before a continuous recording (messages 50..54).
QString ContinuousInfoText(const MessageList& messages, const ContinuousPlan& plan);

// The high part of the run and stop key codes during a recording: a quarter
// of the sample interval, in units of 256.
qint64 RunStopHighPart(double intervalMs);

// Writes the run (or stop) key code through "FA10" and "FA11":
// "FA10" := 1, "FA11" := high + 1 (run) or + 2 (stop), "FA10" := 0.
void WriteRunStopCode(CommLink& link, bool run, qint64 highPart);
// "FA11" := 0, the first write of a run or stop command.
void ClearRunStopCode(CommLink& link);
// A run or stop command while no recording runs: all four writes at once.
void RunStopNow(CommLink& link, bool run, int meanExchangeMs);

} // namespace tarvel
