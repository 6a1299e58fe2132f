// tarvel-cli monitor and info against tarvel-sim: expected output, the files
// they write, a trip that ends a recording, and Ctrl+C.

#include "SimProcess.h"
#include "TestPaths.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

using namespace tarvel;

namespace {

// The exit code is -1 whenever the process did not end normally, as when it crashed or was killed,
// so such a run can never pass as exit code 0 or 2.
struct CliRun {
    int code = -1;
    QString out, err;
};

// Model flags given to every tarvel-cli call; they repeat the --type, --cpu and --capacity each
// test starts the simulator with, so the command line and the simulator describe one model.
const QStringList kModel = {"--type", "RVE40", "--cpu", "1.20", "--capacity", "-1K5-2"};

QStringList linkTo(const test::SimProcess& sim)
{
    // Points the CLI at the simulator's pty path at 38400 bit/s, even parity and the maker
    // protocol; every test here starts the simulator at 38400 too.
    return {"--port", sim.path, "--baud", "38400", "--parity", "even", "--protocol", "maker"};
}

CliRun cli(const QStringList& args)
{
    test::ensureCoreApplication();
    QProcess p;
    p.start(test::binDir() + QStringLiteral("/tarvel-cli"), args);
    // Waits up to two minutes; both streams are read only after the wait, from QProcess's buffers.
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Starts a recording, waits until it says it is recording, then presses Ctrl+C.
CliRun interrupted(const QStringList& args)
{
    test::ensureCoreApplication();
    QProcess p;
    p.start(test::binDir() + QStringLiteral("/tarvel-cli"), args);
    EXPECT_TRUE(p.waitForStarted(30000));
    // waitForReadyRead watches the current read channel, so it is switched to standard error,
    // where the banner is written.
    p.setReadChannel(QProcess::StandardError);
    QByteArray err;
    // The loop ends once the banner is in or the process has left the Running state, so a CLI that
    // exits early ends it too.
    while (!err.contains("Recording (Ctrl+C stops).") && p.state() == QProcess::Running) {
        p.waitForReadyRead(30000);
        err += p.readAllStandardError();
    }
    ::kill(pid_t(p.processId()), SIGINT);
    p.waitForFinished(60000);
    // Standard error gathered before the signal is kept and the rest appended; standard output is
    // read only at the end.
    err += p.readAllStandardError();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(err)};
}

QString expected(const QString& name)
{
    QFile f(test::testDataDir() + QStringLiteral("/cli/") + name);
    // When the golden file can't be opened the returned text names it, so the comparison fails
    // showing which file rather than matching an empty string.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(missing %1)").arg(name);
}

QStringList fileLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Latin-1 maps each byte to one character, so the CR LF check and the split work on the raw
    // bytes.
    QString text = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(text.isEmpty() || text.endsWith("\r\n")) << "CR LF line ends";
    // Drops the final CR LF so the split yields no empty last element: a\r\nb\r\n becomes a\r\nb
    // and then the two lines a and b.
    text.chop(2);
    return text.split("\r\n");
}

} // namespace

// Constant waveforms and fixed values keep every number in the report the same on each run, so
// stdout can be compared whole with info.txt.
TEST(MonitorCli, InfoPrintsTheReport)
{
    test::SimProcess sim;
    ASSERT_TRUE(sim.start({"--type", "RVE40", "--cpu", "1.20", "--capacity", "-1K5-2", "--baud", "38400", "--wave",
                           "FD00=const,2500", "--wave", "FD03=const,4250", "--alarm", "5", "--set", "FE10=3,FE11=16,FE14=42"}));
    const CliRun r = cli(QStringList{"info"} + kModel + linkTo(sim));
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, expected("info.txt"));
}

TEST(MonitorCli, ATripEndsTheRecordingWithItsReportAndFile)
{
    test::SimProcess sim;
    ASSERT_TRUE(sim.start({"--type", "RVE40", "--cpu", "1.20", "--capacity", "-1K5-2", "--baud", "38400", "--wave",
                           "FD00=const,1234", "--trip-at", "3"}));
    QTemporaryDir dir;
    const QString mon = dir.filePath("trip.mon");
    const CliRun r = cli(QStringList{"monitor", "--channel", "1=FD00", "--channel", "2=FD01-10", "--trip", "--sweep", "5",
                                     "--out", mon} + kModel + linkTo(sim));
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // Stdout holds a first block, a blank line, then the trip report; the report starts two
    // characters past the first blank line and is compared whole.
    const qsizetype report = r.out.indexOf("\n\n");
    ASSERT_GT(report, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("\nend\ttripped\nfile\t" + mon + "\n")) << r.out.toStdString();
    EXPECT_EQ(r.out.mid(report + 2), expected("monitor-trip-report.txt"));

    const QStringList lines = fileLines(mon);
    ASSERT_GE(lines.size(), 19);
    // The first 19 lines of the file are its header; they are joined with LF and given a final LF
    // to match the golden file's text.
    EXPECT_EQ(lines.mid(0, 19).join('\n') + '\n', expected("monitor-trip-head.txt"));
    // The count is the text after the first samples-and-tab label, up to the newline; a non-number
    // gives 0, which the next check rejects.
    const int samples = r.out.section("samples\t", 1).section('\n', 0, 0).toInt();
    EXPECT_GE(samples, 1);
    // After the header the file holds exactly one line per sample reported on stdout.
    ASSERT_EQ(lines.size(), 19 + samples);
    for (int j = 0; j < samples; ++j) {
        const QStringList f = lines[19 + j].split(',');
        // Each row is the time followed by ten channels.
        ASSERT_EQ(f.size(), 11);
        // Five samples per division of 5 s: each on or after its deadline, never a period late.
        EXPECT_GE(f[0].toInt(), j * 1000);
        EXPECT_LT(f[0].toInt(), (j + 1) * 1000);
        // FD00's constant 1234 reads as 12.34 in channel 1; channel 2, FD01 bit 10, stays 0 as no
        // run command is given.
        EXPECT_EQ(f[1], "12.340000");
        EXPECT_EQ(f[2], "0.000000");
    }
}

TEST(MonitorCli, CtrlCStopsAndStillWritesTheRecording)
{
    test::SimProcess sim;
    ASSERT_TRUE(sim.start({"--type", "RVE40", "--cpu", "1.20", "--capacity", "-1K5-2", "--baud", "38400", "--wave",
                           "FD00=const,1500"}));
    QTemporaryDir dir;
    const QString csv = dir.filePath("sweep.csv");
    CliRun r = interrupted(QStringList{"monitor", "--channel", "1=FD00", "--sweep", "10", "--out", csv} + kModel
                           + linkTo(sim));
    // Ctrl+C counts as a normal end: exit code 0 and the end reported as stopped.
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("end\tstopped")) << r.out.toStdString();
    QStringList lines = fileLines(csv);
    ASSERT_GE(lines.size(), 6);
    // Six header lines of a sweep file: only CH1 has an item title, unused channels show a dash,
    // with multipliers of 1 and offsets of 0 throughout.
    EXPECT_EQ(lines.mid(0, 6), QStringList({"RVE40-1K5-2", "Title,Output frequency,-,-,-,-,-,-,-,-,-",
                                            "Multi.,1,1,1,1,1,1,1,1,1,1", "Offset,0,0,0,0,0,0,0,0,0,0",
                                            "Channel,(CH1),(CH2),(CH3),(CH4),(CH5),(CH6),(CH7),(CH8),(CH9),(CH10)",
                                            "Communication errors: 0"}));

    // The continuous log: the extension is added, and the first sample is in before the first wait.
    const QString log = dir.filePath("log");
    r = interrupted(QStringList{"monitor", "--channel", "2=FD00", "--continuous", "1,5", "--out", log} + kModel
                    + linkTo(sim));
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("rows\t")) << r.out.toStdString();
    lines = fileLines(log + ".csv");
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines.mid(0, 5), QStringList({"RVE40-1K5-2", "1(min)", "5(s/point)",
                                            "Channel,-,Output frequency,-,-,-,-,-,-,-,-",
                                            " ,(CH1),(CH2),(CH3),(CH4),(CH5),(CH6),(CH7),(CH8),(CH9),(CH10)"}));
    // Time 0, CH1 unused at 0, CH2 with FD00's 1500 as 15.000000, the same hundredths scale that
    // turns 1234 into 12.34.
    EXPECT_TRUE(lines[5].startsWith("0,0.000000,15.000000,0.000000")) << lines[5].toStdString();
}

TEST(MonitorCli, UsageErrors)
{
    test::SimProcess sim;
    ASSERT_TRUE(sim.start({"--type", "RVE40", "--cpu", "1.20", "--capacity", "-1K5-2", "--baud", "38400"}));
    QTemporaryDir dir;
    struct Case {
        QStringList args;
        const char* err;
    };
    // The first two cases leave out --out or --sweep and get the usage text; the others are
    // complete command lines refused for what they ask. Each must exit with code 2.
    const Case cases[] = {
        {{"monitor", "--channel", "1=FD00", "--sweep", "5"}, "Usage: tarvel-cli monitor"},
        {{"monitor", "--channel", "1=FD00", "--trigger", "1,50,up,0", "--out", "x.mon"}, "Usage: tarvel-cli monitor"},
        {{"monitor", "--channel", "1=FZ99", "--sweep", "5", "--out", dir.filePath("x.mon")}, "no monitor item \"FZ99\""},
        {{"monitor", "--channel", "10=FD00", "--trip", "--sweep", "5", "--out", dir.filePath("x.mon")},
         "CH10 is taken by the alarm or trip display"},
        {{"monitor", "--channel", "1=FD00", "--sweep", "5", "--trigger", "2,50,up,0", "--out", dir.filePath("x.mon")},
         "The trigger source CH2 is not recorded"},
        {{"monitor", "--channel", "1=FD00", "--sweep", "5", "--out", dir.filePath("x.bmp")}, "Pictures need"},
    };
    for (const Case& c : cases) {
        const CliRun r = cli(c.args + kModel + linkTo(sim));
        EXPECT_EQ(r.code, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.err))) << r.err.toStdString();
    }
}
