// The chart's arithmetic, its traces following the data model, and the pictures.

#include "GuiTestSupport.h"

#include "monitor/MonitorChart.h"
#include "monitor/MonitorChartMath.h"
#include "monitor/MonitorPictures.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

using namespace tarvel;
using namespace tarvel::gui;

// The expected ranges fit a view that keeps its width of 100 and moves only once the newest point
// is within five of its right edge. 95 + 5 = 100 still fits, 96 + 5 = 101 gives 1..101, and 200 +
// 5 = 205 jumps straight to 105..205.
TEST(MonitorChartMath, ScrollKeepsTheNewestPointFiveSamplesFromTheEdge)
{
    const AxisRange start{0, 100};
    EXPECT_EQ(ScrollForPoint(start, 95), start) << "not yet at the edge";
    EXPECT_EQ(ScrollForPoint(start, 96), (AxisRange{1, 101})) << "the first scroll";
    EXPECT_EQ(ScrollForPoint({1, 101}, 200), (AxisRange{105, 205}));
    // A triggered sweep's view begins at the history's end.
    EXPECT_EQ(ScrollForPoint({40, 140}, 136), (AxisRange{41, 141}));
    // These results fit the percentage of the recording that a 100-wide view covers, rounded to
    // nearest: 100 of 300 is 33.3, giving 33, and 100 of 631 is about 15.8, giving 16.
    EXPECT_EQ(ScopeForFullRange(100), 100);
    EXPECT_EQ(ScopeForFullRange(300), 33);
    EXPECT_EQ(ScopeForFullRange(631), 16);
}

// One row of the zoom table; the sign of clickPixel makes the test body call either ApplyScope or
// ClickZoom.
struct ZoomCase {
    const char* what;
    AxisRange current;
    int percent;
    int fullRange;
    double clickPixel; // negative: no shift (the scope entry)
    AxisRange expected;
};

class ZoomArithmetic : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomArithmetic, WidthFollowsTheScope)
{
    // With the 200 and 400 passed to ClickZoom, the cases below put pixel 200 at the middle of the
    // current view and pixel 300 three quarters in, so on 0..300 these clicks mean times 150 and
    // 225.
    const ZoomCase& z = GetParam();
    const AxisRange r = z.clickPixel < 0 ? ApplyScope(z.current, z.percent, z.fullRange)
                                         : ClickZoom(z.current, z.percent, z.fullRange, z.clickPixel, 200, 400);
    EXPECT_EQ(r, z.expected) << z.what << ": " << r.min << ".." << r.max;
}

// The scope cases fit a view that keeps its start and is moved back when it would pass the end: 50
// % of 300 is 150 wide, so 200..300 would become 200..350 and is moved to 150..300. A click at 225
// centres a 150-wide view there, giving 150..300. In the narrow case, 20 % of 300 is 60 wide
// around 115, giving 85..145.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZoomArithmetic,
    ::testing::Values(ZoomCase{"scope 50 of 300", {0, 300}, 50, 300, -1, {0, 150}},
                      ZoomCase{"scope past the end moves left", {200, 300}, 50, 300, -1, {150, 300}},
                      ZoomCase{"click in the centre narrows around it", {0, 300}, 50, 300, 200, {75, 225}},
                      ZoomCase{"click right of the centre shifts right", {0, 300}, 50, 300, 300, {150, 300}},
                      ZoomCase{"click left shifts left, never below 0", {0, 300}, 50, 300, 0, {0, 150}},
                      ZoomCase{"wider from a narrow view", {100, 130}, 20, 300, 200, {85, 145}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(MonitorChartMath, PanAndWheelStayWithinTheRecording)
{
    // ClampPan moves a view that lies partly outside 0..300 back inside and keeps its width of
    // 100.
    EXPECT_EQ(ClampPan({-20, 80}, 300), (AxisRange{0, 100}));
    EXPECT_EQ(ClampPan({250, 350}, 300), (AxisRange{200, 300}));
    EXPECT_EQ(ClampPan({50, 150}, 300), (AxisRange{50, 150}));
    // The sample under the pointer stays where it is.
    const AxisRange closer = WheelZoom({0, 300}, 1, 150, 300);
    // One wheel step narrows 300 to 255, that is by 15 %, and keeps time 150 at half the view. A
    // large positive delta stops at 10 % of the recording, and a large negative one at the whole
    // recording.
    EXPECT_NEAR(closer.width(), 255, 1e-9);
    EXPECT_NEAR((150 - closer.min) / closer.width(), 0.5, 1e-9);
    EXPECT_NEAR(WheelZoom({0, 300}, 40, 150, 300).width(), 30, 1e-9) << "10 % at least";
    EXPECT_EQ(WheelZoom({100, 200}, -40, 150, 300), (AxisRange{0, 300})) << "the whole recording at most";
}

TEST(MonitorChartMath, TriggerMarkerMapsLevelsToPixelsAndBack)
{
    // Plot from pixel 13 to 238, levels 0..100: the marker's centre is 7 below its top.
    EXPECT_EQ(MarkerTopForLevel(0, 100, 13, 238), 231);
    EXPECT_EQ(MarkerTopForLevel(100, 100, 13, 238), 6);
    // Level 50 puts the centre halfway between 13 and 238, at 125.5, so the top 118.5 is rounded
    // to 119.
    EXPECT_EQ(MarkerTopForLevel(50, 100, 13, 238), 119);
    EXPECT_EQ(MarkerTopForLevel(250, 250, 13, 238), 6);
    EXPECT_EQ(MarkerTopForLevel(-5, 100, 13, 238), 231) << "never below the plot";
    // A level above the max returns a top smaller than 6, the top for the plot's upper edge; the
    // expectation reads that as not shown.
    EXPECT_LT(MarkerTopForLevel(300, 100, 13, 238), 13 - 7) << "above the plot: not shown";
    // Mapping a level to a top and back may be off by one, because the top is a whole pixel.
    for (int level : {0, 10, 50, 73, 100})
        EXPECT_NEAR(LevelForMarkerTop(MarkerTopForLevel(level, 100, 13, 238), 100, 13, 238), level, 1) << level;
    // Drag positions outside the plot clamp to the max and to 0.
    EXPECT_EQ(LevelForMarkerTop(-100, 100, 13, 238), 100) << "dragged above the plot";
    EXPECT_EQ(LevelForMarkerTop(500, 100, 13, 238), 0) << "dragged below it";
    // "Max." 250: the same level sits lower on the plot.
    EXPECT_GT(MarkerTopForLevel(50, 250, 13, 238), MarkerTopForLevel(50, 100, 13, 238));
}

TEST(MonitorChartMath, SlopeCyclesAndTheSourceMovesToTheNextTickedChannel)
{
    // The slope index cycles through three values: 0, 1, 2, then 0 again.
    EXPECT_EQ(NextSlope(0), 1);
    EXPECT_EQ(NextSlope(1), 2);
    EXPECT_EQ(NextSlope(2), 0);
    bool ticked[10] = {false, true, false, false, true, false, false, false, false, false};
    // The source steps to the next ticked row after the current one and wraps to the start. The
    // count argument bounds the rows searched, so with 9 the ticked row 9 is never reached.
    EXPECT_EQ(NextTriggerSource(1, ticked, 10), 4);
    EXPECT_EQ(NextTriggerSource(4, ticked, 10), 1);
    ticked[9] = true;
    EXPECT_EQ(NextTriggerSource(4, ticked, 9), 1) << "a row taken by a status display is passed over";
    // 40 with 2.5 gives "20.0", with one decimal; the window test's click at key 40 with a time
    // entry of 25 gives 200.0, ten times as much.
    EXPECT_EQ(PassedTimeText(40, 2.5), "20.0");
}

namespace {

// traces is declared before chart, so it exists when chart is built from it. The comma expression
// runs ensureGuiApplication first, because the chart widget needs an application object.
struct Chart {
    Chart() : chart((tarvel::test::ensureGuiApplication(), traces))
    {
        // Resizing and replotting give the axes real pixel geometry before any test reads
        // positions from them.
        chart.resize(640, 360);
        chart.replot();
    }
    MonitorTraces traces;
    MonitorChart chart;
};

// Collects a graph's values in the order its data container holds them, which QCustomPlot keeps
// sorted by key.
QVector<double> heights(QCPGraph* g)
{
    QVector<double> out;
    for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it)
        out << it->value;
    return out;
}

} // namespace

TEST(MonitorChart, PointsFromTheRecordingThreadAreAddedAndRescaled)
{
    Chart c;
    c.traces.setScale(0, 1.0, 0);
    // The points arrive from another thread. qWaitFor keeps the event loop running while it polls,
    // which lets the chart take them in without an explicit sync.
    std::thread recorder([&] {
        for (int k = 0; k < 120; ++k)
            c.traces.append(0, k, k % 10);
    });
    recorder.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return c.chart.trace(0)->data()->size() == 120; }, 5000));
    // The view followed the newest point.
    EXPECT_EQ(c.chart.timeRange(), (AxisRange{24, 124}));
    // The newest key is 119, and 119 + 5 = 124, so the 100-wide view is 24..124 and the full range
    // is 124.
    EXPECT_EQ(c.chart.fullRange(), 124);

    // rebuilds() counts full reloads of a trace; an append followed by sync must not add one.
    const int before = c.chart.rebuilds();
    c.traces.append(0, 120, 7);
    c.chart.sync();
    EXPECT_EQ(c.chart.trace(0)->data()->size(), 121);
    EXPECT_EQ(c.chart.rebuilds(), before) << "an appended point is added, the history stays";

    // Multiplier 1.0 -> 2.0 and offset 0 -> 25: every point already there moves.
    c.traces.setScale(0, 2.0, 25);
    c.chart.sync();
    const QVector<double> y = heights(c.chart.trace(0));
    ASSERT_EQ(y.size(), 121);
    // Base value 1 becomes 1 × 2.0 + 25 = 27, and base 7 becomes 39.
    EXPECT_DOUBLE_EQ(y[1], 1 * 2.0 + 25);
    EXPECT_DOUBLE_EQ(y[120], 7 * 2.0 + 25);

    // The history of a triggered sweep comes after the trigger's points.
    c.traces.clear();
    // Keys 5..9 arrive first, then 4..0 arrive newest first; the graph still lists them in key
    // order.
    for (int k = 5; k < 10; ++k)
        c.traces.append(1, k, k);
    for (int j = 4; j >= 0; --j)
        c.traces.append(1, j, j);
    c.chart.sync();
    QVector<double> keys;
    for (auto it = c.chart.trace(1)->data()->constBegin(); it != c.chart.trace(1)->data()->constEnd(); ++it)
        keys << it->key;
    EXPECT_EQ(keys, (QVector<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(c.chart.trace(0)->data()->size(), 0) << "cleared";
}

TEST(MonitorChart, CursorsTellTheTimeBetweenThemAndTheValues)
{
    Chart c;
    // Channel index 2 is labelled CH3, and its value at key k is k/2, so cursors at 10 and 50 read
    // 5 and 25.
    for (int k = 0; k <= 100; ++k)
        c.traces.append(2, k, k * 0.5);
    c.chart.sync();
    c.chart.setSecondsPerDivision(2.5);
    c.chart.setCursorsShown(true);
    c.chart.setCursorPositions(10, 50);
    const QString text = c.chart.cursorText();
    // A key distance of 40 at 2.5 s per division gives 20.00 s, the same figure as
    // PassedTimeText(40, 2.5) but with two decimals.
    EXPECT_TRUE(text.contains(QString::fromUtf8("\u0394t = 20.00 s"))) << text.toStdString();
    EXPECT_TRUE(text.contains("CH3: 5 / 25")) << text.toStdString();
}

// The test is parametrized by file extension, and MonitorFileKindOf derives the picture kind from
// the path.
class ChartPictures : public ::testing::TestWithParam<const char*> {};

TEST_P(ChartPictures, AreWrittenWithALegendAtTheChartsSize)
{
    Chart c;
    c.chart.setChannelColour(0, QColor(255, 0, 0));
    c.chart.setChannelColour(1, QColor(0, 0, 255));
    for (int k = 0; k <= 125; ++k) {
        c.traces.append(0, k, 40 + 30 * std::sin(k / 10.0));
        c.traces.append(1, k, 20);
    }
    c.chart.sync();
    QTemporaryDir dir;
    const QString ext = QLatin1String(GetParam());
    const QString path = dir.filePath("chart." + ext);
    // Only the first two of the ten names are set, and the legend checks look for just those.
    std::array<QString, 10> names;
    names[0] = "Output frequency";
    names[1] = "Output current";
    const MonitorFileKind kind = MonitorFileKindOf(path);
    const WriteResult w = WriteChartPicture(c.chart, path, kind, names);
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    // Writing the picture must leave the chart as it was, including trace 2, which has no data.
    EXPECT_TRUE(c.chart.trace(2)->visible()) << "the chart is as before";
    const int legendWidth = PictureLegendWidth(c.chart, names);
    EXPECT_GT(legendWidth, 40);

    if (kind == MonitorFileKind::Vector) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray svg = f.readAll();
        EXPECT_TRUE(svg.startsWith("<?xml")) << svg.left(40).toStdString();
        EXPECT_TRUE(svg.contains("Output frequency")) << "the legend names the traces";
        EXPECT_TRUE(svg.contains("Output current"));
        // The SVG's viewBox is the chart's 640 × 360 widened by the legend.
        EXPECT_TRUE(svg.contains("viewBox=\"0 0 " + QByteArray::number(640 + legendWidth) + " 360\""));
        return;
    }
    QImage image(path);
    // With TARVEL_SHOTS set, a copy of the written picture is kept there for a look.
    if (qEnvironmentVariableIsSet("TARVEL_SHOTS"))
        image.save(qEnvironmentVariable("TARVEL_SHOTS") + "/chart-picture." + ext);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.height(), 360);
    EXPECT_EQ(image.width(), 640 + legendWidth) << "the chart's width plus the legend";
    // The legend's colour lines sit left of the plot.
    int red = 0, blue = 0;
    // Counts pixels in the legend strip where red or blue exceeds both other channels by more than
    // 60, matching the two traces' colours.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < legendWidth; ++x) {
            const QColor px = image.pixelColor(x, y);
            // Dominance rather than exact colours: JPEG blurs thin lines.
            red += px.red() - qMax(px.green(), px.blue()) > 60;
            blue += px.blue() - qMax(px.red(), px.green()) > 60;
        }
    EXPECT_GT(red, 5);
    EXPECT_GT(blue, 5);
}

// The bmp and jpg cases read the image back; the svg case is checked as text.
INSTANTIATE_TEST_SUITE_P(Formats, ChartPictures, ::testing::Values("bmp", "jpg", "svg"));
