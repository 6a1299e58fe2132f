/*
 * Runs the tarvel-sim binary from the test binary directory as a child process, with its standard
 * error written to a file in m_dir. start waits for the simulator's first line on standard output
 * and keeps it in path; runToEnd waits for the process to exit; pause and stop signal it; errors
 * and faultCount read the error file.
 */
#include "SimProcess.h"

#include "TestPaths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <signal.h>

namespace tarvel::test {

void ensureCoreApplication()
{
    // Only one application object may exist, so an existing one is reused; the static one lives to
    // program exit, and argc and argv are static because it must be able to use them for its whole
    // life.
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "tarvel-test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

SimProcess::SimProcess() : m_errorFile(m_dir.filePath(QStringLiteral("stderr.txt")))
{
    ensureCoreApplication();
}

SimProcess::~SimProcess()
{
    // Kills rather than terminates, then waits up to 5 s for it to end.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool SimProcess::start(const QStringList& args)
{
    launch(args);
    if (!m_process.waitForStarted(5000))
        return false;
    QElapsedTimer timer;
    timer.start();
    // Polls in 100 ms steps and fails after 10 s or as soon as the process ends without a line.
    while (!m_process.canReadLine()) {
        if (timer.elapsed() > 10000 || m_process.state() == QProcess::NotRunning)
            return false;
        m_process.waitForReadyRead(100);
    }
    path = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    // The trimmed first line becomes path; an empty line counts as failure.
    return !path.isEmpty();
}

int SimProcess::runToEnd(const QStringList& args)
{
    launch(args);
    if (!m_process.waitForFinished(10000))
        return -1;
    // A timeout or a crash gives -1.
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

bool SimProcess::pause(bool paused)
{
    const qint64 pid = m_process.processId();
    // POSIX signals; with no running process the pid is 0 and this returns false.
    return pid > 0 && ::kill(pid_t(pid), paused ? SIGSTOP : SIGCONT) == 0;
}

int SimProcess::stop()
{
    // Resumes first so that the terminate signal is acted on.
    pause(false); // a frozen simulator would hold the signal back
    m_process.terminate();
    if (!m_process.waitForFinished(10000))
        return -1;
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

QString SimProcess::errors() const
{
    QFile f(m_errorFile);
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

int SimProcess::faultCount(const QString& kind) const
{
    // For kind "crc" this finds the number after "crc " later on a line containing "faults:";
    // since . stops at a newline both must share one line, and no match gives 0.
    const QRegularExpression re(QStringLiteral("faults:.*\\b%1 (\\d+)").arg(QRegularExpression::escape(kind)));
    const QRegularExpressionMatch m = re.match(errors());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

void SimProcess::launch(const QStringList& args)
{
    m_process.setProgram(binDir() + QStringLiteral("/tarvel-sim"));
    QStringList all = args;
    // Adds the binary directory as data directory only when the caller passed no --data-dir.
    if (!args.contains(QStringLiteral("--data-dir")))
        all << QStringLiteral("--data-dir") << binDir();
    m_process.setArguments(all);
    // Each launch truncates the error file, so errors() sees only the latest run.
    m_process.setStandardErrorFile(m_errorFile);
    m_process.start();
}

} // namespace tarvel::test
