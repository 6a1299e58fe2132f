// Recordings against tarvel-sim on a pseudo-terminal: the sample count and
// values of a sweep, a trigger on the simulator's ramp, the run command and
// a trip, and Stop from another thread.

#include "DemoLink.h"
#include "ScriptedPrompter.h"
#include "SimProcess.h"
#include "TestPaths.h"

#include "catalog/Catalog.h"
#include "jobs/monitor/MonitorItems.h"
#include "jobs/monitor/MonitorRecorder.h"
#include "jobs/monitor/MonitorSession.h"
#include "jobs/monitor/MonitorSetup.h"
#include "jobs/monitor/MonitorTraces.h"
#include "jobs/monitor/RecordingControl.h"
#include "settings/IniFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <QThread>
#include <future>
#include <memory>

using namespace tarvel;

namespace {

// Hands each sample to an optional callback; with none set, samples are ignored. Tests use it to
// act at a chosen sample: press run, make the simulator trip, or release the main thread.
struct Sink : MonitorSink {
    std::function<void(const MonitorSample&)> onSample;
    void sampleTaken(const MonitorSample& s) override
    {
        if (onSample)
            onSample(s);
    }
};

// start() must run first: it fills link, catalog and setup, which useChannels() and recorder()
// use; link stays null until then.
class SimMonitorTest : public testing::Test {
protected:
    void start(const QStringList& waves)
    {
        QStringList args = {"--type", "RVE40", "--cpu", "1.20", "--capacity", "-1K5-2", "--baud", "38400", "--parity",
                            "even", "--protocol", "maker"};
        // Each waveform is appended as its own --wave option after the model and link flags.
        for (const QString& w : waves)
            args << "--wave" << w;
        ASSERT_TRUE(sim.start(args)) << sim.errors().toStdString();
        ASSERT_TRUE(test::LoadDemoModel(app));
        // A busy machine may hold a reply up well beyond a real line's time-out;
        // every sample must still be read.
        link = std::make_unique<test::DemoLink>(app.store, prompter, sim.path, Protocol::Maker, 2000);
        ASSERT_TRUE(link->link.openPort());
        catalog = ReadMonitorCatalog(IniFile::load(app.paths.infoFile(), app.codec), app.selection.type,
                                     app.selection.langPrefix());
        // Both status displays start off; a test that wants the trip display turns it on before
        // useChannels(), since AssignStatusSlots() reads these options.
        app.options.MonAlrmDisp = false;
        app.options.MonTripDisp = false;
        setup = DefaultMonitorSetup();
    }

    void useChannels(const QStringList& keys)
    {
        // Channels are filled in order: the first keys.size() get an item, the rest are disabled,
        // and ApplyItemChoice() runs for every channel either way.
        for (int c = 0; c < kMonitorChannels; ++c) {
            setup.channels[size_t(c)].enabled = c < keys.size();
            if (c < keys.size())
                setup.channels[size_t(c)].item = catalog.itemIndex(keys.at(c));
            ApplyItemChoice(setup, catalog, app.store, c);
        }
        setup.LinkCycleTime = 100;
        // Status slots are assigned last, after all channel choices are in.
        AssignStatusSlots(setup, catalog, app.store, app.options);
    }

    MonitorRecorder recorder()
    {
        // A fresh recorder on each call, over the fixture's shared link, clock, control, traces
        // and sink, so samples land in the fixture's traces.
        return MonitorRecorder(
            RecordingContext{link->link, link->clock, control, traces, sink, catalog, app.options, false}, setup);
    }

    // Declaration order matters: prompter is built before app, which takes it, and members are
    // destroyed in reverse, so the link closes before sim ends the simulator.
    test::SimProcess sim;
    test::ScriptedPrompter prompter;
    AppContext app{test::binDir(), prompter};
    std::unique_ptr<test::DemoLink> link;
    MonitorCatalog catalog;
    MonitorSetup setup;
    MonitorTraces traces;
    RecordingControl control;
    Sink sink;
};

} // namespace

TEST_F(SimMonitorTest, ASweepOfTwoChannelsFollowsTheWaveforms)
{
    // FD00 climbs 1.00 Hz per second; FD03 swings 30..70 % every 4 s.
    start({"FD00=ramp,0,60000,600", "FD03=sine,5000,2000,4"});
    useChannels({"FD00", "FD03"});
    const RecordingOutcome r = recorder().RunSweep(20);
    EXPECT_EQ(r.end, RecordingEnd::Completed);
    EXPECT_EQ(r.SampleCount, 626);
    EXPECT_EQ(r.errorCount, 0);
    ASSERT_EQ(traces.size(0), 626);
    ASSERT_EQ(traces.size(1), 626);
    const double v0 = traces.point(0, 0).value;
    const qint32 t0 = traces.sampleTime(0);
    int off = 0;
    for (int k = 1; k < 626; ++k) {
        // Expected value from the ramp of 1.00 per second: a sample 2500 ms after the first should
        // read v0 + 2.5, within 0.15.
        const double expected = v0 + (traces.sampleTime(k) - t0) / 1000.0;
        // Each read is a few ms into its sample; allow a scheduling delay of 150 ms.
        if (std::abs(traces.point(0, k).value - expected) > 0.15)
            ++off;
    }
    EXPECT_EQ(off, 0) << "the ramp's values follow the sample times";
    double low = 100, high = 0;
    for (int k = 0; k < 626; ++k) {
        low = std::min(low, traces.point(1, k).value);
        high = std::max(high, traces.point(1, k).value);
    }
    // The sine's 30..70 bounds get 0.01 of slack; a span over 30 shows most of its swing was
    // recorded.
    EXPECT_GE(low, 29.99);
    EXPECT_LE(high, 70.01);
    EXPECT_GT(high - low, 30) << "three periods of the sine";
}

TEST_F(SimMonitorTest, ATriggeredSweepFiresOnTheRampAtTheLevel)
{
    start({"FD00=ramp,0,10000,4"}); // 25 Hz per second, 0..100 every 4 s
    useChannels({"FD00"});
    setup.PointsPerChannel = 100;
    // Triggers on channel 0 rising through 50, with 20 as the delay that sets how much history is
    // kept.
    setup.trigger = {true, 0, TriggerSetting::Up, 50, 20};
    int waiting = 0;
    // Counts samples reported in the pre-trigger phase while the recorder waits for the level.
    sink.onSample = [&](const MonitorSample& s) {
        if (s.phase == MonitorSample::PreTrigger)
            ++waiting;
    };
    const RecordingOutcome r = recorder().RunTriggeredSweep(20);
    EXPECT_EQ(r.end, RecordingEnd::Completed);
    // The history holds one fewer than the waiting samples, capped at 20: 12 waiting samples give
    // 11, 40 give 20.
    EXPECT_EQ(r.PreTriggerCount, std::min(20, waiting - 1)) << "the delay's 20 samples, when it waited that long";
    ASSERT_EQ(traces.size(0), 101);
    const int p = r.PreTriggerCount;
    ASSERT_GT(p, 0);
    EXPECT_LE(traces.point(0, p - 1).value, 50) << "the last sample of the history is not above the level";
    EXPECT_GT(traces.point(0, p).value, 50);
    EXPECT_LT(traces.point(0, p).value, 55) << "the first sample after the trigger is just past the level";
    // A strictly rising history also shows the ramp did not wrap from 100 back to 0 inside it.
    for (int j = 1; j < p; ++j)
        EXPECT_GT(traces.point(0, j).value, traces.point(0, j - 1).value) << "the history climbs, in order";
}

TEST_F(SimMonitorTest, TheRunCommandStartsTheMotorAndATripEndsTheRecording)
{
    start({"FD00=const,1234"});
    app.options.MonTripDisp = true;
    app.options.MonTripDataDisp = true;
    useChannels({"FD00", "FD01-10"});
    setup.PointsPerChannel = 400;
    // At sample 3 the run command is requested; at sample 15 the simulator process is sent
    // SIGUSR1, after which the recording must end as Tripped.
    sink.onSample = [&](const MonitorSample& s) {
        if (s.index == 3)
            control.requestRun();
        if (s.index == 15)
            ::kill(pid_t(sim.pid()), SIGUSR1);
    };
    const Catalog inverterCatalog = Catalog::load(app.catalogFile(), app.codec);
    RecordingRequest request;
    request.secondsPerDivision = 0.25; // 50 ms
    const MonitorRun run = StartMonitoring(app, link->link, link->clock, control, traces, sink, setup, catalog,
                                           inverterCatalog, request);
    EXPECT_EQ(run.outcome.end, RecordingEnd::Tripped);
    // 400 points at 50 ms would take 20 s; fewer shows the trip ended the recording early.
    EXPECT_LT(run.outcome.SampleCount, 400);
    bool ran = false;
    // Channel 2 is FD01 bit 10; it must reach TerminalLevel at least once and be 0 at the last
    // sample.
    for (int k = 0; k < traces.size(1); ++k)
        ran = ran || traces.point(1, k).value == setup.TerminalLevel;
    EXPECT_TRUE(ran) << "FD01 bit 10 showed the motor running";
    EXPECT_EQ(traces.point(1, traces.size(1) - 1).value, 0) << "the trip stopped it";
    ASSERT_TRUE(run.tripReportMade);
    const QStringList& report = run.tripReport.ResultDisp;
    EXPECT_EQ(report.value(0), "***** Trip Information *****");
    EXPECT_TRUE(report.contains("Latest trip:OH Overheat")) << report.join('\n').toStdString();
    EXPECT_TRUE(report.contains("Output frequency : 12.34"));
    EXPECT_TRUE(report.contains("Running : OFF"));
    EXPECT_TRUE(report.contains("Trip state : ON"));
}

TEST_F(SimMonitorTest, StopFromAnotherThreadEndsTheWaitForTheNextSample)
{
    start({"FD00=const,500"});
    useChannels({"FD00"});
    // The fixture's link is dropped so the thread's own link is the only one on the pty.
    link.reset();
    std::promise<void> firstSample;
    bool told = false;
    // told limits set_value to the first sample; a second call on the same promise would throw.
    sink.onSample = [&](const MonitorSample&) {
        if (!told)
            firstSample.set_value();
        told = true;
    };
    RecordingOutcome r;
    // The link lives on the recording's thread, as on the program's link thread.
    // Ten seconds per division: the next sample would be two seconds away.
    std::unique_ptr<QThread> recording(QThread::create([&] {
        test::DemoLink own(app.store, prompter, sim.path, Protocol::Maker);
        if (!own.link.openPort()) {
            firstSample.set_value(); // the test fails on the outcome, it does not hang
            return;
        }
        r = MonitorRecorder(RecordingContext{own.link, own.clock, control, traces, sink, catalog, app.options, false},
                            setup)
                .RunSweep(2000);
    }));
    recording->start();
    // Blocks until the recording has its first sample or has failed to open the port.
    firstSample.get_future().wait();
    // Stop comes from this thread while the recording waits for its next sample; wait() joins the
    // thread before r is read, since that thread writes it.
    control.requestStop();
    recording->wait();
    EXPECT_EQ(r.end, RecordingEnd::Stopped);
    EXPECT_EQ(r.samplesTaken, 1);
    EXPECT_EQ(r.SampleCount, 0);
}
