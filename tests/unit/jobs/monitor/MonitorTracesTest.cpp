// The trace model a chart observes, and the link cycle measurement.

#include "MonitorFixture.h"

#include "jobs/monitor/MonitorTiming.h"

using namespace tarvel;
using namespace tarvel::test;

namespace {

// Observed turns every notice from MonitorTraces into a string in the order it came, so one
// comparison of the list checks both which notices were sent and their order.
struct Observed : MonitorTraces::Observer {
    QStringList events;
    void tracesCleared() override { events << "cleared"; }
    void pointsAdded(int channel, int first, int count) override
    {
        events << QStringLiteral("added %1 %2 %3").arg(channel).arg(first).arg(count);
    }
    void pointsDropped(int channel, int count) override { events << QStringLiteral("dropped %1 %2").arg(channel).arg(count); }
    void traceRescaled(int channel) override { events << QStringLiteral("rescaled %1").arg(channel); }
};

} // namespace

TEST(MonitorTraces, PointsKeepTheirBaseValueAndFollowMultiplierAndOffset)
{
    MonitorTraces traces;
    Observed seen;
    traces.addObserver(&seen);
    traces.append(2, 0, 10);
    traces.append(2, 1, 20);
    traces.setScale(2, 2.0, 0);
    // With multiplier 2 and offset 0, the base values 10 and 20 at x 0 and 1 are charted as 20 and
    // 40.
    EXPECT_EQ(traces.chartPoints(2, 0, 5), (QList<QPointF>{{0, 20}, {1, 40}})) << "multiplier 1.0 to 2.0 doubles them";
    traces.setScale(2, 2.0, 25);
    // Point 1 is charted as its base value 20 times 2 plus 25, which is 65.
    EXPECT_DOUBLE_EQ(traces.y(2, 1), 65) << "an offset of 25 raises every point";
    EXPECT_DOUBLE_EQ(traces.point(2, 1).value, 20) << "the base value stays as read";
    // This repeats multiplier 2 and offset 25. The expected list below holds only two rescaled
    // notices for three setScale calls, so an unchanged scale sends no notice.
    traces.setScale(2, 2.0, 25);
    EXPECT_EQ(seen.events, QStringList({"added 2 0 1", "added 2 1 1", "rescaled 2", "rescaled 2"}))
        << "no notice when nothing changed";

    // A point with a smaller x goes before the others: the history after a trigger.
    traces.append(2, 5, 1);
    // The points are at x 0, 1 and 5, so x 3 is inserted at index 2 rather than appended. The
    // notice names index 2, and lastX still reports 5.
    traces.append(2, 3, 2);
    EXPECT_EQ(seen.events.last(), "added 2 2 1");
    EXPECT_DOUBLE_EQ(traces.lastX(2), 5);
    EXPECT_EQ(traces.point(2, 2).x, 3);
    traces.clear();
    EXPECT_EQ(traces.size(2), 0);
    EXPECT_EQ(seen.events.last(), "cleared");
    // Once the observer is removed, the append on channel 0 records nothing, so the last event
    // stays "cleared".
    traces.removeObserver(&seen);
    traces.append(0, 0, 1);
    EXPECT_EQ(seen.events.last(), "cleared");
}

TEST(MonitorTraces, AContinuousTraceKeepsABoundedWindow)
{
    // The window holds 3 points. Appending x 0 to 4 fills it with the first three, and each later
    // point drops one from the front and is added at index 2, so x 2 ends up first. mid(3) skips
    // the three initial "added" notices.
    MonitorTraces traces(3);
    Observed seen;
    traces.addObserver(&seen);
    for (int x = 0; x < 5; ++x)
        traces.append(0, x, x * 10);
    EXPECT_EQ(traces.size(0), 3);
    EXPECT_EQ(traces.point(0, 0).x, 2);
    EXPECT_EQ(seen.events.mid(3), QStringList({"dropped 0 1", "added 0 2 1", "dropped 0 1", "added 0 2 1"}));
    // The sample store has 1251 entries, so 1250 is its last index and writing at 1251 changes
    // nothing.
    traces.setSampleTime(1250, 99);
    traces.setSampleTime(1251, 7); // past the sample store: ignored
    EXPECT_EQ(traces.sampleTime(1250), 99);
    EXPECT_EQ(traces.sampleTimes().size(), 1251u);
}

class LinkCycleTest : public MonitorFixture {};

TEST_F(LinkCycleTest, MeasuresReadsOfCh2)
{
    useChannels({"FD00", "FD03"});
    inverter.setReplyDelay(37);
    app.options.ComChkTimes = 4;
    app.options.ComSpMarg = 50;
    // The measurement reads CH2's item ComChkTimes times, here 4. It writes the cycle both into
    // the returned LinkCycle and into setup.
    const LinkCycle c = MeasureLinkCycle(link, clock, setup, app.options);
    EXPECT_TRUE(c.linkUp);
    EXPECT_EQ(c.MeanExchangeTime, 37);
    EXPECT_EQ(c.LinkCycleTime, 100);
    EXPECT_EQ(setup.LinkCycleTime, 100);
    EXPECT_EQ(inverter.readsOf(0xFD03), 4) << "CH2's item";

    // When the port does not open, a prompt is expected and the cycle falls back to 500, which is
    // also stored in setup.
    port.setOpenResult(false);
    prompter.expect("Usable serial port");
    EXPECT_EQ(MeasureLinkCycle(link, clock, setup, app.options).LinkCycleTime, 500);
    EXPECT_EQ(setup.LinkCycleTime, 500);
}
