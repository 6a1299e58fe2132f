#pragma once

// One tarvel-sim process on a pseudo-terminal, for tests that need real bytes:
//
//   SimProcess sim;
//   ASSERT_TRUE(sim.start({"--type", "RVE40", "--baud", "38400"}));
//   ... open sim.path with the program's own link ...
//   sim.stop();   // SIGTERM; the exit code
//
// Its standard error goes to a file, so a long trace can never block it.

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tarvel::test {

class SimProcess {
public:
    SimProcess();
    ~SimProcess();

    // Starts the simulator and reads the device path from its first line.
    bool start(const QStringList& args);
    // Runs the simulator to its end (for refused command lines).
    int runToEnd(const QStringList& args);
    // Stops it the way a user would (SIGTERM); the result is its exit code.
    int stop();
    // Freezes it (SIGSTOP) or lets it go on (SIGCONT): a line that stops answering
    // while its device stays open.
    bool pause(bool paused);

    QString errors() const;
    // How often a fault kind was injected, from the closing report.
    int faultCount(const QString& kind) const;
    // The process, for signals (SIGUSR1 trips the virtual inverter).
    qint64 pid() const { return m_process.processId(); }

    QString path;

private:
    void launch(const QStringList& args);

    QTemporaryDir m_dir;
    QString m_errorFile;
    QProcess m_process;
};

// A QCoreApplication for tests that need one (QProcess, timers).
void ensureCoreApplication();

} // namespace tarvel::test
