/*
 * Prepares a demo run in a temporary folder. It links the shipped "dat" and "lng" folders there,
 * starts the simulator, and takes the device path from the simulator's first output line. It then
 * writes into that folder a copy of the shipped Tarvel.ini with the device as COM1. stop ends the
 * simulator, and the destructor calls it, so the simulator does not outlive the object.
 */
#include "DemoEnvironment.h"

#include "settings/IniFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>

#include <sys/prctl.h>

namespace tarvel::gui {

DemoEnvironment::~DemoEnvironment()
{
    stop();
}

bool DemoEnvironment::start(const QString& dataDir, const QString& simulator, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!m_dir.isValid())
        return fail(QStringLiteral("No temporary folder for the demo: ") + m_dir.errorString());
    if (!QFileInfo(simulator).isExecutable())
        return fail(QStringLiteral("The virtual inverter was not found: ") + simulator);
    for (const char* folder : {"dat", "lng"}) {
        const QString target = dataDir + QLatin1Char('/') + QLatin1String(folder);
        if (!QFileInfo(target).isDir())
            return fail(QStringLiteral("The demo data was not found: ") + target);
        // The links make the temporary folder look like a program folder holding "dat" and "lng"
        // without copying either.
        if (!QFile::link(target, m_dir.filePath(QLatin1String(folder))))
            return fail(QStringLiteral("Cannot prepare the demo folder ") + m_dir.path());
    }

    m_sim.setProgram(simulator);
    // Not the catalogue's first entry, so that the start window's search shows what it found.
    m_sim.setArguments({QStringLiteral("--data-dir"), dataDir, QStringLiteral("--type"), QStringLiteral("RVE40"),
                        QStringLiteral("--cpu"), QStringLiteral("1.50"), QStringLiteral("--capacity"),
                        QStringLiteral("-2K2-4")});
    // However the program ends, the virtual inverter ends with it.
    m_sim.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // The simulator's error output goes to a log inside the temporary folder, next to the demo
    // settings.
    m_sim.setStandardErrorFile(m_dir.filePath(QStringLiteral("tarvel-sim.log")));
    m_sim.start();
    if (!m_sim.waitForStarted(5000))
        return fail(QStringLiteral("The virtual inverter did not start: ") + m_sim.errorString());
    // Its first line names the pseudo-terminal it serves.
    const QDeadlineTimer deadline(10000);
    // Polls in 100 ms steps until a whole line is available, and gives up after 10 s or as soon as
    // the simulator has exited instead of waiting out the deadline.
    while (!m_sim.canReadLine()) {
        if (deadline.hasExpired() || m_sim.state() == QProcess::NotRunning)
            return fail(QStringLiteral("The virtual inverter did not report its port."));
        m_sim.waitForReadyRead(100);
    }
    // The line is read as local 8-bit text and trimmed, so its newline is dropped; a blank line
    // counts as no report.
    m_device = QString::fromLocal8Bit(m_sim.readLine()).trimmed();
    if (m_device.isEmpty())
        return fail(QStringLiteral("The virtual inverter did not report its port."));

    // The shipped settings (languages) with the virtual inverter on COM1 and
    // the file-type registration off: a demo must not claim ".kvd" on the desktop.
    const SingleByteCodec codec = SingleByteCodec::windows1252();
    // The shipped file is only read. The changed copy is saved in the temporary folder, so the
    // shipped settings stay as they are.
    IniFile ini = IniFile::load(dataDir + QStringLiteral("/Tarvel.ini"), codec);
    ini.writeString(QStringLiteral("Ports"), QStringLiteral("COM1"), m_device);
    ini.writeInteger(QStringLiteral("Comms"), QStringLiteral("Commport"), 0);
    ini.writeInteger(QStringLiteral("Comms"), QStringLiteral("Baudrate"), 4);
    ini.writeInteger(QStringLiteral("Comms"), QStringLiteral("Parity"), 1);
    ini.writeInteger(QStringLiteral("Comms"), QStringLiteral("Prtocol"), 1);
    ini.writeInteger(QStringLiteral("Options"), QStringLiteral("RegistFile"), 0);
    // Files the user saves outlive the demo's temporary folder.
    ini.writeString(QStringLiteral("File"), QStringLiteral("SavePath"), QDir::homePath());
    ini.writeString(QStringLiteral("File"), QStringLiteral("LoadPath"), QDir::homePath());
    const WriteResult w = ini.saveAs(m_dir.filePath(QStringLiteral("Tarvel.ini")));
    if (!w.ok)
        return fail(w.error);
    return true;
}

void DemoEnvironment::stop()
{
    // Nothing is done when the simulator never started or has already exited, so calling stop
    // again, as the destructor does, is harmless.
    if (m_sim.state() == QProcess::NotRunning)
        return;
    m_sim.terminate();
    // SIGTERM comes first, then SIGKILL if the simulator has not finished within 3 s, with up to 3
    // s more to wait.
    if (!m_sim.waitForFinished(3000)) {
        m_sim.kill();
        m_sim.waitForFinished(3000);
    }
}

} // namespace tarvel::gui
