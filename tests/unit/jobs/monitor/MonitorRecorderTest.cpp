// The recording loops on the manual clock: sample times and the deadline
// rule, the repetition of failed reads, the trigger and its history, the
// continuous log, the run and stop commands, the status slots and Stop.

#include "MonitorFixture.h"

#include "jobs/monitor/MonitorCsv.h"
#include "jobs/monitor/MonitorSession.h"
#include "jobs/monitor/MonitorTiming.h"
#include "jobs/monitor/TriggerDetector.h"

#include "catalog/Catalog.h"
#include "text/TextFile.h"

#include <QTemporaryDir>
#include <thread>

using namespace tarvel;
using namespace tarvel::test;

namespace {

// Readings of FD00 (Mul 100) for base values.
QList<quint32> raw(std::initializer_list<double> values)
{
    QList<quint32> out;
    for (double v : values)
        out << quint16(qRound(v * 100));
    return out;
}

} // namespace

// Shares the fixture's manual clock, simulated inverter, traces, log and stop control among the
// recorder cases.
class RecorderTest : public MonitorFixture {};

// Two channels give 625 points. A sweep takes points + 1 = 626 samples, sample k is due at t0 + k
// x 100 ms, and each sample reads FD00 once. FD00 follows read n to 10n, so sample k plots 10k /
// 100 = 0.1k. Mul 100 gives the text two decimals. CH3 is off and stays empty.
TEST_F(RecorderTest, AFullSweepOfTwoChannelsTakes626SamplesOnItsDeadlines)
{
    useChannels({"FD00", "FD03"});
    ASSERT_EQ(setup.PointsPerChannel, 625);
    inverter.follow(0xFD00, [](int n) { return quint16(n * 10); });
    const qint64 t0 = clock.nowMs();
    const RecordingOutcome r = recorder().RunSweep(100);
    EXPECT_EQ(r.end, RecordingEnd::Completed);
    EXPECT_EQ(r.SampleCount, 626);
    EXPECT_EQ(traces.sampleCount(), 626);
    ASSERT_EQ(traces.size(0), 626);
    EXPECT_EQ(traces.size(1), 626);
    EXPECT_EQ(traces.size(2), 0);
    for (int k = 0; k < 626; ++k) {
        ASSERT_EQ(traces.sampleTime(k), k * 100) << k;
        ASSERT_DOUBLE_EQ(traces.point(0, k).value, k * 0.1) << k;
        ASSERT_EQ(log.samples[size_t(k)].deadlineMs, t0 + k * 100);
    }
    EXPECT_EQ(log.samples[3].valueTexts[0], "0.30");
    EXPECT_EQ(inverter.readsOf(0xFD00), 626);
    EXPECT_EQ(r.errorCount, 0);
}

// The long timeout keeps the 245 ms read from failing. Sample 3 starts at 300, its FD00 read takes
// 245 ms and FD03 takes 5 ms, so it ends at 550. Sample 4 starts there and sample 5 follows at
// 560. Sample 6 is due at 600 again because deadlines stay at t0 + k x 100.
TEST_F(RecorderTest, ALateSampleIsFollowedAtOnceAndTheDeadlinesDoNotDrift)
{
    useChannels({"FD00", "FD03"});
    setup.PointsPerChannel = 8;
    CommSettings slow = link.settings();
    slow.timeoutMs = 1000;
    link.setSettings(slow);
    // Sample 3's first read takes 245 ms instead of 5: it ends at 550.
    inverter.setExtraDelay([](quint16 comNo, int n) { return comNo == 0xFD00 && n == 3 ? 240 : 0; });
    const qint64 t0 = clock.nowMs();
    (void)recorder().RunSweep(100);
    EXPECT_EQ(sampleTimes(), (std::vector<qint64>{0, 100, 200, 300, 550, 560, 600, 700, 800}))
        << "samples 4 and 5 are due at 400 and 500: both late, both at once; 6 is due at 600 again";
    EXPECT_EQ(log.samples[4].deadlineMs, t0 + 400);
    EXPECT_EQ(log.samples[4].startedMs, t0 + 550);
    // A late sample has nothing to wait for: its deadline passed during the reads.
    EXPECT_EQ(clock.deadlines().size(), 7u);
}

// A silent read still uses up its sequence entry, so read 1 returns 2. Sample 0 has no earlier
// point and plots the failed reading's 0. Sample 3 repeats 3. Both show "Err." and count as
// errors.
TEST_F(RecorderTest, AFailedReadRepeatsThePreviousPointFromTheSecondSampleOn)
{
    useChannels({"FD00"});
    setup.PointsPerChannel = 5;
    inverter.sequence(0xFD00, raw({1, 2, 3, 4, 5, 6}));
    inverter.silentOn(0xFD00, 0);
    inverter.silentOn(0xFD00, 3);
    const RecordingOutcome r = recorder().RunSweep(1000);
    EXPECT_EQ(values(0), (std::vector<double>{0, 2, 3, 3, 5, 6}))
        << "the failed first sample plots the failed reading's 0; the fourth repeats the third";
    EXPECT_EQ(log.samples[0].valueTexts[0], "Err.");
    EXPECT_EQ(log.samples[3].valueTexts[0], "Err.");
    EXPECT_EQ(log.samples[1].valueTexts[0], "2.00");
    EXPECT_EQ(r.errorCount, 2);
    ASSERT_FALSE(log.statuses.empty());
    EXPECT_EQ(log.statuses.back().errorCount, 2);
}

// A detector arms once it sees the side opposite the slope and fires on the first value past the
// level after that. A value exactly on the level sets no side. Both slopes arm on either side.
TEST(TriggerDetector, FiresOnACrossingAfterTheFirstSample)
{
    struct Case {
        int slope;
        std::vector<double> values;
        int fires; // index of the value that fires, -1 none
        const char* why;
    };
    const Case cases[] = {
        {TriggerSetting::Up, {60, 40, 45, 55}, 3, "starts above: needs below, then above"},
        {TriggerSetting::Up, {40, 60}, 1, "starts below"},
        {TriggerSetting::Up, {60, 70, 80}, -1, "never below"},
        {TriggerSetting::Down, {40, 60, 55, 45}, 3, "starts below: needs above, then below"},
        {TriggerSetting::Down, {60, 40}, 1, "starts above"},
        {TriggerSetting::Both, {60, 40}, 1, "down"},
        {TriggerSetting::Both, {40, 60}, 1, "up"},
        {TriggerSetting::Up, {50, 50, 60}, -1, "on the level tells nothing; the first side seen is above"},
        {TriggerSetting::Up, {50, 40, 50, 51}, 3, "on the level changes nothing"},
    };
    for (const Case& c : cases) {
        TriggerDetector d(50, c.slope, 1.0, 0);
        int fired = -1;
        for (size_t i = 0; i < c.values.size() && fired < 0; ++i)
            if (d.feed(c.values[i]))
                fired = int(i);
        EXPECT_EQ(fired, c.fires) << c.why;
    }
    // Fixed point with four decimals: 0.5 x value + 10 against 40.
    TriggerDetector scaled(40, TriggerSetting::Up, 0.5, 10);
    // 0.5 x 59.99 + 10 = 39.995 is held as 399950, just under 400000, so it arms. 60.01 gives
    // 40.005 and fires.
    EXPECT_EQ(scaled.scaled(59.99), 399950);
    EXPECT_FALSE(scaled.feed(59.99));
    EXPECT_TRUE(scaled.feed(60.01));
    TriggerDetector exact(40, TriggerSetting::Up, 0.3, 0);
    EXPECT_EQ(exact.scaled(133.3334), 400000) << "rounded to four decimals before the multiplier";
}

// 60 starts above, 40 arms and 55 at read 3 fires. Delay 0 keeps no history, and the trigger
// sample is not plotted. Points + 1 = 6 samples follow from 70, timed from the trigger, so ten
// reads in all.
TEST_F(RecorderTest, TriggeredSweepWithoutDelayPlotsFromTheSampleAfterTheTrigger)
{
    useChannels({"FD00"});
    setup.PointsPerChannel = 5;
    setup.trigger = {true, 0, TriggerSetting::Up, 50, 0};
    inverter.sequence(0xFD00, raw({60, 40, 45, 55, 70, 71, 72, 73, 74, 75}));
    const RecordingOutcome r = recorder().RunTriggeredSweep(100);
    EXPECT_EQ(r.end, RecordingEnd::Completed);
    EXPECT_EQ(r.PreTriggerCount, 0);
    EXPECT_EQ(r.samplesTaken, 4 + 6);
    EXPECT_EQ(values(0), (std::vector<double>{70, 71, 72, 73, 74, 75}));
    EXPECT_EQ(xs(0), (std::vector<double>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(r.SampleCount, 6);
    EXPECT_EQ(traces.sampleTime(0), 0) << "counted from the trigger";
    EXPECT_EQ(traces.sampleTime(5), 500);
    ASSERT_GE(log.statuses.size(), 2u);
    EXPECT_TRUE(log.statuses.front().waitingForTrigger);
    EXPECT_FALSE(log.statuses.back().waitingForTrigger);
    EXPECT_TRUE(log.statuses.back().triggered);
}

// Delay 50 of 10 points keeps five history samples. 60 at read 8 fires, so reads 3 to 7 (values 4
// to 8) form the history. Those are timed from the wait's start, 300 to 700 ms. Six post-trigger
// samples follow from 61.
TEST_F(RecorderTest, TheHistoryBeforeTheTriggerHoldsTheDelaysShare)
{
    useChannels({"FD00"});
    setup.PointsPerChannel = 10;
    setup.trigger = {true, 0, TriggerSetting::Up, 50, 50}; // 5 samples of history
    inverter.sequence(0xFD00, raw({1, 2, 3, 4, 5, 6, 7, 8, 60, 61, 62, 63, 64, 65, 66}));
    const RecordingOutcome r = recorder().RunTriggeredSweep(100);
    EXPECT_EQ(r.PreTriggerCount, 5);
    EXPECT_EQ(values(0), (std::vector<double>{4, 5, 6, 7, 8, 61, 62, 63, 64, 65, 66}))
        << "the last five samples before the trigger, not the trigger sample 60";
    EXPECT_EQ(xs(0), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(r.SampleCount, 11);
    const std::vector<qint32> t = traces.sampleTimes();
    EXPECT_EQ(std::vector<qint32>(t.begin(), t.begin() + 11),
              (std::vector<qint32>{300, 400, 500, 600, 700, 0, 100, 200, 300, 400, 500}))
        << "history from the wait's start, the rest from the trigger";
    EXPECT_EQ(log.statuses.back().preTriggerCount, 5);
}

TEST_F(RecorderTest, ErrorRulesAroundTheTrigger)
{
    useChannels({"FD00"});
    setup.PointsPerChannel = 6;
    setup.trigger = {true, 0, TriggerSetting::Up, 50, 50}; // 3 samples of history
    struct Case {
        std::vector<int> silentReads;
        std::vector<double> expected;
        int errors;
        const char* why;
    };
    // Reads 0..3 wait (10, 11, 12 below, 60 fires); reads 4.. follow the trigger at x = 3..6.
    const Case cases[] = {
        {{0}, {0, 11, 12, 61, 62, 63, 64}, 0, "a failed first pre-trigger read keeps 0, uncounted"},
        {{1}, {10, 10, 12, 61, 62, 63, 64}, 0, "later pre-trigger failures repeat, uncounted"},
        {{4}, {10, 11, 12, 0, 62, 63, 64}, 1, "the first post-trigger sample plots 0"},
        {{5}, {10, 11, 12, 61, 0, 63, 64}, 1, "so does the second"},
        {{6}, {10, 11, 12, 61, 62, 62, 64}, 1, "the third repeats"},
    };
    // Each case clears the traces, log, read counter and silences, so that silentOn's read numbers
    // and the sequence refer to the same reads.
    for (const Case& c : cases) {
        traces.clear();
        log = RecordingLog();
        inverter.restartReads();
        inverter.clearSilence();
        for (int n : c.silentReads)
            inverter.silentOn(0xFD00, n);
        inverter.sequence(0xFD00, raw({10, 11, 12, 60, 61, 62, 63, 64}));
        const RecordingOutcome r = recorder().RunTriggeredSweep(1000);
        EXPECT_EQ(values(0), c.expected) << c.why;
        EXPECT_EQ(r.errorCount, c.errors) << c.why;
    }
}

// The readings are 1, 2, 3 and so on, all below 50, so nothing fires. Stop comes in sample 3's
// callback, and sample 3 (value 4) is dropped from the history, leaving 1, 2, 3. One more read,
// value 5, is plotted as the post-trigger sample, five reads in all.
TEST_F(RecorderTest, StopWhileWaitingForTheTriggerTakesOnePostTriggerSample)
{
    useChannels({"FD00"});
    setup.PointsPerChannel = 10;
    setup.trigger = {true, 0, TriggerSetting::Up, 50, 50};
    inverter.follow(0xFD00, [](int n) { return quint16(100 * (n + 1)); });
    log.onSample = [this](const MonitorSample& s) {
        if (s.phase == MonitorSample::PreTrigger && s.index == 3)
            control.requestStop();
    };
    const RecordingOutcome r = recorder().RunTriggeredSweep(1000);
    EXPECT_EQ(r.end, RecordingEnd::Stopped);
    EXPECT_EQ(r.PreTriggerCount, 3);
    EXPECT_EQ(r.SampleCount, 3) << "the sample during whose wait Stop came is not counted";
    EXPECT_EQ(values(0), (std::vector<double>{1, 2, 3, 5})) << "the history, then the one post-trigger sample";
    EXPECT_EQ(r.samplesTaken, 5);
}

// Stop comes in sample 4's callback. Sample 4 stays plotted but is not counted, and no further
// deadline is waited on.
TEST_F(RecorderTest, StopDuringASweepEndsAfterTheSampleOfItsWait)
{
    useChannels({"FD00"});
    log.onSample = [this](const MonitorSample& s) {
        if (s.index == 4)
            control.requestStop();
    };
    const RecordingOutcome r = recorder().RunSweep(5000);
    EXPECT_EQ(r.end, RecordingEnd::Stopped);
    EXPECT_EQ(r.SampleCount, 4);
    EXPECT_EQ(traces.size(0), 5) << "the stopped sample stays on the chart";
    EXPECT_EQ(clock.deadlines().size(), 4u) << "no wait after Stop";
}

// A run request in sample 1 and a halt in sample 2. Each is sent as FA11 := 0, FA10 := 1, FA11 :=
// H + code and FA10 := 0, with code 1 for run and 2 for halt.
TEST_F(RecorderTest, RunAndStopCommandsFollowTheSampleAfterTheirFirstWrite)
{
    useChannels({"FD00"});
    setup.PointsPerChannel = 4;
    log.onSample = [this](const MonitorSample& s) {
        if (s.index == 1)
            control.requestRun();
        if (s.index == 2)
            control.requestHalt();
    };
    (void)recorder().RunSweep(3500); // 17.5 s/div
    // H = 875 x 256 = 224000: H + 1 and H + 2 go out in the word's 16 bits.
    EXPECT_EQ(RunStopHighPart(3500), 224000);
    // 224001 and 224002 are kept to 16 bits: 224001 - 3 x 65536 = 27393.
    EXPECT_EQ(inverter.writes(), QStringList({"FA11=0", "FA10=1", "FA11=27393", "FA10=0", "FA11=0", "FA10=1",
                                              "FA11=27394", "FA10=0"}));
    // The order against the reads: FA11 := 0 in the wait after sample 1, the rest after sample 2's read.
    QStringList order;
    for (const InProcessInverter::Request& q : inverter.requests())
        order << (q.command == 'R' ? QStringLiteral("R") : QStringLiteral("W"));
    EXPECT_EQ(order.join(QString()), "RRWRWWWWRWWWR");

    // Clearing the log compares only RunStopNow's writes. Its argument 37 gives H = 9 x 256 by
    // integer division.
    inverter.clearLog();
    RunStopNow(link, true, 37);
    EXPECT_EQ(inverter.writes(), QStringList({"FA11=0", "FA10=1", "FA11=2305", "FA10=0"}))
        << "without a recording: (37 / 4) x 256 + 1 at once";
}

// FD00 plus the alarm and trip slots makes three active. Alarm read 2 is silent, giving one error.
// Trip code 16 at read 3 ends the recording as Tripped after three counted samples and four logged
// ones. Alarm 5 names bits 0 and 2, and 4 names bit 2 only, using the fixture catalogue's alarm
// names.
TEST_F(RecorderTest, StatusSlotsShowAlarmsAndATripEndsTheRecording)
{
    app.options.MonAlrmDisp = true;
    app.options.MonTripDisp = true;
    app.options.MonTripDataDisp = true;
    useChannels({"FD00"});
    EXPECT_EQ(setup.ActiveCount, 3);
    inverter.sequence(0xFC91, {5, 5, 0, 4});
    inverter.silentOn(0xFC91, 2);
    inverter.sequence(0xFC90, {0, 0, 0, 16, 0});
    const RecordingOutcome r = recorder().RunSweep(1000);
    EXPECT_EQ(r.end, RecordingEnd::Tripped);
    EXPECT_TRUE(r.Tripped);
    EXPECT_EQ(r.SampleCount, 3);
    EXPECT_EQ(r.errorCount, 1) << "the failed alarm read";
    ASSERT_EQ(log.samples.size(), 4u);
    const MonitorStatus& last = log.statuses.back();
    EXPECT_EQ(last.alarmText, "Inverter overload alarm,");
    EXPECT_EQ(last.tripText, "OH Overheat");
    EXPECT_TRUE(last.tripped);
    bool sawAlarm = false;
    for (const MonitorStatus& s : log.statuses)
        sawAlarm = sawAlarm || s.alarmText == "Overcurrent alarm,Inverter overload alarm,";
    EXPECT_TRUE(sawAlarm);
}

TEST_F(RecorderTest, ContinuousPlans)
{
    // 120 min at 10 s per point plans 720 samples. The reduction factor is how many samples one
    // plotted point averages: 2 here, 1 for short or sparse runs, 200 for a day at 10 s.
    ContinuousPlan p = PlanContinuous(120, 10, 1250);
    EXPECT_EQ(p.plannedSamples, 720u);
    EXPECT_EQ(p.estimatedKb, 61);
    EXPECT_DOUBLE_EQ(p.pointsPerDivisionBase, 69.12);
    EXPECT_EQ(p.ReductionFactor, 2);
    EXPECT_EQ(p.secondsPerDivision, 100);
    p = PlanContinuous(30, 300, 1250);
    EXPECT_EQ(p.plannedSamples, 6u);
    EXPECT_EQ(p.estimatedKb, 1) << "a negative estimate becomes 1";
    EXPECT_EQ(p.ReductionFactor, 1);
    p = PlanContinuous(1440, 10, 1250);
    EXPECT_EQ(p.ReductionFactor, 200) << "5 x 10 x d > 1440 x 8640 / 1250 = 9953.28";
    EXPECT_EQ(PlanContinuous(60, 20, 1250).ReductionFactor, 1) << "B = 7.2 < 100";
}

// The run logs samples 0 to 720, up to 7200000 ms, and the 722nd sample ends it. Pairs are
// averaged into 361 points: point 10 is the mean of samples 20 and 21, 2.0 and 2.1. The CSV has
// five header lines, with "-" for unused channels. Rows give the time in ms and six decimals per
// channel.
TEST_F(RecorderTest, ContinuousRecordingLogsEverySampleAndPlotsMeans)
{
    QTemporaryDir dir;
    useChannels({"FD00"});
    inverter.follow(0xFD00, [](int n) { return quint16(n * 10); });
    const ContinuousPlan plan = PlanContinuous(120, 10, setup.PointsPerChannel);
    ASSERT_EQ(plan.ReductionFactor, 2);
    ContinuousLog file(app.codec, false);
    const QString path = dir.filePath("log.csv");
    ASSERT_TRUE(StartContinuousLog(app, setup, catalog, plan, path, file).ok);
    const RecordingOutcome r = recorder().RunContinuous(plan, file);
    file.close();
    EXPECT_EQ(r.end, RecordingEnd::Completed);
    EXPECT_EQ(r.samplesTaken, 722) << "the sample past 120 min ends the recording";
    EXPECT_EQ(r.rowsLogged, 721);
    ASSERT_EQ(traces.size(0), 361);
    EXPECT_DOUBLE_EQ(traces.point(0, 0).value, 0.05) << "the mean of samples 0 and 1";
    EXPECT_DOUBLE_EQ(traces.point(0, 10).value, 2.05);
    EXPECT_EQ(traces.size(5), 361) << "every trace scrolls on";

    const TextReadResult text = readTextLines(path, app.codec);
    ASSERT_TRUE(text.ok);
    ASSERT_EQ(text.lines.size(), 5 + 721);
    EXPECT_EQ(text.lines[0], "RVE40-1K5-2");
    EXPECT_EQ(text.lines[1], "120(min)");
    EXPECT_EQ(text.lines[2], "10(s/point)");
    EXPECT_EQ(text.lines[3], "Channel,Output frequency,-,-,-,-,-,-,-,-,-");
    EXPECT_EQ(text.lines[4], " ,(CH1),(CH2),(CH3),(CH4),(CH5),(CH6),(CH7),(CH8),(CH9),(CH10)");
    EXPECT_EQ(text.lines[6], "10000,0.100000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,0.000000,"
                             "0.000000,0.000000");
    EXPECT_TRUE(text.lines.last().startsWith("7200000,72.000000,"));
}

// With decimal commas, fields are split by ';', and values use ',' with no padded decimals ("1,5",
// "0"). FD00 reads 150 + n, so sample 2 shows 1,52. Stop in sample 2's callback still logs that
// row, and the run request is not served, so nothing is written.
TEST_F(RecorderTest, AnInterruptedContinuousLogKeepsItsRowsWithDecimalCommas)
{
    QTemporaryDir dir;
    app.DecimalComma = true;
    useChannels({"FD00", "FD03"});
    inverter.follow(0xFD00, [](int n) { return quint16(150 + n); });
    log.onSample = [this](const MonitorSample& s) {
        if (s.index == 2)
            control.requestStop();
    };
    const ContinuousPlan plan = PlanContinuous(30, 10, setup.PointsPerChannel);
    ContinuousLog file(app.codec, true);
    const QString path = dir.filePath("log.csv");
    ASSERT_TRUE(StartContinuousLog(app, setup, catalog, plan, path, file).ok);
    // The run and stop commands are not served in this mode.
    control.requestRun();
    const RecordingOutcome r = recorder().RunContinuous(plan, file);
    EXPECT_EQ(r.end, RecordingEnd::Stopped);
    EXPECT_TRUE(inverter.writes().isEmpty());
    const TextReadResult text = readTextLines(path, app.codec);
    ASSERT_TRUE(text.ok);
    ASSERT_EQ(text.lines.size(), 5 + 3) << "the sample Stop came after is logged too";
    EXPECT_EQ(text.lines[3], "Channel;Output frequency;Output current;-;-;-;-;-;-;-;-");
    EXPECT_EQ(text.lines[5], "0;1,5;0;0;0;0;0;0;0;0;0");
    EXPECT_EQ(text.lines[7], "20000;1,52;0;0;0;0;0;0;0;0;0");
}

// The lock signal fires on at the start and off at the end. CheckComLink is refused while
// monitoring. The trip at the second FC90 read triggers a report. FE10 = 16 names the latest trip,
// FD00 = 1234 shows 12.34, and FD06 = 2 (bit 1 only) shows terminal R on and F off.
TEST_F(RecorderTest, StartMonitoringLocksTheLinkAndReportsATrip)
{
    app.options.MonTripDisp = true;
    app.options.MonTripDataDisp = true;
    useChannels({"FD00", "FD06-1"});
    inverter.sequence(0xFC90, {0, 16});
    inverter.set(0xFD00, 1234);
    inverter.set(0xFD06, 2);
    inverter.set(0xFE10, 16);
    std::vector<bool> locks;
    QObject::connect(&link, &CommLink::LockMainWhileMonitoring, [&](bool on) { locks.push_back(on); });
    bool checkedDuringRecording = true;
    log.onSample = [&](const MonitorSample&) {
        checkedDuringRecording = link.monitoringActive() && !link.CheckComLink();
    };
    const Catalog inverterCatalog = Catalog::load(app.catalogFile(), app.codec);
    RecordingRequest request;
    request.secondsPerDivision = 1;
    const MonitorRun run = StartMonitoring(app, link, clock, control, traces, log, setup, catalog, inverterCatalog, request);
    EXPECT_EQ(run.outcome.end, RecordingEnd::Tripped);
    EXPECT_TRUE(checkedDuringRecording) << "link checks are refused while recording";
    EXPECT_EQ(locks, (std::vector<bool>{true, false}));
    EXPECT_FALSE(link.monitoringActive());
    EXPECT_EQ(app.flags.mode, TransferMode::Monitoring);
    ASSERT_TRUE(run.tripReportMade);
    const QStringList& lines = run.tripReport.ResultDisp;
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), "***** Trip Information *****");
    EXPECT_TRUE(lines.contains("Latest trip:OH Overheat")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("Output frequency : 12.34"));
    EXPECT_TRUE(lines.contains("Input terminal R : ON"));
    EXPECT_TRUE(lines.contains("Input terminal F : OFF"));
}

// With no enabled channel, StartMonitoring prompts and returns NotStarted. A port that fails to
// open gives two prompts and does not leave the link in monitoring. log.ends records one end for
// each refused start.
TEST_F(RecorderTest, StartMonitoringRefusesWithoutLinkOrChannels)
{
    useChannels({});
    prompter.expect("No monitor channel is selected.");
    RecordingRequest request;
    const Catalog none;
    MonitorRun run = StartMonitoring(app, link, clock, control, traces, log, setup, catalog, none, request);
    EXPECT_EQ(run.outcome.end, RecordingEnd::NotStarted);

    useChannels({"FD00"});
    port.setOpenResult(false);
    prompter.expect("Usable serial port");
    prompter.expect("Communication with the inverter failed.");
    run = StartMonitoring(app, link, clock, control, traces, log, setup, catalog, none, request);
    EXPECT_EQ(run.outcome.end, RecordingEnd::NotStarted);
    EXPECT_FALSE(link.monitoringActive());
    EXPECT_EQ(log.ends.size(), 2u);
}

// A real clock and a second thread. sleepUntilMs returns false when the wake handle ends the wait
// and true when the deadline passes. requestStop may run before the thread starts waiting; the
// notification is kept until reset, so the last 1 ms sleep reaches its deadline.
TEST(RecordingControl, StopWakesADeadlineWaitOnAnotherThread)
{
    SystemClock clock;
    RecordingControl control;
    bool reached = true;
    std::thread waiter([&] { reached = clock.sleepUntilMs(clock.nowMs() + 600000, &control.wake()); });
    control.requestStop();
    waiter.join();
    EXPECT_FALSE(reached) << "woken by Stop, not by the deadline ten minutes away";
    EXPECT_TRUE(control.stopRequested());
    control.reset();
    EXPECT_FALSE(control.stopRequested());
    EXPECT_TRUE(clock.sleepUntilMs(clock.nowMs() + 1, &control.wake())) << "reset took the old notification";
}
