// The reference for our MODBUS-RTU reads: the same number of single-register
// reads made by libmodbus against tarvel-sim over the same kind of link.
#include "BenchModel.h"

#include "SimProcess.h"

#include <QElapsedTimer>
#include <modbus.h>

using namespace tarvel;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_libmodbus_reads PROGRAM_DIR [COUNT]\n");
        return 2;
    }
    const QString programDir = QString::fromLocal8Bit(argv[1]);
    // Without a COUNT argument, 2000 reads are timed.
    const int count = argc > 2 ? atoi(argv[2]) : 2000;
    bench::LoadedModel model(programDir);
    if (!model.ok)
        return 1;
    test::SimProcess sim;
    // The simulator runs the same type, CPU and capacity as the loaded model, on MODBUS with
    // station 1, which is the slave address set below.
    if (!sim.start({"--data-dir", programDir, "--type", model.paths.type, "--cpu", model.paths.cpu, "--capacity",
                    model.paths.capacity, "--baud", "38400", "--parity", "even", "--protocol", "modbus",
                    "--modbus-station-1"})) {
        std::fprintf(stderr, "tarvel-sim did not start: %s\n", qPrintable(sim.errors()));
        return 1;
    }
    // 38400 bit/s, even parity, 8 data bits and 1 stop bit: the same line the simulator was
    // started with.
    modbus_t* mb = modbus_new_rtu(sim.path.toLocal8Bit().constData(), 38400, 'E', 8, 1);
    if (!mb || modbus_set_slave(mb, 1) != 0 || modbus_connect(mb) != 0) {
        std::fprintf(stderr, "libmodbus cannot open %s: %s\n", qPrintable(sim.path), modbus_strerror(errno));
        return 1;
    }
    // 0 s plus 200000 µs: each exchange waits at most 200 ms for a reply.
    modbus_set_response_timeout(mb, 0, 200000);
    QList<int> registers;
    for (int i = 0; i < model.store.count(); ++i)
        registers.append(model.store.definition(i).ComNo.toInt(nullptr, 16));
    uint16_t value = 0;
    // Twenty untimed reads come first; they index registers directly, so the model needs at least
    // twenty parameters.
    for (int i = 0; i < 20; ++i)
        modbus_read_registers(mb, registers.at(i), 1, &value);
    int errors = 0;
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < count; ++n)
        errors += modbus_read_registers(mb, registers.at(n % registers.size()), 1, &value) == 1 ? 0 : 1;
    const double wall = double(timer.nsecsElapsed()) / 1e9;
    modbus_close(mb);
    modbus_free(mb);
    std::printf("%d reads by libmodbus, %d errors: %.3f s, %.3f ms per exchange\n", count, errors, wall, wall * 1000 / count);
    std::printf("ms-per-exchange libmodbus %.4f\n", wall * 1000 / count);
    sim.stop();
    return errors == 0 ? 0 : 1;
}
