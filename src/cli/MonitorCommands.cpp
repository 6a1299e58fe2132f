/*
 * Runs the monitor command, which records chosen monitor items from the inverter as a sweep, a
 * triggered sweep or a continuous log, and the info command, which prints the inverter information
 * report. runMonitor first checks the option combination, loads the model and checks the link. It
 * then maps the --channel pairs onto channels, assigns the alarm and trip slots and measures the
 * link cycle, and only after that parses the sweep, trigger or continuous timing. Recording runs
 * inside StartMonitoring while an InterruptWatch turns Ctrl+C and SIGTERM into a stop request and
 * a CliMonitorSink draws progress. Afterwards a sweep is written as a .mon or .csv file, whereas a
 * continuous log is opened before recording and handed to it. A tab-separated summary then goes to
 * stdout.
 */
#include "MonitorCommands.h"

#include "CliLink.h"
#include "catalog/Catalog.h"
#include "interaction/Messenger.h"
#include "jobs/TransferResult.h"
#include "jobs/monitor/InverterInfo.h"
#include "jobs/monitor/MonitorCsv.h"
#include "jobs/monitor/MonitorEntries.h"
#include "jobs/monitor/MonitorFile.h"
#include "jobs/monitor/MonitorFileNames.h"
#include "jobs/monitor/MonitorItems.h"
#include "jobs/monitor/MonitorSession.h"
#include "jobs/monitor/MonitorSetup.h"
#include "jobs/monitor/MonitorTiming.h"
#include "jobs/monitor/MonitorTraces.h"
#include "jobs/monitor/RecordingControl.h"
#include "link/Clock.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace tarvel::cli {

namespace {

// Printed for every malformed monitor command line.
const char* kUsage = "monitor --channel N=KEY [--channel N=KEY ...] (--sweep S_PER_DIV | --trigger "
                     "CH,LEVEL,up|down|both,DELAY_PERCENT --sweep S_PER_DIV | --continuous MINUTES,SECONDS) "
                     "--out FILE [--alarm] [--trip] [options]";

// Ctrl+C (and SIGTERM) stop the recording instead of the program: a thread
// waits for them while every other thread has them blocked.
class InterruptWatch {
public:
    // The mask is set in the calling thread before the watcher starts, so the watcher and any
    // thread the caller creates later inherit it; sigwait then takes the signals synchronously and
    // no default action ends the program.
    explicit InterruptWatch(RecordingControl& control)
    {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        sigaddset(&set, SIGUSR2); // ends the watch
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        // The set is captured by value because the constructor's local goes away; control is
        // captured by reference and must outlive the watch.
        m_thread = std::thread([this, set, &control] {
            for (;;) {
                int signal = 0;
                // A failed sigwait is retried rather than ending the watch.
                if (sigwait(&set, &signal) != 0)
                    continue;
                if (signal == SIGUSR2)
                    return;
                // Each SIGINT or SIGTERM sets the flag and asks for a stop again.
                m_interrupted = true;
                control.requestStop();
            }
        });
    }
    // The signals stay blocked: a second Ctrl+C must not cut the writing of
    // what was recorded.
    ~InterruptWatch()
    {
        // SIGUSR2 is in the watcher's own set, so sending it to that thread makes sigwait return
        // it and the loop end; join then waits for the thread.
        pthread_kill(m_thread.native_handle(), SIGUSR2);
        m_thread.join();
    }
    bool interrupted() const { return m_interrupted; }

private:
    std::thread m_thread;
    // Set by the watcher thread and read from others, hence atomic.
    std::atomic<bool> m_interrupted{false};
};

// Progress on a terminal, one line rewritten per sample.
class CliMonitorSink : public MonitorSink {
public:
    // Progress is drawn only when stderr is a terminal; a planned count of 0, as for continuous
    // logging, drops the "/total" part.
    explicit CliMonitorSink(int planned) : m_tty(::isatty(STDERR_FILENO) == 1), m_planned(planned) {}

    void sampleTaken(const MonitorSample& s) override
    {
        // Samples are counted even without a terminal, so that recordingEnded knows whether a
        // progress line was started.
        ++m_samples;
        if (!m_tty)
            return;
        // Before the trigger the line shows a waiting notice in place of the index; e.g. sample 12
        // of a 500-point sweep shows "sample 12/500".
        QString line = s.phase == MonitorSample::PreTrigger ? QStringLiteral("Waiting for Trigger  ")
                                                             : QStringLiteral("sample %1").arg(s.index);
        if (m_planned > 0 && s.phase != MonitorSample::PreTrigger)
            line += QStringLiteral("/%1").arg(m_planned);
        // The error count and the alarm and trip texts are those of the latest statusChanged call.
        line += QStringLiteral("  errors %1").arg(m_status.errorCount);
        for (int c = 0; c < kMonitorChannels; ++c)
            if (!s.valueTexts[size_t(c)].isEmpty())
                line += QStringLiteral("  CH%1 %2").arg(c + 1).arg(s.valueTexts[size_t(c)]);
        if (!m_status.alarmText.isEmpty())
            line += QStringLiteral("  ") + m_status.alarmText;
        if (!m_status.tripText.isEmpty())
            line += QStringLiteral("  ") + m_status.tripText;
        // "\r" goes back to the line start and %-100.100s pads or cuts to exactly 100 bytes, so a
        // shorter line fully covers a longer previous one.
        std::fprintf(stderr, "\r%-100.100s", line.toLocal8Bit().constData());
        std::fflush(stderr);
    }
    void statusChanged(const MonitorStatus& s) override { m_status = s; }
    void recordingEnded(const RecordingOutcome&) override
    {
        // Closes the rewritten line so that the summary starts on a fresh line.
        if (m_tty && m_samples > 0)
            std::fprintf(stderr, "\n");
    }

private:
    bool m_tty;
    int m_planned;
    int m_samples = 0;
    MonitorStatus m_status;
};

// Word for the summary's "end" line; a value not listed gives empty text.
QString endText(RecordingEnd end)
{
    switch (end) {
    case RecordingEnd::NotStarted: return QStringLiteral("not started");
    case RecordingEnd::Completed: return QStringLiteral("completed");
    case RecordingEnd::Stopped: return QStringLiteral("stopped");
    case RecordingEnd::Tripped: return QStringLiteral("tripped");
    case RecordingEnd::LogFailed: return QStringLiteral("log failed");
    }
    return QString();
}

// "N=KEY" pairs onto the channels; false with the reason printed.
bool assignChannels(CliContext& ctx, const MonitorCatalog& catalog, MonitorSetup& setup, QList<int>* used)
{
    // Every channel starts disabled, so only those named by --channel are recorded.
    for (int c = 0; c < kMonitorChannels; ++c)
        setup.channels[size_t(c)].enabled = false;
    const QStringList pairs = ctx.parser.values(QStringLiteral("channel"));
    if (pairs.isEmpty()) {
        ctx.err << "Usage: tarvel-cli " << kUsage << Qt::endl;
        return false;
    }
    for (const QString& pair : pairs) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        bool ok = false;
        // The number before '=' is 1-based, e.g. "3=KEY" fills channel index 2. Without an '=',
        // left(-1) returns the whole text, but eq < 0 rejects it anyway.
        const int n = pair.left(eq).trimmed().toInt(&ok);
        if (eq < 0 || !ok || n < 1 || n > kMonitorChannels) {
            ctx.err << "--channel takes N=KEY with N from 1 to 10, not \"" << pair << "\"." << Qt::endl;
            return false;
        }
        const QString key = pair.mid(eq + 1).trimmed();
        int item = -1;
        // Keys match without regard to case, and the first match wins.
        for (int i = 0; i < catalog.itemCount() && item < 0; ++i)
            if (catalog.AryMonNo.at(i).compare(key, Qt::CaseInsensitive) == 0)
                item = i;
        if (item < 0) {
            ctx.err << "The model has no monitor item \"" << key << "\" (items: " << catalog.AryMonNo.join(QStringLiteral(", "))
                    << ")." << Qt::endl;
            return false;
        }
        // used holds 0-based indices in the order given; runMonitor later checks them against the
        // slots taken by the alarm and trip displays.
        if (used->contains(n - 1)) {
            ctx.err << "CH" << n << " is given twice." << Qt::endl;
            return false;
        }
        used->append(n - 1);
        setup.channels[size_t(n - 1)].enabled = true;
        setup.channels[size_t(n - 1)].item = item;
    }
    return true;
}

bool parseTrigger(CliContext& ctx, MonitorSetup& setup)
{
    const QStringList f = ctx.parser.value(QStringLiteral("trigger")).split(QLatin1Char(','));
    const QStringList slopes = {QStringLiteral("up"), QStringLiteral("down"), QStringLiteral("both")};
    bool ok = false;
    // The channel becomes 0-based and the slope becomes its index in slopes; e.g. "2,100,up,25"
    // gives channel 1, slope 0, level 100 and delay 25.
    const int channel = f.value(0).trimmed().toInt(&ok) - 1;
    const int slope = int(slopes.indexOf(f.value(2).trimmed().toLower()));
    if (f.size() != 4 || !ok || channel < 0 || channel >= kMonitorChannels || slope < 0) {
        ctx.err << "--trigger takes CH,LEVEL,up|down|both,DELAY_PERCENT." << Qt::endl;
        return false;
    }
    // The source must be a channel that is being recorded, so assignChannels has to run first.
    if (!setup.isActive(channel)) {
        ctx.err << "The trigger source CH" << channel + 1 << " is not recorded." << Qt::endl;
        return false;
    }
    // Both numbers are range-checked; the first one that fails is reported with the store's
    // message text.
    const MonitorEntry level = ValidateIntegerEntry(f.value(1), 0, 500);
    const MonitorEntry delay = ValidateIntegerEntry(f.value(3), 0, 100);
    for (const auto& [entry, what] : {std::pair{level, "level (0..500)"}, std::pair{delay, "delay (0..100 %)"}}) {
        if (!entry.ok()) {
            ctx.err << "Trigger " << what << ": " << ctx.app->store.messages.text(entry.message()) << Qt::endl;
            return false;
        }
    }
    setup.trigger = {true, channel, slope, level.value, delay.value};
    return true;
}

bool parseContinuous(CliContext& ctx, int* minutes, int* seconds)
{
    const QStringList f = ctx.parser.value(QStringLiteral("continuous")).split(QLatin1Char(','));
    bool okT = false, okS = false;
    *minutes = f.value(0).trimmed().toInt(&okT);
    *seconds = f.value(1).trimmed().toInt(&okS);
    // Both fields are required and are written out before the check; e.g. "60,5" logs one sample
    // every 5 seconds for an hour, and 1440 minutes is a full day.
    if (f.size() != 2 || !okT || !okS || *minutes < 1 || *minutes > 1440 || *seconds < 1 || *seconds > 300) {
        ctx.err << "--continuous takes MINUTES,SECONDS: 1..1440 minutes, 1..300 seconds per sample." << Qt::endl;
        return false;
    }
    return true;
}

} // namespace

int runMonitor(CliContext& ctx)
{
    CliLink cli(ctx);
    const QCommandLineParser& p = ctx.parser;
    const bool sweep = p.isSet(QStringLiteral("sweep"));
    const bool trigger = p.isSet(QStringLiteral("trigger"));
    const bool continuous = p.isSet(QStringLiteral("continuous"));
    QString out = p.value(QStringLiteral("out"));
    // continuous == sweep catches both "neither" and "both"; --trigger only goes with --sweep,
    // --out is required, and no positional arguments are allowed.
    if (!ctx.arguments.isEmpty() || out.isEmpty() || (continuous == sweep) || (trigger && !sweep)) {
        ctx.err << "Usage: tarvel-cli " << kUsage << Qt::endl;
        return ExitUsage;
    }
    if (!ctx.loadModel() || !cli.configure())
        return ExitUsage;
    AppContext& app = *ctx.app;
    if (!continuous) {
        // The extension, once applied, decides which writer runs after recording; only the .mon
        // and .csv kinds are accepted.
        out = ApplyMonitorSaveExtension(out, 1);
        const MonitorFileKind kind = MonitorFileKindOf(out);
        if (kind != MonitorFileKind::Monitor && kind != MonitorFileKind::Csv) {
            ctx.err << "Pictures need the desktop program: write a \".mon\" or \".csv\" file." << Qt::endl;
            return ExitUsage;
        }
    } else {
        out = ContinuousLogFileName(out);
    }

    CommLink& link = cli.link();
    SystemClock clock;
    // The link is checked before the items are loaded, because LoadMonitorItems is handed the
    // link.
    if (!link.CheckComLink()) {
        Messenger(*ctx.prompter, app.store.messages).show(3);
        return ExitFailed;
    }
    const MonitorCatalog catalog = LoadMonitorItems(app, &link);
    if (!catalog.hasItems())
        return ExitUsage; // the model's data names nothing to monitor (message 8)

    MonitorSetup setup = DefaultMonitorSetup();
    QList<int> used;
    if (!assignChannels(ctx, catalog, setup, &used))
        return ExitUsage;
    // The item choice is applied to every channel, enabled or not.
    for (int c = 0; c < kMonitorChannels; ++c)
        ApplyItemChoice(setup, catalog, app.store, c);
    // --alarm and --trip go into the shared options, which AssignStatusSlots reads.
    app.options.MonAlrmDisp = p.isSet(QStringLiteral("alarm"));
    app.options.MonTripDisp = p.isSet(QStringLiteral("trip"));
    if (app.options.MonAlrmDisp && !catalog.hasAlarms())
        ctx.err << "The model names no alarm bits: --alarm has no effect." << Qt::endl;
    if (app.options.MonTripDisp && !catalog.hasTrips())
        ctx.err << "The model names no trips: --trip has no effect." << Qt::endl;
    AssignStatusSlots(setup, catalog, app.store, app.options);
    // A status display may take a channel the user named; that channel is refused rather than
    // silently replaced.
    for (int c : used) {
        if (!setup.channels[size_t(c)].rowShown) {
            ctx.err << "CH" << c + 1 << " is taken by the alarm or trip display." << Qt::endl;
            return ExitUsage;
        }
    }
    setup.TerminalLevel = app.options.TBValSet;
    // The cycle is measured with the final channel set; a failure is reported like a failed link
    // check.
    const LinkCycle cycle = MeasureLinkCycle(link, clock, setup, app.options);
    if (!cycle.linkUp) {
        Messenger(*ctx.prompter, app.store.messages).show(3);
        return ExitFailed;
    }
    RecountChannels(setup);

    RecordingRequest request;
    ContinuousLog log(app.codec, app.DecimalComma);
    QString timeCaption;
    if (continuous) {
        int minutes = 0, seconds = 0;
        if (!parseContinuous(ctx, &minutes, &seconds))
            return ExitUsage;
        request.mode = RecordingMode::Continuous;
        request.plan = PlanContinuous(minutes, seconds, setup.PointsPerChannel);
        // The plan text is joined onto one line for stderr.
        ctx.err << ContinuousInfoText(app.store.messages, request.plan).replace(QLatin1Char('\n'), QLatin1Char(' '))
                << Qt::endl;
        // The log file is started before recording, so a failure here ends the command with
        // nothing recorded.
        const WriteResult w = StartContinuousLog(app, setup, catalog, request.plan, out, log);
        if (!w.ok) {
            ctx.err << w.error << Qt::endl;
            return ExitUsage;
        }
        request.log = &log;
    } else {
        const MonitorEntry time = ValidateSweepTime(p.value(QStringLiteral("sweep")), setup.sweepMinimumMs);
        // A non-numeric time stops the command, but an out-of-range one only warns and goes on
        // with the value ValidateSweepTime returned.
        if (time.check == MonitorEntry::NotNumber) {
            ctx.err << "--sweep: " << app.store.messages.text(67) << Qt::endl;
            return ExitUsage;
        }
        if (time.check == MonitorEntry::OutOfRange)
            ctx.err << "--sweep: " << app.store.messages.text(41) << " (" << time.shownText << " s/div)" << Qt::endl;
        setup.sweepPositionMs = time.value;
        setup.sweepText = time.shownText;
        timeCaption = time.shownText;
        if (trigger && !parseTrigger(ctx, setup))
            return ExitUsage;
        request.mode = trigger ? RecordingMode::Triggered : RecordingMode::Sweep;
        request.secondsPerDivision = setup.secondsPerDivision();
    }

    const Catalog inverterCatalog = Catalog::load(app.catalogFile(), app.codec);
    RecordingControl control;
    MonitorTraces traces;
    // A continuous log has no planned sample count, so the sink shows none.
    CliMonitorSink sink(continuous ? 0 : setup.PointsPerChannel);
    MonitorRun run;
    {
        InterruptWatch watch(control);
        ctx.err << "Recording (Ctrl+C stops)." << Qt::endl;
        run = StartMonitoring(app, link, clock, control, traces, sink, setup, catalog, inverterCatalog, request);
    }
    const RecordingOutcome& r = run.outcome;
    // If recording never started, nothing is written and no summary is printed.
    if (r.end == RecordingEnd::NotStarted)
        return ExitFailed;

    // Errors during recording give ExitFailed even though the data are still written; a file or
    // log failure overrides this with ExitUsage.
    int status = r.errorCount > 0 ? ExitFailed : ExitOk;
    if (continuous) {
        ctx.out << "rows\t" << r.rowsLogged << '\n';
        if (r.end == RecordingEnd::LogFailed) {
            ctx.err << r.logError << Qt::endl;
            status = ExitUsage;
        }
    } else {
        WriteResult w;
        // The writer is chosen by the extension accepted earlier.
        if (MonitorFileKindOf(out) == MonitorFileKind::Csv)
            w = WriteMonitorCsv(out, MakeMonitorCsvExport(app, setup, catalog, r.errorCount), traces, app.codec);
        else
            w = WriteMonitorFile(out, MonitorFileFromRecording(app.selection, setup, traces, timeCaption, r.errorCount),
                                 app.codec);
        if (!w.ok) {
            ctx.err << w.error << Qt::endl;
            status = ExitUsage;
        }
        ctx.out << "samples\t" << r.SampleCount << '\n';
        if (request.mode == RecordingMode::Triggered)
            ctx.out << "before trigger\t" << r.PreTriggerCount << '\n';
    }
    // The summary lines are tab-separated, one key per line.
    ctx.out << "errors\t" << r.errorCount << "\nend\t" << endText(r.end) << "\nfile\t" << out << '\n';
    // A trip report, when one was made, follows after a blank line.
    if (run.tripReportMade)
        ctx.out << '\n' << run.tripReport.ResultDisp.join(QLatin1Char('\n')) << '\n';
    ctx.out.flush();
    return status;
}

int runInfo(CliContext& ctx)
{
    CliLink cli(ctx);
    if (!ctx.arguments.isEmpty()) {
        ctx.err << "Usage: tarvel-cli info [options]" << Qt::endl;
        return ExitUsage;
    }
    if (!ctx.loadModel() || !cli.configure())
        return ExitUsage;
    AppContext& app = *ctx.app;
    // The report names trips from the model's monitor sections; it needs no rated values.
    const MonitorCatalog items = ReadMonitorCatalog(IniFile::load(app.paths.infoFile(), app.codec), app.selection.type,
                                                    app.selection.langPrefix());
    const Catalog inverterCatalog = Catalog::load(app.catalogFile(), app.codec);
    TransferResult result;
    // A failed report gives ExitFailed without printing anything here; the report lines reach
    // stdout only on success.
    if (!InverterInfoCommand(app, cli.link(), inverterCatalog, items, result))
        return ExitFailed;
    ctx.out << result.ResultDisp.join(QLatin1Char('\n')) << Qt::endl;
    return ExitOk;
}

} // namespace tarvel::cli
