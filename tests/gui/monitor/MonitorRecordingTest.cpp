// The monitoring window recording the virtual inverter (tarvel-sim on a
// pseudo-terminal): what is locked meanwhile, Stop, the files and pictures of
// a recording, its printed report; and the main window's "Inverter Info.".

#include "CountingPort.h"
#include "GuiTestSupport.h"
#include "LinkRig.h"
#include "ScriptedPrompter.h"
#include "SimProcess.h"

#include "app/AppContext.h"
#include "catalog/Catalog.h"
#include "dialogs/StartDialog.h"
#include "jobs/report/MonitorReport.h"
#include "link/Clock.h"
#include "link/CommSettings.h"
#include "link/SystemSerialPort.h"
#include "monitor/MonitorChart.h"
#include "monitor/MonitorWindow.h"
#include "print/MonitorReportPages.h"
#include "print/MonitorReportPreview.h"
#include "widgets/ColorSample.h"
#include "widgets/UpDown.h"
#include "windows/MainWindow.h"
#include "windows/TransferResultWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvel;
using namespace tarvel::gui;
using tarvel::test::ModalDriver;

namespace {

// Runs the whole program against tarvel-sim on a pseudo-terminal. The simulator starts first, then
// a settings file maps COM1 to the simulator's path, and the context, catalog, link rig and main
// window are built before normalStart is driven through its start dialog. If the simulator fails
// to start, construction stops early with started false, and each test asserts started before
// going on.
struct SimProgram {
    SimProgram()
    {
        started = sim.start({"--type", "RVE40", "--cpu", "1.20", "--capacity", "-1K5-2", "--baud", "38400", "--parity",
                             "even", "--wave", "FD00=sine,30,20,4"});
        if (!started)
            return;
        // The [Ports] entry ties COM1 to sim.path, so the link opens the simulator's
        // pseudo-terminal as its serial device.
        folder = std::make_unique<tarvel::test::ProgramFolder>(
            "[Default]\r\nInvType=0\r\nInvForm=0\r\nInvCpu=0\r\n[Options]\r\nCheckInv=1\r\nRegistFile=0\r\nComSpMarg=0\r\n"
            "[Comms]\r\nCommport=0\r\nBaudrate=5\r\nParity=1\r\nPrtocol=1\r\nDelay=200\r\n[Ports]\r\nCOM1="
            + sim.path + "\r\n");
        app = std::make_unique<AppContext>(folder->path(), prompter);
        catalog = Catalog::load(app->catalogFile(), app->codec);
        rig = std::make_unique<tarvel::test::LinkRig>(port, clock, *app, prompter);
        rig->link.setSettings(LoadCommSettings(app->settings));
        rig->link.setPortDevices(MapPortEntries(app->settings, {}));
        window = std::make_unique<MainWindow>(*app, rig->jobs, catalog);
        // The driver is armed before normalStart because the start dialog is modal; its handler
        // accepts the dialog.
        ModalDriver driver;
        driver.next([](QWidget* modal) { qobject_cast<StartDialog*>(modal)->accept(); });
        started = window->normalStart();
        window->createWindows(nullptr);
        monitor = window->monitorWindow();
        // Waits up to 60 s for the monitor window's catalog to fill and for the jobs to go idle,
        // because loading talks to the simulator.
        EXPECT_TRUE(QTest::qWaitFor([&] { return monitor->catalog().hasItems() && !rig->jobs.busy(); }, 60000));
    }
    // The destructor body runs before any member is destroyed, so the window and the rig are gone
    // before the simulator is stopped.
    ~SimProgram()
    {
        window.reset();
        rig.reset();
        if (started)
            sim.stop();
    }
    // Opens the window, waits for its link check, ticks only the first `channels` rows.
    void open(int channels)
    {
        // Opening starts a link check as a job, and the wait covers both the job queue and linkUp.
        window->monitorAction->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rig->jobs.busy() && monitor->linkUp(); }, 60000));
        // Boxes are toggled with click rather than setChecked, so the window reacts as it would to
        // a user.
        for (int c = 0; c < 10; ++c)
            if (monitor->enableBoxes[size_t(c)]->isChecked() != (c < channels))
                monitor->enableBoxes[size_t(c)]->click();
    }
    // Starts, lets `samples` samples come, then stops; waits for the end.
    void record(int samples)
    {
        // The spy exists before Start is clicked, so a quick end cannot be missed.
        QSignalSpy finished(monitor, &MonitorWindow::recordingFinished);
        monitor->startButton->click();
        ASSERT_TRUE(monitor->recording());
        ASSERT_TRUE(QTest::qWaitFor([&] { return monitor->traces().size(0) >= samples; }, 60000));
        monitor->stopButton->click();
        ASSERT_TRUE(finished.wait(30000));
    }

    // Declared first, so the GUI application exists before any later member is constructed, since
    // members are built in declaration order.
    struct GuiFirst {
        GuiFirst() { tarvel::test::ensureGuiApplication(); }
    } guiFirst;
    tarvel::test::SimProcess sim;
    bool started = false;
    std::unique_ptr<tarvel::test::ProgramFolder> folder;
    tarvel::test::ScriptedPrompter prompter;
    SystemClock clock;
    // The clock comes before device and device before port, because each is built from the one
    // before it.
    SystemSerialPort device{clock};
    tarvel::test::CountingPort port{device};
    std::unique_ptr<AppContext> app;
    Catalog catalog;
    std::unique_ptr<tarvel::test::LinkRig> rig;
    std::unique_ptr<MainWindow> window;
    // Not owned here; it is taken from the main window after createWindows.
    MonitorWindow* monitor = nullptr;
};

} // namespace

TEST(MonitorRecording, LocksTheSetupAndTheMainWindowUntilStopEndsIt)
{
    SimProgram p;
    ASSERT_TRUE(p.started) << p.sim.errors().toStdString();
    p.open(2);
    MonitorWindow& w = *p.monitor;
    ASSERT_TRUE(w.startButton->isEnabled());
    // "0" is below the time entry's minimum.
    w.timeEdit->setText("0");
    p.prompter.expect(p.app->store.messages.text(41)); // below the minimum: the minimum
    // The first check shows message 41 and refuses. It has already put the minimum in the entry,
    // so the second check passes.
    EXPECT_FALSE(w.checkTime());
    ASSERT_TRUE(w.checkTime());

    QSignalSpy finished(&w, &MonitorWindow::recordingFinished);
    w.startButton->click();
    // Three samples on channel 0 show that the recording is really under way before the locks are
    // checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.traces().size(0) >= 3; }, 60000));
    // Recording: the set-up and the files are locked, the window stays.
    EXPECT_TRUE(p.rig->jobs.monitoringActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p.window->isEnabled(); }, 5000)) << "the main window is locked";
    // The objectName in each failure message tells which control was left enabled.
    for (QWidget* locked : std::initializer_list<QWidget*>{w.maxEdit, w.timeEdit, w.timeUpDown, w.scopeEdit,
                                                           w.zoomCheck, w.triggerCheck, w.startButton, w.openButton,
                                                           w.saveAsButton, w.printButton, w.levelEdit, w.slopeBox})
        EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
    for (int c = 0; c < 10; ++c) {
        EXPECT_FALSE(w.enableBoxes[size_t(c)]->isEnabled()) << c;
        EXPECT_FALSE(w.itemBoxes[size_t(c)]->isEnabled()) << c;
        EXPECT_FALSE(w.multiEdits[size_t(c)]->isEnabled()) << c;
        EXPECT_FALSE(w.offsetEdits[size_t(c)]->isEnabled()) << c;
        EXPECT_FALSE(w.colourSamples[size_t(c)]->isEnabled()) << c;
    }
    EXPECT_TRUE(w.stopButton->isEnabled());
    // close() returns false while recording, and the window stays visible.
    EXPECT_FALSE(w.close()) << "the window cannot be closed while recording";
    EXPECT_TRUE(w.isVisible());
    // The value boxes show a reading during the recording.
    EXPECT_NE(w.valueBoxes[0]->text(), QString());
    if (qEnvironmentVariableIsSet("TARVEL_SHOTS")) { // a look at the window under a real display
        QTest::qWait(3000);
        w.grab().save(qEnvironmentVariable("TARVEL_SHOTS") + "/monitor-recording.png");
        p.window->grab().save(qEnvironmentVariable("TARVEL_SHOTS") + "/main-during-recording.png");
    }
    // The window takes events meanwhile: a page switch comes through.
    w.pages->setCurrentIndex(1);
    EXPECT_EQ(w.pages->currentIndex(), 1);
    w.pages->setCurrentIndex(0);

    // Stop wakes the recording from its wait: at most the sample under way follows.
    const int before = w.traces().size(0);
    w.stopButton->click();
    ASSERT_TRUE(finished.wait(30000));
    // The count may grow only by the one sample that was being read when Stop came.
    EXPECT_LE(w.traces().size(0), before + 1);
    EXPECT_FALSE(p.rig->jobs.monitoringActive());
    EXPECT_TRUE(QTest::qWaitFor([&] { return p.window->isEnabled(); }, 5000));
    EXPECT_TRUE(w.startButton->isEnabled());
    EXPECT_TRUE(w.saveAsButton->isEnabled());
    EXPECT_TRUE(w.itemBoxes[0]->isEnabled());
    // Row 5 is not among the two ticked rows, so it stays locked after the rest is unlocked.
    EXPECT_FALSE(w.itemBoxes[5]->isEnabled()) << "an unticked row stays off";
    EXPECT_EQ(w.scopeEdit->text(), "100");
    EXPECT_EQ(w.chart()->timeRange().min, 0);
    EXPECT_TRUE(w.close());
    // waitIdle lets queued link jobs finish before the fixture is torn down.
    ASSERT_TRUE(p.rig->waitIdle());
}

TEST(MonitorRecording, SavesFilesAndPicturesAndPrintsTheReport)
{
    SimProgram p;
    ASSERT_TRUE(p.started) << p.sim.errors().toStdString();
    p.open(2);
    MonitorWindow& w = *p.monitor;
    p.record(4);
    const int samples = w.traces().sampleCount();
    ASSERT_GE(samples, 3); // the sample during whose wait Stop came is not counted

    QTemporaryDir dir;
    QString asked;
    // The save chooser records the filter text and answers run<index> with the filter index it was
    // offered. The files on disk end in the matching extension, so saveAs adds it.
    w.setSaveChooser([&](const FileRequest& request) -> std::optional<MonitorWindow::SaveChoice> {
        asked = request.filter;
        return MonitorWindow::SaveChoice{dir.filePath("run" + QString::number(request.filterIndex)), request.filterIndex};
    });
    // The remembered name picks the type: .mon (1), then each other in turn.
    for (const char* name : {"x.mon", "x.csv", "x.bmp", "x.jpg", "x.svg"}) {
        // Setting the remembered name before each saveAs makes the offered filter index follow its
        // extension: 1 for .mon up to 5 for .svg.
        p.app->folders.monitorFile = QLatin1String(name);
        w.saveAs();
    }
    // asked keeps only the last request's filter, and that filter lists *.svg.
    EXPECT_TRUE(asked.contains("*.svg")) << asked.toStdString();
    for (const char* file : {"run1.mon", "run2.csv", "run3.bmp", "run4.jpg", "run5.svg"})
        EXPECT_GT(QFileInfo(dir.filePath(file)).size(), 100) << file;
    EXPECT_FALSE(QImage(dir.filePath("run3.bmp")).isNull());
    EXPECT_FALSE(QImage(dir.filePath("run4.jpg")).isNull());
    // The title follows the .mon save; the CSV and picture saves after it still leave it naming
    // run1.mon.
    EXPECT_TRUE(w.windowTitle().endsWith("run1.mon"));

    // The report: a line per channel row; the value columns for the ticked ones.
    ModalDriver driver;
    const MonitorReport* report = nullptr;
    QImage picture;
    // The print preview is modal; the handler reads what it shows and closes it.
    driver.next([&](QWidget* modal) {
        auto* preview = qobject_cast<MonitorReportPreview*>(modal);
        ASSERT_NE(preview, nullptr) << tarvel::test::describe(modal).toStdString();
        EXPECT_EQ(preview->pageCount(), 1);
        report = preview->report();
        // The report is copied so it can still be read after the preview is closed; keep takes
        // ownership of the copy.
        if (report)
            report = new MonitorReport(*report);
        // The printable is taken as MonitorReportPages, whose chart() is the chart picture that
        // gets printed.
        picture = static_cast<const MonitorReportPages*>(preview->printable())->chart();
        preview->close();
    });
    w.print();
    EXPECT_TRUE(driver.done());
    ASSERT_NE(report, nullptr);
    std::unique_ptr<const MonitorReport> keep(report);
    // The demo shows the alarm and trip words: their rows have no line.
    ASSERT_TRUE(w.setup().AlarmChk && w.setup().TripChk);
    // Ten channel rows, less the alarm and trip rows, give eight lines.
    ASSERT_EQ(report->lines.size(), 8);
    // Row 0 is ticked, so it shows ON and a stop value; row 2 is not, so it shows OFF and "-".
    EXPECT_EQ(report->lines[0].cells[MonitorReport::Monitor], "ON");
    EXPECT_EQ(report->lines[2].cells[MonitorReport::Monitor], "OFF");
    EXPECT_EQ(report->lines[2].cells[MonitorReport::Stop], "-");
    EXPECT_NE(report->lines[0].cells[MonitorReport::Stop], "-");
    EXPECT_EQ(report->lines[1].colour, 16711680);
    // The level-trigger setting reads ": -" because the trigger was never ticked.
    EXPECT_EQ(report->settings[2].value, ": -") << "no level trigger";
    // The printed chart picture has the chart widget's own size.
    EXPECT_EQ(picture.size(), w.chart()->size());

    // Opening the monitor file brings the same traces back.
    std::vector<double> saved;
    // Channel 0's base values are kept, the traces are cleared, and the .mon file is opened again.
    // The values are then compared to within 1e-5, not exactly.
    for (int i = 0; i < w.traces().size(0); ++i)
        saved.push_back(w.traces().point(0, i).value);
    w.traces().clear();
    // The prompter answers the open dialog with the saved .mon path.
    p.prompter.expectFile(dir.filePath("run1.mon"));
    w.openFile();
    ASSERT_EQ(w.traces().size(0), samples);
    for (int i = 0; i < samples; ++i)
        EXPECT_NEAR(w.traces().point(0, i).value, saved[size_t(i)], 1e-5) << i;
    // Opening also refills the chart's graph, not only the traces.
    EXPECT_EQ(w.chart()->trace(0)->data()->size(), samples);
    EXPECT_TRUE(w.close());
    ASSERT_TRUE(p.rig->waitIdle());
}

TEST(MonitorRecording, InverterInfoShowsTheReportInTheResultWindow)
{
    SimProgram p;
    ASSERT_TRUE(p.started) << p.sim.errors().toStdString();
    ASSERT_TRUE(p.window->inverterInfoAction->isEnabled());
    QString text, title;
    ModalDriver driver;
    // The result window is modal; the handler copies its text and title and accepts it.
    driver.next([&](QWidget* modal) {
        auto* result = qobject_cast<TransferResultWindow*>(modal);
        ASSERT_NE(result, nullptr) << tarvel::test::describe(modal).toStdString();
        text = result->resultText->toPlainText();
        title = result->windowTitle();
        result->accept();
    });
    p.window->inverterInfoAction->trigger();
    // Both the dialog handling and the job queue must finish before the text is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return driver.done() && !p.rig->jobs.busy(); }, 60000));
    EXPECT_EQ(title, "Inverter Infomation");
    EXPECT_TRUE(text.startsWith("***** Inverter Information *****")) << text.toStdString();
    EXPECT_TRUE(text.contains("Inverter type:RVE40")) << text.toStdString();
}
