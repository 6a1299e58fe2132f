// tarvel-sim: a virtual inverter on a pseudo-terminal (or a serial device) for
// the integration tests, the benchmarks and the demo.

#include "FaultPlan.h"
#include "SimInverter.h"
#include "SimModel.h"
#include "SimOptions.h"
#include "SimServer.h"
#include "SimSignals.h"
#include "SimState.h"

#include "link/Clock.h"
#include "link/PosixSerialPort.h"
#include "link/PtyPair.h"
#include "link/PtySerialPort.h"

#include <QCoreApplication>
#include <QDir>

#include <csignal>
#include <cstdio>

#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <unistd.h>

using namespace tarvel;
using namespace tarvel::sim;

namespace {

// All diagnostics go to stderr with the program prefix, keeping stdout for the line path alone.
void say(const QString& text)
{
    std::fprintf(stderr, "tarvel-sim: %s\n", text.toLocal8Bit().constData());
}

// Returns the status so main can return it directly; option and wave errors pass 2, other failures
// default to 1.
int fail(const QString& text, int status = 1)
{
    say(text);
    return status;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    // Drops the program name so only the options reach parseSimOptions.
    arguments.removeFirst();

    const SimOptionsResult parsed = parseSimOptions(arguments);
    if (!parsed.ok())
        return fail(parsed.error + QStringLiteral(" (see --help)"), 2);
    const SimOptions& options = parsed.options;
    if (options.help) {
        std::fputs(simUsage().toLocal8Bit().constData(), stdout);
        return 0;
    }

    // Without a data directory option, the model data is looked up beside the executable.
    const QString dataDir = QDir::cleanPath(options.dataDir.isEmpty() ? app.applicationDirPath() : options.dataDir);
    SimInverter inverter;
    const SimModelResult model = loadSimModel(options, dataDir, inverter);
    if (!model.ok())
        return fail(model.error);
    for (const QString& w : model.warnings)
        say(QStringLiteral("warning: ") + w);

    if (!options.stateFile.isEmpty()) {
        QMap<quint16, quint32> kept;
        QString error;
        if (!loadSimState(options.stateFile, &kept, &error))
            return fail(error);
        for (quint16 comNo : inverter.restoreKept(kept))
            say(QStringLiteral("warning: the state file's %1 is no parameter of this model; ignored")
                    .arg(comNo, 4, 16, QLatin1Char('0'))
                    .toUpper());
    }

    SimSignals liveValues;
    QString waveError;
    if (!options.waveFile.isEmpty() && !liveValues.loadFile(options.waveFile, &waveError))
        return fail(waveError, 2);
    // Command-line waves are added after the wave file, so one on the same number replaces the
    // file's.
    for (const QString& wave : options.waves)
        if (!liveValues.addWave(wave, &waveError))
            return fail(waveError + QStringLiteral(" (see --help)"), 2);
    // liveValues is a local of main, so it lives as long as the server loop that reads it through
    // the inverter.
    inverter.setSignals(&liveValues);
    inverter.setTripCode(options.tripCode);
    if (options.tripAtSeconds)
        inverter.setTimedTrip(*options.tripAtSeconds);

    // Signals arrive through a descriptor in the poll loop, so that a stop
    // never interrupts a half-written reply or state file.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGUSR1); // raises a trip
    // The signals must be blocked before signalfd is created, or their default action would end
    // the process instead of queueing them for the descriptor.
    sigprocmask(SIG_BLOCK, &stopSignals, nullptr);
    // Ignoring SIGPIPE turns a write to a closed peer into an error return instead of killing the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    const int signalFd = ::signalfd(-1, &stopSignals, SFD_CLOEXEC | SFD_NONBLOCK);
    if (signalFd < 0)
        return fail(QStringLiteral("cannot watch for signals"));

    ServerSetup setup;
    setup.line = options.line;
    setup.maker = options.maker;
    setup.modbus = options.modbus;
    setup.number = options.number;
    setup.station1 = options.station1;
    setup.delayMs = options.delayMs;
    setup.timeoutMs = options.timeoutMs;
    setup.trace = options.trace;
    setup.stateFile = options.stateFile;

    SystemClock clock;
    PtyPair pty;
    std::unique_ptr<PosixSerialPort> device;
    QString shownPath;
    if (!options.device.isEmpty()) {
        // A pseudo-terminal named as the device gets the pty port class, and any other path the
        // plain POSIX port.
        if (PtySerialPort::isPseudoTerminal(options.device))
            device = std::make_unique<PtySerialPort>(clock);
        else
            device = std::make_unique<PosixSerialPort>(clock);
        if (!device->open(options.device) || !device->configure(options.line))
            return fail(device->errorString());
        setup.fd = device->handle();
        // On a real line the UART plays the wire time; a pty needs it played here.
        setup.pace = PtySerialPort::isPseudoTerminal(options.device);
        shownPath = options.device;
    } else {
        QString error;
        if (!pty.open(&error))
            return fail(error);
        if (!options.link.isEmpty() && !pty.linkSlave(options.link, &error))
            return fail(error);
        setup.fd = pty.masterFd();
        // With its own pty the simulator reads the requester's baud rate from the master and plays
        // every byte's wire time itself.
        setup.checkBaud = true;
        setup.pace = true;
        shownPath = pty.slavePath();
    }

    // The served path alone goes to stdout, flushed at once so a process reading a pipe gets it
    // before any request is served.
    std::fprintf(stdout, "%s\n", shownPath.toLocal8Bit().constData());
    std::fflush(stdout);
    say(QStringLiteral("%1(%2) %3, %4 parameters, %5 at %6 bit/s, inverter number %7")
            .arg(model.type, model.cpu, model.capacity)
            .arg(model.parameters)
            .arg(options.maker && options.modbus ? QStringLiteral("both protocols")
                 : options.maker                 ? QStringLiteral("maker's protocol")
                                                 : QStringLiteral("MODBUS-RTU"))
            .arg(options.line.baudRate)
            .arg(options.number));

    // Paced bytes are due a fraction of a millisecond apart; the default
    // timer slack of 50 us would show in every reply's timing.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    SimServer server(setup, inverter, FaultPlan(options.faults, options.seed));
    // run blocks until a signal or a line failure, and its result becomes the exit status after
    // the summary is printed.
    const int status = server.run(signalFd);
    say(server.summary());
    ::close(signalFd);
    return status;
}
