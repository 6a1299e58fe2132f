// Import of the whole 2000-parameter model from tarvel-sim (38400 bit/s, 8E1)
// against the physical floor of its exchanges, and writing plus reading a
// 2000-parameter file against copying the same bytes.
#include "BenchModel.h"
#include "BenchUtil.h"

#include "SimProcess.h"

#include "app/AppContext.h"
#include "app/StartupSequence.h"
#include "link/Clock.h"
#include "link/CommLink.h"
#include "link/PosixSerialPort.h"
#include "link/SystemSerialPort.h"
#include "jobs/BatchTransfer.h"
#include "document/ParameterFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

using namespace tarvel;

namespace {

// Applies an English selection carrying the bench model's type, CPU and capacity, then loads it
// through the startup path; this is true only for the Loaded outcome, so both benches stop early
// on any other outcome.
bool loadApp(AppContext& app, const bench::LoadedModel& model)
{
    ModelSelection s;
    s.language = QStringLiteral("English");
    s.type = model.paths.type;
    s.cpu = model.paths.cpu;
    s.capacity = model.paths.capacity;
    app.applySelection(s);
    return LoadSelectedModel(app) == LoadOutcome::Loaded;
}

// Starts the simulator on the same model files and imports every parameter through the real link
// and batch job. It reports wall time against the summed character time of each exchange, and CPU
// time as a share of wall time; it returns 1 on any transfer error.
int importBench(const QString& programDir, bool modbus)
{
    bench::LoadedModel model(programDir);
    bench::SilentPrompter prompter;
    AppContext app(programDir, prompter);
    if (!model.ok || !loadApp(app, model))
        return 1;
    test::SimProcess sim;
    if (!sim.start({"--data-dir", programDir, "--type", model.paths.type, "--cpu", model.paths.cpu, "--capacity",
                    model.paths.capacity, "--baud", "38400", "--parity", "even", "--protocol", modbus ? "modbus" : "maker"}))
        return 1;
    SystemClock clock;
    SystemSerialPort port(clock);
    CommLink link(port, clock, app.store, prompter);
    CommSettings s;
    s.protocol = modbus ? 1 : 0;
    // These must stay in step with the --baud and --parity arguments given to the simulator above,
    // or no exchange will succeed.
    s.baudRate = 5;
    s.parity = 1;
    link.setSettings(s);
    link.setPortDevices({sim.path});
    if (!link.CheckComLink())
        return 1;
    // The floor loop below sums over the same range, from 0 to TransferLastIndex.
    app.store.TransferLastIndex = app.store.LastParamIndex;
    app.flags.mode = TransferMode::Import;
    app.options.ParaSkipSave = false;
    TransferResult result;
    BatchTransfer batch(app, link, result);

    const double charSeconds = PosixSerialPort::characterMicroseconds(s.lineSettings()) / 1e6;
    double floorSeconds = 0;
    for (int i = 0; i <= app.store.TransferLastIndex; ++i) {
        const bool wide = app.store.definition(i).isLongValue();
        // Each parameter's floor is the characters of one exchange times one character time.
        // MODBUS uses 8 + 7 characters plus its frame gap, divided by 1000 to give seconds. The
        // maker's protocol uses 6 + 10 for long values and 5 + 7 otherwise. For example, at 0.25
        // ms a character, a short maker exchange costs 12 x 0.25 = 3 ms.
        floorSeconds += (modbus ? 8 + 7 : (wide ? 6 + 10 : 5 + 7)) * charSeconds + (modbus ? s.FrameGap() / 1000.0 : 0);
    }
    const double cpu0 = bench::cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    batch.run();
    const double wall = double(timer.nsecsElapsed()) / 1e9;
    const double cpu = bench::cpuSeconds() - cpu0;
    const char* name = modbus ? "MODBUS-RTU" : "maker's protocol";
    std::printf("import of %d parameters, %s, %d errors: %.3f s, floor %.3f s\n", app.store.count(), name,
                batch.errorCount(), wall, floorSeconds);
    char label[96];
    std::snprintf(label, sizeof label, "import / physical floor (%s)", name);
    // The last argument is the measured value over its target: 1.10 times the floor for the
    // import, and 5 % CPU for the second report.
    bench::report(label, wall / floorSeconds, "x", 1.10, wall / floorSeconds / 1.10);
    std::snprintf(label, sizeof label, "CPU / wall during import (%s)", name);
    bench::report(label, cpu / wall * 100, "%", 5.0, cpu / wall * 100 / 5.0);
    sim.stop();
    return batch.errorCount() == 0 ? 0 : 1;
}

// Marks every third parameter selected. It then times writing plus reading a parameter file
// against reading and copying the file's bytes, 101 times each, and compares the middle values of
// the two sorted lists.
int fileBench(const QString& programDir)
{
    bench::LoadedModel model(programDir);
    bench::SilentPrompter prompter;
    AppContext app(programDir, prompter);
    if (!model.ok || !loadApp(app, model))
        return 1;
    for (int i = 0; i < app.store.count(); i += 3)
        app.store.state(i).SelectIndex = true;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.kvd"));
    const QString copy = dir.filePath(QStringLiteral("copy.kvd"));
    // Interleaved, so a busy machine slows both sides alike.
    constexpr int kRuns = 101;
    std::vector<double> oursTimes, floorTimes;
    for (int run = 0; run < kRuns; ++run) {
        // With one run, medianMicros gives the time of that single run; the median is taken below
        // over the collected vector.
        oursTimes.push_back(bench::medianMicros(1, [&] {
            (void)WriteParameterFile(app, path, false);
            LoadParameterFile(app, path);
        }));
        floorTimes.push_back(bench::medianMicros(1, [&] {
            QFile in(path);
            in.open(QIODevice::ReadOnly);
            const QByteArray bytes = in.readAll();
            QFile out(copy);
            out.open(QIODevice::WriteOnly);
            out.write(bytes);
        }));
    }
    std::sort(oursTimes.begin(), oursTimes.end());
    std::sort(floorTimes.begin(), floorTimes.end());
    // kRuns is odd (101), so index 50 is the true middle of the sorted times.
    const double ours = oursTimes[kRuns / 2];
    const double floor = floorTimes[kRuns / 2];
    std::printf("%-52s %12.3f us\n", "write + read a 2000-parameter file", ours);
    std::printf("%-52s %12.3f us\n", "copy the same bytes (floor)", floor);
    bench::report("parameter file write+read / copy", ours / floor, "x", 3.0, ours / floor / 3.0);
    return 0;
}

} // namespace

// argv[2] picks the bench: "file" runs the file round trip, "import-modbus" runs the MODBUS
// import, and any other word runs the maker's-protocol import.
int main(int argc, char* argv[])
{
    QCoreApplication qapp(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_transfer PROGRAM_DIR import-maker|import-modbus|file\n");
        return 2;
    }
    const QString programDir = QString::fromLocal8Bit(argv[1]);
    const QByteArray what = argv[2];
    if (what == "file")
        return fileBench(programDir);
    return importBench(programDir, what == "import-modbus");
}
