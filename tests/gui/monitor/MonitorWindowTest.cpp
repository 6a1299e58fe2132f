// The monitoring window without an inverter: its entries and their checks,
// the trigger controls, the trace read-out and closing.

#include "FakeSerialPort.h"
#include "GuiTestSupport.h"
#include "LinkRig.h"
#include "ManualClock.h"
#include "ScriptedPrompter.h"

#include "app/AppContext.h"
#include "app/StartupSequence.h"
#include "app/ModelChoice.h"
#include "catalog/Catalog.h"
#include "monitor/MonitorChart.h"
#include "monitor/MonitorWindow.h"
#include "widgets/ColorSample.h"
#include "widgets/UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvel;
using namespace tarvel::gui;

namespace {

// Builds a monitoring window with no inverter. It uses a fake serial port on a manual clock, a
// model chosen by name and loaded from the catalog, and a MonitorWindow built directly. The
// constructor waits for modelLoaded and for the rig to go idle, then shows the window at 900 × 600
// so its widgets have geometry and can take focus.
struct Offline {
    explicit Offline(const QString& settings = QString()) : folder(settings)
    {
        tarvel::test::ensureGuiApplication();
        app = std::make_unique<AppContext>(folder.path(), prompter);
        catalog = Catalog::load(app->catalogFile(), app->codec);
        // Language, type, version and capacity pick the same model that the recording tests'
        // simulator reports.
        const ModelChoiceResult c = ChooseModelByName(*app, catalog, "English", "RVE40", "1.20", "-1K5-2");
        EXPECT_TRUE(c.ok);
        app->applySelection(c.selection);
        EXPECT_EQ(LoadSelectedModel(*app), LoadOutcome::Loaded);
        rig = std::make_unique<tarvel::test::LinkRig>(port, clock, *app, prompter);
        // A single fake device is listed; the first test shows that linkUp stays false with it.
        rig->link.setPortDevices({QStringLiteral("/dev/ttyFAKE0")});
        window = std::make_unique<MonitorWindow>(*app, rig->jobs, catalog);
        // The spy is made before loadModel, so the signal cannot be missed.
        QSignalSpy loaded(window.get(), &MonitorWindow::modelLoaded);
        window->loadModel();
        EXPECT_TRUE(loaded.wait(30000));
        EXPECT_TRUE(rig->waitIdle());
        window->resize(900, 600);
        window->show();
    }
    // The window, built over rig->jobs, is reset before the rig.
    ~Offline()
    {
        window.reset();
        rig.reset();
    }
    // Types into an entry and leaves it with Enter.
    void enter(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    // The clock is declared before port because the port is built from it.
    tarvel::test::ManualClock clock;
    tarvel::test::FakeSerialPort port{clock};
    tarvel::test::ScriptedPrompter prompter;
    tarvel::test::ProgramFolder folder;
    std::unique_ptr<AppContext> app;
    Catalog catalog;
    std::unique_ptr<tarvel::test::LinkRig> rig;
    std::unique_ptr<MonitorWindow> window;
};

} // namespace

TEST(MonitorWindow, WithoutALinkTheSetupLoadsAndStartStaysOff)
{
    Offline p;
    MonitorWindow& w = *p.window;
    EXPECT_TRUE(w.catalog().hasItems());
    EXPECT_FALSE(w.linkUp());
    EXPECT_FALSE(w.startButton->isEnabled());
    EXPECT_EQ(w.windowTitle(), "Monitoring");
    EXPECT_EQ(w.startButton->text(), "Start");
    // Each item box lists every catalog item.
    EXPECT_EQ(w.itemBoxes[0]->count(), w.catalog().itemCount());
    // Defaults: CH1..CH5 ticked, items 0..9, multiplier 1.0, offset 0.
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(w.enableBoxes[size_t(c)]->isChecked(), c < 5) << c;
        EXPECT_EQ(w.multiEdits[size_t(c)]->text(), "1.0");
        EXPECT_EQ(w.offsetEdits[size_t(c)]->text(), "0");
    }
    EXPECT_FALSE(w.itemBoxes[7]->isEnabled()) << "an unticked channel's row is locked";
}

// One typed value, with the message it should raise and the text left in the entry afterwards.
struct EntryCase {
    const char* field;
    const char* typed;
    int message; // -1: accepted
    const char* shown;
};

class MonitorEntries : public ::testing::TestWithParam<EntryCase> {};

TEST_P(MonitorEntries, AreCheckedWithMessages67And41)
{
    const EntryCase& e = GetParam();
    Offline p;
    MonitorWindow& w = *p.window;
    const QString field = QLatin1String(e.field);
    // Picks the entry named by the case; any name not listed falls through to the first offset
    // entry.
    QLineEdit* edit = field == "max"      ? w.maxEdit
        : field == "time"                 ? w.timeEdit
        : field == "scope"                ? w.scopeEdit
        : field == "level"                ? w.levelEdit
        : field == "delay"                ? w.delayEdit
        : field == "multi"                ? w.multiEdits[0]
                                          : w.offsetEdits[0];
    // Level, delay, multiplier and offset sit on page 1 and the rest on page 0; the entry's page
    // is shown so the key press reaches it.
    w.pages->setCurrentIndex(field == "level" || field == "delay" || field == "multi" || field == "offset" ? 1 : 0);
    // The message is expected before typing, because the check prompts during the key press.
    if (e.message >= 0)
        p.prompter.expect(p.app->store.messages.text(e.message));
    p.enter(edit, QLatin1String(e.typed));
    EXPECT_EQ(edit->text(), QLatin1String(e.shown)) << e.field << " " << e.typed;
    // InputInvalid is true exactly when the case raised a message.
    EXPECT_EQ(w.InputInvalid(), e.message >= 0);
    if (e.message >= 0) {
        EXPECT_EQ(p.prompter.asked().back().icon, MessageIcon::Stop);
    }
}

// In these cases, message 41 replaces an out-of-range value with the nearest limit (time 40
// becomes 30.0, multiplier 0.05 becomes 0.1). Message 67, for text that is no number, leaves the
// text as typed. Accepted values are reformatted: time 25.34 becomes 25.3 and offset 7.9 becomes
// 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonitorEntries,
    ::testing::Values(EntryCase{"max", "50", 41, "100"}, EntryCase{"max", "abc", 67, "abc"},
                      EntryCase{"max", "250", -1, "250"}, EntryCase{"time", "40", 41, "30.0"},
                      EntryCase{"time", "x", 67, "x"}, EntryCase{"time", "25.34", -1, "25.3"},
                      EntryCase{"scope", "5", 41, "10"}, EntryCase{"scope", "50", -1, "50"},
                      EntryCase{"level", "501", 41, "500"}, EntryCase{"level", "-1", 41, "0"},
                      EntryCase{"delay", "101", 41, "100"}, EntryCase{"multi", "0.05", 41, "0.1"},
                      EntryCase{"multi", "12", 41, "10.0"}, EntryCase{"multi", "0.7", -1, "0.7"},
                      EntryCase{"offset", "600", 41, "500"}, EntryCase{"offset", "7.9", -1, "7"}),
    [](const auto& info) { return std::string(info.param.field) + std::to_string(info.index); });

TEST(MonitorWindow, AnInvalidEntryRefusesTheCloseUntilItIsRight)
{
    Offline p;
    MonitorWindow& w = *p.window;
    w.pages->setCurrentIndex(1);
    // The bad multiplier goes in row 2, on page 1.
    p.prompter.expect(p.app->store.messages.text(67));
    p.enter(w.multiEdits[2], "zz");
    ASSERT_TRUE(w.InputInvalid());
    // Closing runs the check again, so message 67 is shown a second time.
    p.prompter.expect(p.app->store.messages.text(67)); // the close checks again
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    p.enter(w.multiEdits[2], "2");
    EXPECT_FALSE(w.InputInvalid());
    EXPECT_TRUE(w.close());
    // Row 2 is stored under Bi3, one more than its index, and 2 is written back as 2.0.
    EXPECT_TRUE(p.folder.readSettings().contains("Bi3=2.0")) << "the set-up is stored on closing";
}

TEST(MonitorWindow, MultiplierAndOffsetRescaleWhatIsOnTheChart)
{
    Offline p;
    MonitorWindow& w = *p.window;
    w.traces().append(0, 0, 10);
    w.traces().append(0, 1, 20);
    w.chart()->sync();
    // The up-down from 10 to 20: the points 10, 20 become 20, 40.
    w.multiUpDowns[0]->setPosition(19);
    // The up-down counts tenths: position 19 stepped once is 20, a multiplier of 2.0.
    w.multiUpDowns[0]->stepBy(1);
    EXPECT_EQ(w.multiEdits[0]->text(), "2.0");
    w.chart()->sync();
    EXPECT_DOUBLE_EQ(w.traces().y(0, 0), 20);
    EXPECT_DOUBLE_EQ(w.chart()->trace(0)->data()->at(1)->value, 40);
    // The offset up-down counts whole units, so 24 + 1 = 25 and the base value 10 shows as 10 ×
    // 2.0 + 25 = 45.
    w.offsetUpDowns[0]->setPosition(24);
    w.offsetUpDowns[0]->stepBy(1);
    w.chart()->sync();
    EXPECT_DOUBLE_EQ(w.chart()->trace(0)->data()->at(0)->value, 45) << "every point rises by 25";
    // y() gives the scaled value; point() gives the base value as it was appended.
    EXPECT_DOUBLE_EQ(w.traces().point(0, 0).value, 10) << "the base value stays";
}

TEST(MonitorWindow, TriggerControlsSlopeSourceAndMarker)
{
    Offline p;
    MonitorWindow& w = *p.window;
    w.triggerCheck->setChecked(true);
    EXPECT_TRUE(w.slopePicture->isVisible());
    EXPECT_EQ(w.slopePicture->toolTip(), "Up");
    // Each double-click moves the slope on by one, as NextSlope does, and the tooltip names it.
    // Three clicks bring it back to Up, with slope box index 0.
    QTest::mouseDClick(w.slopePicture, Qt::LeftButton);
    EXPECT_EQ(w.slopePicture->toolTip(), "Down");
    QTest::mouseDClick(w.slopePicture, Qt::LeftButton);
    EXPECT_EQ(w.slopePicture->toolTip(), "Both");
    QTest::mouseDClick(w.slopePicture, Qt::LeftButton);
    EXPECT_EQ(w.slopePicture->toolTip(), "Up");
    EXPECT_EQ(w.slopeBox->currentIndex(), 0);

    // Only CH2 and CH5 ticked, source CH2: CH5, then CH2 again.
    for (int c = 0; c < 10; ++c)
        if (w.enableBoxes[size_t(c)]->isChecked() != (c == 1 || c == 4))
            w.enableBoxes[size_t(c)]->click();
    // With only rows 1 and 4 ticked, each double-click on the caption alternates the source
    // between CH2 and CH5.
    w.chooseTriggerSource(1);
    EXPECT_EQ(w.sourceCaption->text(), "CH2");
    QTest::mouseDClick(w.sourceCaption, Qt::LeftButton);
    EXPECT_EQ(w.sourceCaption->text(), "CH5");
    QTest::mouseDClick(w.sourceCaption, Qt::LeftButton);
    EXPECT_EQ(w.sourceCaption->text(), "CH2");
    // Clicking a row's trigger mark also makes that row the source.
    w.triggerMarks[4]->click();
    EXPECT_EQ(w.setup().trigger.channel, 4);

    // The marker follows the level; dragged, it gives the level to the entry.
    w.pages->setCurrentIndex(1);
    p.enter(w.levelEdit, "50");
    w.pages->setCurrentIndex(0);
    MonitorChart* chart = w.chart();
    chart->replot();
    QWidget* marker = chart->marker();
    // The marker is shown only after the replot has laid out the plot, so its visibility is
    // polled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return marker->isVisible(); }, 2000));
    const QRect plot = chart->axisRect()->rect();
    EXPECT_EQ(marker->y(), MarkerTopForLevel(50, 100, plot.top(), plot.bottom()));
    const int target = MarkerTopForLevel(80, 100, plot.top(), plot.bottom());
    // The press takes the marker at its top. The move event is built by hand so it carries the
    // held left button, and the release comes at the target top.
    QTest::mousePress(marker, Qt::LeftButton, {}, QPoint(5, 0));
    QMouseEvent move(QEvent::MouseMove, QPointF(5, target - marker->y()), marker->mapToGlobal(QPointF(5, target - marker->y())),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(marker, &move);
    QTest::mouseRelease(marker, Qt::LeftButton, {}, QPoint(5, target - marker->y()));
    // The level from the drag matches 80 to within one, because the marker moves in whole pixels.
    EXPECT_NEAR(w.levelEdit->text().toInt(), 80, 1);
    EXPECT_NEAR(w.setup().trigger.level, 80, 1);
}

TEST(MonitorWindow, AClickedPointTellsItsValueAndPassedTime)
{
    Offline p;
    MonitorWindow& w = *p.window;
    // Sixty-one points with value 30 on CH1, at keys 0..60.
    for (int k = 0; k <= 60; ++k)
        w.traces().append(0, k, 30);
    w.chart()->sync();
    w.timeEdit->setText("25");
    ASSERT_TRUE(w.checkTime());
    MonitorChart* chart = w.chart();
    chart->replot();
    // The click point is worked out from the axes, at key 40 and value 30.
    const QPoint at(int(chart->xAxis->coordToPixel(40)), int(chart->yAxis->coordToPixel(30)));
    // Key 40 with a time entry of 25 gives 200.0 s.
    p.prompter.expect("Passed Time : 200.0 (s)");
    QTest::mouseClick(chart, Qt::LeftButton, {}, at);
    const QString text = p.prompter.asked().back().text;
    // The read-out names the channel and gives the value and the row's multiplier and offset.
    EXPECT_TRUE(text.startsWith("CH1 : ")) << text.toStdString();
    EXPECT_TRUE(text.contains("\n\nValue : 30")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nMulti. : 1.0\nOffset : 0\n\n")) << text.toStdString();

    // With click zoom on, a click narrows the view instead.
    w.zoomCheck->setChecked(true);
    const double widthBefore = chart->timeRange().width();
    QTest::mouseClick(chart, Qt::LeftButton, {}, at);
    EXPECT_LT(chart->timeRange().width(), widthBefore);
    // The scope entry follows the narrower view.
    EXPECT_EQ(w.scopeEdit->text(), "95");
}

TEST(MonitorWindow, PagesTakeTheFocusTheWayTheUserExpects)
{
    Offline p;
    MonitorWindow& w = *p.window;
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Showing a page moves the focus to its first control: the first item box on page 1 and the
    // max entry on page 0.
    w.pages->setCurrentIndex(1);
    EXPECT_EQ(QApplication::focusWidget(), w.itemBoxes[0]);
    w.pages->setCurrentIndex(0);
    EXPECT_EQ(QApplication::focusWidget(), w.maxEdit) << "Start and Stop are off without a link";
}
