// The monitoring figures, at 38400 bit/s 8E1 with eight channels and both
// status slots (ten reads per sample):
//   - against tarvel-sim: the sample period of a free-running sweep against
//     its floor (ten exchanges' wire time), the deadline jitter of a sweep
//     with room to wait, and the CPU time while recording;
//   - on a simulated clock with an inverter that answers at once: a 24-hour
//     continuous log at one sample per second, its memory and its size
//     against the estimate.
#include "BenchUtil.h"

#include "SimProcess.h"

#include "app/AppContext.h"
#include "app/ModelChoice.h"
#include "app/StartupSequence.h"
#include "catalog/Catalog.h"
#include "jobs/monitor/MonitorCsv.h"
#include "jobs/monitor/MonitorItems.h"
#include "jobs/monitor/MonitorRecorder.h"
#include "jobs/monitor/MonitorSession.h"
#include "jobs/monitor/MonitorSetup.h"
#include "jobs/monitor/MonitorTiming.h"
#include "jobs/monitor/MonitorTraces.h"
#include "jobs/monitor/RecordingControl.h"
#include "link/Clock.h"
#include "link/CommLink.h"
#include "link/PosixSerialPort.h"
#include "link/SystemSerialPort.h"
#include "protocol/Frames.h"
#include "settings/IniFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <unistd.h>

using namespace tarvel;

namespace {

// Prints each message and answers Cancel; no file is ever chosen.
class QuietPrompter : public Prompter {
public:
    Answer ask(const PromptMessage& m) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return Answer::Cancel;
    }
    std::optional<QString> chooseOpenFile(const FileRequest&) override { return std::nullopt; }
};

// The system clock that also notes how late each deadline wait woke.
class TimingClock final : public Clock {
public:
    qint64 nowMs() const override { return m_system.nowMs(); }
    void sleepMs(int ms) override { m_system.sleepMs(ms); }
    // Only a wait that reached its deadline is recorded. lateNs is the wake time in ns minus the
    // deadline turned from ms to ns, so a 5000 ms deadline met at 5000.3 ms gives 300000. An
    // interrupted wait leaves both fields unchanged.
    bool sleepUntilMs(qint64 deadlineMs, WakeUp* wake) override
    {
        const bool reached = m_system.sleepUntilMs(deadlineMs, wake);
        if (reached) {
            lateNs = SystemClock::nowNs() - deadlineMs * 1'000'000;
            waited = true;
        }
        return reached;
    }
    qint64 lateNs = 0;
    // JitterSink clears this after each sample.
    bool waited = false;

private:
    SystemClock m_system;
};

// A clock that jumps: a day of recording takes seconds.
class JumpingClock final : public Clock {
public:
    // Starts at 1000 ms and moves only when told to; no real time passes.
    qint64 nowMs() const override { return m_now; }
    // Negative sleeps are ignored, so the clock never runs backwards.
    void sleepMs(int ms) override { m_now += std::max(ms, 0); }
    bool sleepUntilMs(qint64 deadlineMs, WakeUp* wake) override
    {
        // A pending wake-up is consumed and the wait reports it was cut short. Otherwise the clock
        // jumps straight to the deadline, or stays where it is if already past it.
        if (wake && wake->consume())
            return false;
        m_now = std::max(m_now, deadlineMs);
        return true;
    }
    // InstantInverterPort calls this to charge each exchange.
    void advance(qint64 ms) { m_now += ms; }

private:
    qint64 m_now = 1000;
};

// An inverter on the maker's protocol that answers every request at once;
// each exchange costs `exchangeMs` of the jumping clock.
class InstantInverterPort final : public SerialPort {
public:
    explicit InstantInverterPort(JumpingClock& clock) : m_clock(clock) {}
    bool open(const QString& device) override { m_device = device; return m_open = true; }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    QString deviceName() const override { return m_device; }
    bool configure(const LineSettings& s) override { m_line = s; return true; }
    LineSettings lineSettings() const override { return m_line; }
    bool setRts(bool) override { return true; }
    void discardInput() override { m_rx.clear(); }
    void discardOutput() override {}
    bool write(const QByteArray& q) override
    {
        // Each request drops any unread reply first. Requests shorter than 5 bytes, or without the
        // frame header, get no reply, so the wait that follows finds nothing.
        m_rx.clear();
        if (q.size() < 5 || quint8(q.at(0)) != kFrameHeader)
            return true;
        // The reply echoes the command and the two bytes of the communication number. A read
        // answers 1000 + (whole seconds of the clock + comNo) % 8999: at 12 s, comNo 0xFD00
        // (64768) gives 1000 + 64780 % 8999 = 2787. Any other command echoes the two bytes after
        // the number.
        const quint8 command = quint8(q.at(1));
        const quint16 comNo = quint16(quint8(q.at(2)) << 8 | quint8(q.at(3)));
        // Values from 10.00 to 99.99 in their unit: nine characters each in the log.
        const quint16 v = command == 'R' ? quint16(1000 + (m_clock.nowMs() / 1000 + comNo) % 8999)
                                         : quint16(quint8(q.at(4)) << 8 | quint8(q.at(5)));
        m_rx.append(char(kFrameHeader));
        m_rx.append(char(command));
        m_rx.append(char(comNo >> 8));
        m_rx.append(char(comNo & 0xFF));
        m_rx.append(char(v >> 8));
        m_rx.append(char(v & 0xFF));
        // The checksum covers the six bytes before it.
        m_rx.append(char(Checksum8(m_rx)));
        return true;
    }
    qint64 waitForBytes(qint64, qint64) override
    {
        // Every wait advances the jumping clock by exchangeMs and reports the whole reply at once;
        // with ten reads, a sample costs 40 ms of the simulated day.
        m_clock.advance(exchangeMs);
        return m_rx.size();
    }
    qint64 bytesAvailable() override { return m_rx.size(); }
    QByteArray read(qint64 maxBytes) override
    {
        // Hands out at most maxBytes and keeps the rest for the next read.
        const QByteArray taken = m_rx.left(maxBytes);
        m_rx.remove(0, taken.size());
        return taken;
    }
    QString errorString() const override { return {}; }
    // The cost of one exchange, in ms of the jumping clock.
    int exchangeMs = 4;

private:
    JumpingClock& m_clock;
    QString m_device;
    LineSettings m_line;
    QByteArray m_rx;
    bool m_open = false;
};

// The second field of /proc/self/statm is the resident page count; multiplied by the page size in
// KB, 5000 pages of 4 KB give 20000 KB. An unreadable file gives 0.
qint64 residentKb()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Eight channels of the demo model's value items, the alarm and the trip slot.
MonitorSetup benchSetup(AppContext& app, const MonitorCatalog& catalog)
{
    // The options are set before AssignStatusSlots reads them: alarm and trip slots on, trip data
    // off.
    app.options.MonAlrmDisp = true;
    app.options.MonTripDisp = true;
    app.options.MonTripDataDisp = false;
    MonitorSetup setup = DefaultMonitorSetup();
    // FD00 serves both the first and the eighth channel; any channel past the list would take item
    // 0.
    const QStringList keys = {"FD00", "FD02", "FD03", "FD04", "FD05", "FD08", "FD09", "FD00"};
    for (int c = 0; c < kMonitorChannels; ++c) {
        setup.channels[size_t(c)].enabled = true;
        setup.channels[size_t(c)].item = c < keys.size() ? catalog.itemIndex(keys.at(c)) : 0;
        // ApplyItemChoice runs once each channel's item is set, one channel at a time; the status
        // slots are assigned only after all channels.
        ApplyItemChoice(setup, catalog, app.store, c);
    }
    setup.LinkCycleTime = 50;
    AssignStatusSlots(setup, catalog, app.store, app.options);
    return setup;
}

// Collects every sample's start time. With a TimingClock it also records how far the start of each
// sample after the first missed its deadline.
struct JitterSink : MonitorSink {
    explicit JitterSink(TimingClock* clock = nullptr) : clock(clock) {}
    void sampleTaken(const MonitorSample& s) override
    {
        starts.push_back(s.startedMs);
        if (!clock || s.index == 0)
            return;
        // A sample that waited starts when the wait woke; one that did not was late by its tick.
        late += clock->waited ? 0 : 1;
        // A sample whose clock did not wait counts as late, and its jitter is start minus deadline
        // turned from ms to ns: starting at 1203 against a deadline of 1200 gives 3000000.
        jitterNs.push_back(clock->waited ? clock->lateNs : (s.startedMs - s.deadlineMs) * 1'000'000);
        // Cleared so that the next sample shows whether its own wait happened.
        clock->waited = false;
    }
    TimingClock* clock;
    std::vector<qint64> starts;
    std::vector<qint64> jitterNs;
    int late = 0; // the sample before overran its interval
};

// Nearest-rank percentile on a sorted copy, at index ceil(p × n) − 1 capped at n − 1. With 300
// values, p 0.5 takes the 150th and p 1.0 the largest; an empty list gives 0.
double percentile(std::vector<qint64> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return double(v[std::min(v.size() - 1, size_t(std::ceil(p * double(v.size())) - 1))]);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication qapp(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_monitor PROGRAM_DIR (the folder with the demo \"dat\" and \"lng\")\n");
        return 2;
    }
    // Made absolute, so the same folder reaches both the simulator process and the app.
    const QString programDir = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    QuietPrompter prompter;
    AppContext app(programDir, prompter);
    // Picks the model by language, type, CPU and capacity; the same type, CPU and capacity start
    // the simulator below.
    const ModelChoiceResult choice = ChooseModelByName(app, Catalog::load(app.catalogFile(), app.codec),
                                                       QStringLiteral("English"), QStringLiteral("RVE40"),
                                                       QStringLiteral("1.20"), QStringLiteral("-1K5-2"));
    if (!choice.ok)
        return 1;
    app.applySelection(choice.selection);
    if (LoadSelectedModel(app) != LoadOutcome::Loaded)
        return 1;
    // The monitor items come from the model's info file, for the chosen type and language.
    const MonitorCatalog catalog = ReadMonitorCatalog(IniFile::load(app.paths.infoFile(), app.codec),
                                                      app.selection.type, app.selection.langPrefix());
    MonitorSetup setup = benchSetup(app, catalog);
    double load = 0;
    // The first field of /proc/loadavg is the one-minute load average; it is 0 if the file cannot
    // be read.
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = 0;
        std::fclose(f);
    }
    // The jitter's tail is the scheduler's: on a machine busy with other work it grows.
    std::printf("%d reads per sample (8 channels, alarm and trip); load average %.2f on %ld cores\n",
                setup.ActiveCount, load, sysconf(_SC_NPROCESSORS_ONLN));

    test::SimProcess sim;
    if (!sim.start({"--data-dir", programDir, "--type", "RVE40", "--cpu", "1.20", "--capacity", "-1K5-2", "--baud",
                    "38400", "--parity", "even", "--protocol", "maker", "--wave", "FD00=sine,5000,2000,10"})) {
        std::fprintf(stderr, "tarvel-sim did not start: %s\n", qPrintable(sim.errors()));
        return 1;
    }
    TimingClock clock;
    SystemSerialPort port(clock);
    CommLink link(port, clock, app.store, prompter);
    CommSettings s;
    // The same line as the link benchmark: the maker's protocol at 38400 bit/s with even parity.
    s.protocol = 0;
    s.baudRate = 5;
    s.parity = 1;
    link.setSettings(s);
    link.setPortDevices({sim.path});
    if (!link.openPort())
        return 1;
    // Twenty untimed reads of FD00 before the sweeps.
    for (int i = 0; i < 20; ++i)
        (void)link.transactComNo(QStringLiteral("FD00"), QString(), QStringLiteral("R"));

    RecordingControl control;
    MonitorTraces traces;
    const double charSeconds = PosixSerialPort::characterMicroseconds(s.lineSettings()) / 1e6;
    // The floor of one sample is ActiveCount reads of 5 request and 7 reply bytes; ten reads at
    // 0.3 ms a character take 36 ms.
    const double floorMs = setup.ActiveCount * (5 + 7) * charSeconds * 1000;

    // A free-running sweep: every deadline has passed when a sample ends.
    JitterSink periods;
    setup.PointsPerChannel = 200;
    RecordingOutcome r =
        MonitorRecorder(RecordingContext{link, clock, control, traces, periods, catalog, app.options, false}, setup)
            .RunSweep(0);
    // The mean period comes from the span of the start times: 200 starts spread over 7164 ms give
    // 36 ms per sample. It needs at least two samples.
    const double periodMs = double(periods.starts.back() - periods.starts.front()) / double(periods.starts.size() - 1);
    std::printf("free-running sweep: %d samples, %d errors, %.2f ms per sample, floor %.2f ms\n", r.samplesTaken,
                r.errorCount, periodMs, floorMs);
    // Goal: within 10 % of the floor.
    bench::report("sample period / floor (10 reads, 38400 8E1)", periodMs / floorMs, "x", 1.10,
                  periodMs / floorMs / 1.10);

    // A sweep with room to wait: 100 ms per sample (the window allows no less than 500).
    JitterSink jitter(&clock);
    setup.PointsPerChannel = 300;
    // CPU and wall time cover this sweep only.
    const double cpu0 = bench::cpuSeconds();
    const qint64 wall0 = SystemClock::nowNs();
    r = MonitorRecorder(RecordingContext{link, clock, control, traces, jitter, catalog, app.options, false}, setup)
            .RunSweep(100);
    const double wall = double(SystemClock::nowNs() - wall0) / 1e9;
    const double cpu = bench::cpuSeconds() - cpu0;
    // Percentiles come in ns and are shown in ms.
    const double p99 = percentile(jitter.jitterNs, 0.99) / 1e6;
    const double worst = percentile(jitter.jitterNs, 1.0) / 1e6;
    std::printf("sweep at 100 ms per sample: %d samples, %d errors, %d started late, jitter p50 %.3f ms\n",
                r.samplesTaken, r.errorCount, jitter.late, percentile(jitter.jitterNs, 0.5) / 1e6);
    // Goals: 2 ms at the 99th percentile, 10 ms at worst and 5 % CPU.
    bench::report("deadline jitter p99 (start - deadline)", p99, "ms", 2, p99 / 2);
    bench::report("deadline jitter max", worst, "ms", 10, worst / 10);
    bench::report("CPU / wall while recording", cpu / wall * 100, "%", 5, cpu / wall * 100 / 5);
    sim.stop();

    // A day at one sample per second on the jumping clock.
    QTemporaryDir dir;
    // This part runs on the jumping clock and the instant port, with no simulator and no real
    // serial line.
    JumpingClock dayClock;
    InstantInverterPort instant(dayClock);
    CommLink dayLink(instant, dayClock, app.store, prompter);
    dayLink.setSettings(s);
    // Any device name works, because the instant port opens whatever it is given.
    dayLink.setPortDevices({QStringLiteral("instant")});
    if (!dayLink.openPort())
        return 1;
    MonitorSetup daySetup = benchSetup(app, catalog);
    // The plan's estimatedKb is the size the log is checked against below.
    const ContinuousPlan plan = PlanContinuous(1440, 1, daySetup.PointsPerChannel);
    ContinuousLog log(app.codec, false);
    const QString path = dir.filePath(QStringLiteral("day.csv"));
    if (!StartContinuousLog(app, daySetup, catalog, plan, path, log).ok)
        return 1;
    // Notes resident memory at sample 3600, one hour at one sample a second, and the peak at each
    // whole hour.
    struct MemorySink : MonitorSink {
        void sampleTaken(const MonitorSample& s) override
        {
            if (s.index == 3600)
                afterHourKb = residentKb();
            if (s.index % 3600 == 0)
                peakKb = std::max(peakKb, residentKb());
        }
        qint64 afterHourKb = 0;
        qint64 peakKb = 0;
    } memory;
    MonitorTraces dayTraces;
    const qint64 dayStart = SystemClock::nowNs();
    r = MonitorRecorder(RecordingContext{dayLink, dayClock, control, dayTraces, memory, catalog, app.options, false},
                        daySetup)
            .RunContinuous(plan, log);
    log.close();
    // The end of the day counts too, so growth is max(peak, end) minus the hour-one mark: 30000
    // KB, then 30500 KB, gives 500 KB and a ratio of 0.49.
    const qint64 endKb = std::max(memory.peakKb, residentKb());
    // Sizes here are in units of 1000 bytes.
    const double sizeKb = double(QFileInfo(path).size()) / 1000.0;
    std::printf("24 h at 1 s: %lld rows in %.1f s of real time, %d points per trace, log %.0f KB, estimate %d KB\n",
                static_cast<long long>(r.rowsLogged), double(SystemClock::nowNs() - dayStart) / 1e9,
                dayTraces.size(0), sizeKb, plan.estimatedKb);
    const double growth = double(endKb - memory.afterHourKb);
    bench::report("memory growth from hour 1 to hour 24", growth, "KB", 1024, std::max(0.0, growth) / 1024);
    const double sizeRatio = sizeKb / plan.estimatedKb;
    // Only the distance from 1 counts: 1100 KB against an estimate of 1000 KB gives 0.10, exactly
    // at the goal.
    bench::report("log size / estimate (|1 - ratio|, goal 0.10)", std::abs(1 - sizeRatio), "", 0.10,
                  std::abs(1 - sizeRatio) / 0.10);

    // The same day with every sample plotted: the traces keep a bounded window.
    ContinuousPlan everyPoint = plan;
    // Only the reduction changes; this day's log goes to a second file.
    everyPoint.ReductionFactor = 1;
    ContinuousLog log2(app.codec, false);
    if (!StartContinuousLog(app, daySetup, catalog, everyPoint, dir.filePath(QStringLiteral("day2.csv")), log2).ok)
        return 1;
    struct WindowSink : MonitorSink {
        void sampleTaken(const MonitorSample& s) override
        {
            // Memory is taken at sample 21600, six hours in.
            if (s.index == 6 * 3600)
                fullKb = residentKb();
        }
        qint64 fullKb = 0;
    } window;
    MonitorTraces plotted;
    // The link and the jumping clock carry on from where the first day ended.
    r = MonitorRecorder(RecordingContext{dayLink, dayClock, control, plotted, window, catalog, app.options, false},
                        daySetup)
            .RunContinuous(everyPoint, log2);
    // Negative growth is printed as it is but counts as 0 in the ratio.
    const double windowGrowth = double(residentKb() - window.fullKb);
    std::printf("24 h at 1 s, every sample plotted: %d points kept per trace\n", plotted.size(0));
    bench::report("memory growth from hour 6 to 24, every sample plotted", windowGrowth, "KB", 1024,
                  std::max(0.0, windowGrowth) / 1024);
    return 0;
}
