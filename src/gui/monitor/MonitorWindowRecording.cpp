// The monitoring window's link work: the model's catalogue, the link cycle,
// and the recording with its samples coming back from the link thread.

#include "monitor/MonitorWindow.h"

#include "GuiPrompter.h"
#include "app/AppContext.h"
#include "app/LinkJobs.h"
#include "catalog/Catalog.h"
#include "interaction/Messenger.h"
#include "interaction/ThreadedPrompter.h"
#include "jobs/monitor/MonitorCsv.h"
#include "jobs/monitor/MonitorFileNames.h"
#include "jobs/monitor/MonitorSession.h"
#include "jobs/monitor/MonitorSettings.h"
#include "jobs/monitor/MonitorTiming.h"
#include "link/CommLink.h"
#include "monitor/MonitorChart.h"
#include "widgets/FieldCheckFilter.h"
#include "widgets/UpDown.h"
#include "windows/TransferResultWindow.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace tarvel::gui {

namespace {

// Hands what the recording reports on the link thread to the window's thread.
class WindowSink : public MonitorSink {
public:
    using SampleFn = std::function<void(const MonitorSample&)>;
    using StatusFn = std::function<void(const MonitorStatus&)>;
    // Calls from the link thread are queued to m_window's thread; the window passes itself and its
    // showSample and showStatus handlers.
    WindowSink(QObject* window, SampleFn sample, StatusFn status)
        : m_window(window), m_sample(std::move(sample)), m_status(std::move(status))
    {
    }
    void sampleTaken(const MonitorSample& s) override
    {
        // The sample is captured by value, so the queued call owns its own copy after sampleTaken
        // returns.
        QMetaObject::invokeMethod(m_window, [f = m_sample, s] { f(s); }, Qt::QueuedConnection);
    }
    void statusChanged(const MonitorStatus& s) override
    {
        QMetaObject::invokeMethod(m_window, [f = m_status, s] { f(s); }, Qt::QueuedConnection);
    }

private:
    QObject* m_window;
    SampleFn m_sample;
    StatusFn m_status;
};

// A copy of the windows' workspace for a job: the link thread never reads
// what the windows may change meanwhile, and asks through the windows' thread.
std::shared_ptr<Workspace> jobWorkspace(AppContext& app, LinkJobs& jobs)
{
    // Each job gets a fresh workspace built from the application's state, with the jobs' prompter
    // so questions asked during the job go through the windows' thread.
    auto ws = std::make_shared<Workspace>(app);
    ws->setPrompter(jobs.prompter());
    return ws;
}

} // namespace

void MonitorWindow::loadModel()
{
    // The window is reset before the job is posted; m_loaded stays false until modelArrived, so
    // start, "Open" and "Save As" are refused meanwhile.
    m_loaded = false;
    m_catalog = MonitorCatalog();
    for (QComboBox* b : itemBoxes)
        b->clear();
    setWindowTitle(m_baseCaption);
    m_traces.clear();
    for (QLineEdit* box : valueBoxes)
        box->setText(QStringLiteral("0"));
    m_chart->setFullRange(100);
    m_chart->setTimeRange({0, 100});
    m_chart->setAlarmText(QString());
    m_chart->setTripText(QString());
    m_chart->setTimeCaption(QString(), caption("Label23", "(s/div)"));
    m_chart->setWaitingText(QStringLiteral("Waiting for Trigger"), false);
    m_chart->setErrorCount(0);
    showSetup();

    // Filled on the link thread and read in the completion; the shared pointer keeps it alive
    // between the two threads.
    struct Loaded {
        MonitorCatalog catalog;
        LinkCycle cycle;
    };
    auto loaded = std::make_shared<Loaded>();
    auto ws = jobWorkspace(m_app, m_jobs);
    // CH2's item times the link; it is the stored one when the set-up is kept.
    const int probeItem = m_app.settings.readInteger(QStringLiteral("Monitor"), QStringLiteral("Item2"), 1);
    Clock* clock = &m_clock;
    m_jobs.post(
        [loaded, ws, probeItem, clock](CommLink& link) {
            // With the link down the catalogue is loaded without a link, and no cycle is measured.
            const bool up = link.CheckComLink();
            loaded->catalog = LoadMonitorItems(*ws, up ? &link : nullptr);
            if (!up || !loaded->catalog.hasItems())
                return;
            MonitorSetup probe = DefaultMonitorSetup();
            // The stored item is clamped to the catalogue: with 12 items a stored 15 becomes 11
            // and a stored -3 becomes 0.
            probe.channels[1].item = qBound(0, probeItem, qMax(0, loaded->catalog.itemCount() - 1));
            ApplyItemChoice(probe, loaded->catalog, ws->store, 1);
            loaded->cycle = MeasureLinkCycle(link, *clock, probe, ws->options);
        },
        this,
        [this, loaded] {
            // Runs on the window's thread with this as context; with the link down or no items the
            // cycle keeps its default values.
            modelArrived(loaded->catalog, loaded->cycle.linkUp, loaded->cycle.LinkCycleTime,
                         loaded->cycle.MeanExchangeTime);
        });
}

void MonitorWindow::modelArrived(const MonitorCatalog& catalog, bool linkUp, int linkCycle, int meanExchange)
{
    m_catalog = catalog;
    m_linkUp = linkUp;
    // Without items the combo boxes stay empty and m_loaded stays false, so the recording handlers
    // keep refusing.
    if (!m_catalog.hasItems()) {
        // Message 8 was shown: nothing to monitor with this model.
        Q_EMIT commandEnabled(false);
        Q_EMIT modelLoaded();
        return;
    }
    // The boxes were cleared in loadModel, so the names are not appended twice.
    for (QComboBox* b : itemBoxes)
        b->addItems(m_catalog.itemNames);
    m_setup = DefaultMonitorSetup();
    m_setup.TerminalLevel = m_app.options.TBValSet;
    // The callback puts the measured cycle and exchange times into the set-up while the stored
    // settings are read.
    LoadMonitorSettings(m_app.settings, m_app.selection, m_catalog, m_app.store, m_setup,
                        [linkCycle, meanExchange](MonitorSetup& s) {
                            s.LinkCycleTime = linkCycle;
                            s.MeanExchangeTime = meanExchange;
                        });
    keepingSweepTime([this] { AssignStatusSlots(m_setup, m_catalog, m_app.store, m_app.options); });
    for (int c = 0; c < 10; ++c)
        applyScale(c);
    m_loaded = true;
    showSetup();
    setRecordingLocks(false);
    // The command is offered only while the window is hidden, matching the signal's rule.
    if (!isVisible())
        Q_EMIT commandEnabled(true);
    Q_EMIT modelLoaded();
}

void MonitorWindow::measureLinkCycle()
{
    // Only one measurement runs at a time, and none while the document is busy.
    if (m_measuring || m_jobs.documentBusy())
        return;
    m_measuring = true;
    auto cycle = std::make_shared<LinkCycle>();
    // The set-up and the options are copied, so the job never reads fields the window may change
    // while it runs.
    auto probe = std::make_shared<MonitorSetup>(m_setup);
    const EnvironmentOptions options = m_app.options;
    Clock* clock = &m_clock;
    m_jobs.post([cycle, probe, options, clock](CommLink& link) { *cycle = MeasureLinkCycle(link, *clock, *probe, options); },
                this, [this, cycle] {
                    // The flag is cleared in any case, but the result is dropped if a recording
                    // has begun meanwhile.
                    m_measuring = false;
                    if (m_recording)
                        return;
                    m_linkUp = cycle->linkUp;
                    m_setup.LinkCycleTime = cycle->LinkCycleTime;
                    m_setup.MeanExchangeTime = cycle->MeanExchangeTime;
                    keepingSweepTime([this] { AssignStatusSlots(m_setup, m_catalog, m_app.store, m_app.options); });
                    showSetup();
                });
}

QString MonitorWindow::timeText() const
{
    return m_app.options.CntMon ? continuousTimeEdit->text() : timeEdit->text();
}

void MonitorWindow::start()
{
    if (m_recording || !m_loaded)
        return;
    // The time check applies only to normal recording; continuous mode takes its duration from the
    // options.
    if (!m_app.options.CntMon && !m_checks->runGuarded([this] { return checkTime(); }))
        return;
    m_control.reset();
    RecordingRequest request;
    request.mode = RecordingModeFor(m_setup, m_app.options.CntMon);
    request.secondsPerDivision = m_setup.secondsPerDivision();
    std::shared_ptr<ContinuousLog> log;
    // Continuous mode first shows the plan, then asks for the log file; a cancel or a failed log
    // start returns before anything is locked.
    if (request.mode == RecordingMode::Continuous) {
        request.plan = PlanContinuous(m_app.options.CntMonTime, m_app.options.CntMonSmp, m_setup.PointsPerChannel);
        m_app.prompter().tell(m_app.store.messages.caption(), ContinuousInfoText(m_app.store.messages, request.plan),
                              MessageIcon::Warning);
        FileRequest file;
        file.caption = startButton->text();
        file.folder = m_app.folders.monitorFolder;
        file.filter = caption("SaveFile2", "Monitor Datas(*.csv)|*.csv");
        const std::optional<SaveChoice> choice = m_saveChooser ? m_saveChooser(file) : std::nullopt;
        if (!choice || QFileInfo(choice->path).fileName().isEmpty())
            return;
        const QString path = ContinuousLogFileName(choice->path);
        RememberMonitorFile(m_app.folders, path);
        log = std::make_shared<ContinuousLog>(m_app.codec, m_app.DecimalComma);
        // The log is opened here, then written by the job through the raw pointer in request.
        const WriteResult w = StartContinuousLog(m_app, m_setup, m_catalog, request.plan, path, *log);
        if (!w.ok) {
            m_app.prompter().tell(m_app.store.messages.caption(), w.error, MessageIcon::Warning);
            return;
        }
        request.log = log.get();
    }

    // Recording state is set only after every refusal above, so an early return leaves the window
    // unlocked.
    m_recording = true;
    m_triggerSeen = false;
    m_preTriggerCount = 0;
    m_chart->setTimeCaption(timeText(), caption("Label23", "(s/div)"));
    m_chart->setErrorCount(0);
    m_chart->setFullRange(100);
    m_chart->setTimeRange({0, 100});
    for (int c = 0; c < 10; ++c) {
        m_chart->setChannelShown(c, m_setup.isActive(c));
        valueBoxes[size_t(c)]->setText(QStringLiteral("0"));
    }
    setRecordingLocks(true);
    // Focus is moved off the controls that setRecordingLocks has just locked: to the tab bar, or
    // to Stop when the display page is shown.
    pages->tabBar()->setFocus(Qt::OtherFocusReason);
    if (pages->currentIndex() == 0)
        stopButton->setFocus(Qt::OtherFocusReason);

    auto ws = jobWorkspace(m_app, m_jobs);
    auto run = std::make_shared<MonitorRun>();
    auto catalog = std::make_shared<MonitorCatalog>(m_catalog);
    const MonitorSetup setup = m_setup;
    // The sink is made once and reused by later recordings.
    if (!m_sink)
        m_sink = std::make_unique<WindowSink>(
            this, [this](const MonitorSample& s) { showSample(s); }, [this](const MonitorStatus& s) { showStatus(s); });
    MonitorSink* sink = m_sink.get();
    RecordingControl* control = &m_control;
    MonitorTraces* traces = &m_traces;
    Clock* clock = &m_clock;
    const Catalog* inverterCatalog = &m_inverterCatalog;
    // The set-up and the catalogue are copies, while the traces, control, clock and sink are the
    // window's own, reached by the job through pointers.
    m_jobs.post(
        [=](CommLink& link) {
            *run = StartMonitoring(*ws, link, *clock, *control, *traces, *sink, setup, *catalog, *inverterCatalog,
                                   request);
            (void)log; // kept open until the recording has ended
        },
        this, [this, run] { recordingEnded(*run); });
}

void MonitorWindow::stop()
{
    // Only a request: the recording ends when the job returns and recordingEnded runs.
    if (m_recording)
        m_control.requestStop();
}

void MonitorWindow::runInverter(bool run)
{
    // Driving the inverter needs both the option and a run/stop item in the catalogue; during a
    // recording the request goes through the control, otherwise through its own job.
    if (!m_app.options.MonInvDrive || !m_catalog.runStopAvailable)
        return;
    if (m_recording) {
        if (run)
            m_control.requestRun();
        else
            m_control.requestHalt();
        return;
    }
    const int mean = m_setup.MeanExchangeTime;
    m_jobs.post([run, mean](CommLink& link) { RunStopNow(link, run, mean); }, this);
}

void MonitorWindow::showSample(const MonitorSample& s)
{
    // Queued samples can arrive after the recording has ended and are then dropped; an empty text
    // leaves its box unchanged.
    if (!m_recording)
        return;
    for (int c = 0; c < 10; ++c)
        if (!s.valueTexts[size_t(c)].isEmpty())
            valueBoxes[size_t(c)]->setText(s.valueTexts[size_t(c)]);
}

void MonitorWindow::showStatus(const MonitorStatus& s)
{
    if (!m_recording)
        return;
    m_chart->setAlarmText(s.alarmText);
    m_chart->setTripText(s.tripText);
    m_chart->setWaitingText(QStringLiteral("Waiting for Trigger"), s.waitingForTrigger);
    m_chart->setErrorCount(s.errorCount);
    // Only the first triggered status moves the view: with 40 pre-trigger points the full range
    // becomes 140 and the view becomes 40..140.
    if (s.triggered && !m_triggerSeen) {
        // After the trigger the view begins at the history's end.
        m_triggerSeen = true;
        m_preTriggerCount = s.preTriggerCount;
        m_chart->setFullRange(s.preTriggerCount + 100);
        m_chart->setTimeRange({double(s.preTriggerCount), double(s.preTriggerCount + 100)});
    }
}

void MonitorWindow::recordingEnded(const MonitorRun& run)
{
    // The last points may still be on their way: take them before the view is set.
    m_chart->sync();
    m_recording = false;
    m_chart->setAlarmText(QString());
    m_chart->setTripText(QString());
    m_chart->setWaitingText(QStringLiteral("Waiting for Trigger"), false);
    // A recording that never started keeps the chart's current view and error count.
    if (run.outcome.end != RecordingEnd::NotStarted) {
        m_chart->setErrorCount(run.outcome.errorCount);
        m_chart->showWholeRecording();
        scopeEdit->setText(QStringLiteral("100"));
        scopeUpDown->setPosition(100);
    }
    for (int c = 0; c < 10; ++c)
        m_chart->setChannelShown(c, true);
    setRecordingLocks(false);
    showContinuousMode();
    // The log failure is reported after the controls are unlocked.
    if (run.outcome.end == RecordingEnd::LogFailed)
        m_app.prompter().tell(m_app.store.messages.caption(), run.outcome.logError, MessageIcon::Warning);
    if (run.tripReportMade && TripDataDisplayOn(m_catalog, m_app.options)) {
        // The trip report opens modally, and may print only if the window's print button is
        // enabled.
        TransferResultWindow window(m_app, TransferMode::Monitoring, run.tripReport, printButton->isEnabled(), this);
        window.exec();
    }
    Q_EMIT recordingFinished();
}

} // namespace tarvel::gui
