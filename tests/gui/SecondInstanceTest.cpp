// A second copy of the desktop program is refused with "Already running." and
// leaves the first untouched.

#include "GuiTestSupport.h"
#include "ScriptedPrompter.h"
#include "TestPaths.h"

#include "DesktopProgram.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvel;
using tarvel::test::ProgramFolder;

namespace {

// No search of the ports: the first copy waits in its start window.
const char* const kSettings = "[Default]\r\nInvType=0\r\nInvForm=0\r\nInvCpu=0\r\n[Options]\r\nCheckInv=1\r\nRegistFile=0\r\n";

struct Runtime {
    Runtime()
    {
        tarvel::test::ensureGuiApplication();
        env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
    }
    void start(QProcess& p)
    {
        p.setProcessEnvironment(env);
        p.setProgram(tarvel::test::binDir() + "/tarvel");
        p.setArguments({"--data-dir", folder.path()});
        p.start();
        ASSERT_TRUE(p.waitForStarted(10000));
    }
    QTemporaryDir runtime;
    ProgramFolder folder{QLatin1String(kSettings)};
    QProcessEnvironment env;
};

void stop(QProcess& p)
{
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(5000);
    }
}

} // namespace

TEST(SecondInstance, SecondCopyIsRefusedAndTheFirstRunsOn)
{
    Runtime rt;
    QProcess first, second;
    rt.start(first);
    // The first copy takes the lock before anything else.
    const QString lockFile = rt.runtime.filePath("Tarvel.lock");
    QDeadlineTimer deadline(20000);
    while (!QFileInfo::exists(lockFile) && !deadline.hasExpired() && first.state() == QProcess::Running)
        first.waitForFinished(20);
    ASSERT_TRUE(QFileInfo::exists(lockFile)) << first.readAllStandardError().toStdString();

    rt.start(second);
    QByteArray said;
    while (!said.contains("Already running.") && !deadline.hasExpired()) {
        second.waitForReadyRead(50);
        said += second.readAllStandardError();
    }
    EXPECT_TRUE(said.contains("Already running.")) << said.toStdString();

    // In this process, with the same runtime folder: the exit code and the box.
    qputenv("XDG_RUNTIME_DIR", rt.runtime.path().toLocal8Bit());
    {
        tarvel::test::ScriptedPrompter prompter;
        prompter.expect("Already running.");
        gui::DesktopOptions options;
        options.programDir = rt.folder.path();
        EXPECT_EQ(gui::RunDesktop(options, &prompter), 1);
        ASSERT_EQ(prompter.asked().size(), 1u);
        EXPECT_EQ(prompter.asked()[0].caption, "Tarvel");
        EXPECT_EQ(prompter.asked()[0].icon, MessageIcon::Stop);
    }
    EXPECT_EQ(first.state(), QProcess::Running) << "the first copy is left alone";
    stop(second);
    stop(first);
}
