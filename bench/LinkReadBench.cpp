// 2000 single reads against tarvel-sim on a pseudo-terminal at 38400 bit/s,
// 8 data bits, even parity, no response delay: wall time against the physical
// floor (wire time of every request and reply, plus FrameGap on MODBUS-RTU),
// and the CPU time the reading process spends meanwhile.
#include "BenchUtil.h"
#include "BenchModel.h"

#include "SimProcess.h"

#include "link/Clock.h"
#include "link/CommLink.h"
#include "link/PosixSerialPort.h"
#include "link/SystemSerialPort.h"

#include <QElapsedTimer>

using namespace tarvel;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_link_reads PROGRAM_DIR maker|modbus [COUNT]\n");
        return 2;
    }
    const QString programDir = QString::fromLocal8Bit(argv[1]);
    // Any second argument other than "modbus" selects the maker's protocol.
    const bool modbus = QByteArray(argv[2]) == "modbus";
    const int count = argc > 3 ? atoi(argv[3]) : 2000;

    bench::LoadedModel model(programDir);
    if (!model.ok)
        return 1;
    test::SimProcess sim;
    if (!sim.start({"--data-dir", programDir, "--type", model.paths.type, "--cpu", model.paths.cpu, "--capacity",
                    model.paths.capacity, "--baud", "38400", "--parity", "even", "--protocol", modbus ? "modbus" : "maker"})) {
        std::fprintf(stderr, "tarvel-sim did not start: %s\n", qPrintable(sim.errors()));
        return 1;
    }
    SystemClock clock;
    SystemSerialPort port(clock);
    CommLink link(port, clock, model.store, model.prompter);
    CommSettings s;
    // Protocol 1 is MODBUS-RTU and 0 is the maker's protocol; baudRate 5 and parity 1 give the
    // 38400 bit/s even-parity line the simulator was started with.
    s.protocol = modbus ? 1 : 0;
    s.baudRate = 5;
    s.parity = 1;
    link.setSettings(s);
    link.setPortDevices({sim.path});
    if (!link.openPort())
        return 1;
    // Twenty untimed exchanges, cycling through the parameters with i % count.
    for (int i = 0; i < 20; ++i)
        (void)link.ComTransact(i % model.store.count(), QString(), QStringLiteral("R"));

    // The time of one character on the wire, in seconds.
    const double charSeconds = PosixSerialPort::characterMicroseconds(s.lineSettings()) / 1e6;
    double floorSeconds = 0;
    int errors = 0;
    const double cpu0 = bench::cpuSeconds();
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < count; ++n) {
        const int i = n % model.store.count();
        // A failed exchange is counted and the loop goes on, so wall time includes failed
        // exchanges.
        errors += link.ComTransact(i, QString(), QStringLiteral("R")).ok() ? 0 : 1;
        const bool wide = model.store.definition(i).isLongValue();
        // Bytes of request plus reply: 8 and 7 on MODBUS-RTU; 5 and 7 on the maker's protocol, or
        // 6 and 10 for a long value. With a 0.3 ms character, a maker's read of a short value has
        // a floor of 12 × 0.3 = 3.6 ms, and each MODBUS exchange also adds FrameGap() over 1000.
        const int bytes = modbus ? 8 + 7 : (wide ? 6 + 10 : 5 + 7);
        floorSeconds += bytes * charSeconds + (modbus ? s.FrameGap() / 1000.0 : 0);
    }
    const double wall = double(timer.nsecsElapsed()) / 1e9;
    const double cpu = bench::cpuSeconds() - cpu0;
    const char* name = modbus ? "MODBUS-RTU" : "maker's protocol";
    std::printf("%d reads, %s, %d errors: %.3f s, floor %.3f s, %.3f ms per exchange\n", count, name, errors, wall,
                floorSeconds, wall * 1000 / count);
    char label[96];
    std::snprintf(label, sizeof label, "reads / physical floor (%s)", name);
    // Goal: within 10 % of the floor. A wall time of 1.21 times the floor gives ratio 1.10 and
    // MISSED.
    bench::report(label, wall / floorSeconds, "x", 1.10, wall / floorSeconds / 1.10);
    std::snprintf(label, sizeof label, "CPU / wall during reads (%s)", name);
    // Goal: the reading process spends at most 5 % of the wall time on the CPU.
    bench::report(label, cpu / wall * 100, "%", 5.0, cpu / wall * 100 / 5.0);
    std::printf("ms-per-exchange %s %.4f\n", modbus ? "modbus" : "maker", wall * 1000 / count);
    sim.stop();
    return errors == 0 ? 0 : 1;
}
