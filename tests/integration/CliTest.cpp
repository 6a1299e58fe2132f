// tarvel-cli as a user runs it: output compared with expected files, exit
// codes, and the link commands against tarvel-sim.

#include "SimProcess.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvel;

namespace {

struct CliRun {
    int code = -1;
    QString out, err;
};

// The environment defaults to the test's own, so a test can pass a changed locale instead.
CliRun cli(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    test::ensureCoreApplication();
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(test::binDir() + QStringLiteral("/tarvel-cli"), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QString expected(const QString& name)
{
    QFile f(test::testDataDir() + QStringLiteral("/cli/") + name);
    // A missing expected file yields a text naming it, so the comparison fails with its name.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(missing %1)").arg(name);
}

} // namespace

TEST(Cli, ModelsAndTablesMatchTheExpectedOutput)
{
    const CliRun models = cli({"models"});
    EXPECT_EQ(models.code, 0);
    EXPECT_EQ(models.out, expected("models.txt"));
    const CliRun table = cli({"table", "--type", "QLM3", "--language", "German"});
    EXPECT_EQ(table.code, 0) << table.err.toStdString();
    // The German table uses decimal commas and ';' between fields.
    EXPECT_EQ(table.out, expected("qlm3-table-german.txt")) << "decimal commas and ';' between fields";
}

TEST(Cli, NumbersIgnoreTheProcessLocale)
{
    // A German locale of our own, built into a scratch folder.
    QTemporaryDir locales;
    QProcess localedef;
    // Builds de_DE.UTF-8 in a scratch folder, without needing it to be installed; the test is
    // skipped when localedef cannot build it.
    localedef.start(QStringLiteral("localedef"),
                    {"-i", "de_DE", "-f", "UTF-8", locales.filePath(QStringLiteral("de_DE.UTF-8"))});
    if (!localedef.waitForFinished(60000) || !QFileInfo::exists(locales.filePath(QStringLiteral("de_DE.UTF-8"))))
        GTEST_SKIP() << "localedef cannot build de_DE.UTF-8 here (package locales)";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LOCPATH makes the C library look for the locale there, and LC_ALL makes it the process
    // locale.
    env.insert(QStringLiteral("LOCPATH"), locales.path());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    const CliRun english = cli({"table", "--type", "RVE40"}, env);
    ASSERT_EQ(english.code, 0) << english.err.toStdString();
    EXPECT_TRUE(english.out.contains(QLatin1String("Meter adjustment,   100.0,     0.0,   200.0,%")))
        << "the English table keeps its decimal points under a comma locale";
    const CliRun german = cli({"table", "--type", "QLM3", "--language", "German"}, env);
    // The German output is the same as without the locale, so it comes from the language setting,
    // not the process locale.
    EXPECT_EQ(german.out, expected("qlm3-table-german.txt"));
}

TEST(Cli, UsageAndDataErrorsExitWith2)
{
    QTemporaryDir empty;
    struct Case { QStringList args; const char* err; };
    const Case cases[] = {
        {{"bogus"}, "Usage: tarvel-cli COMMAND"},
        {{"table", "--type", "NOPE"}, "Unknown type \"NOPE\""},
        {{"table", "--data-dir", empty.path()}, "lists no types"},
        {{"read"}, "Usage: tarvel-cli read COMNO"},
        {{"write", "0009", "5", "--baud", "12345"}, "--baud must be one of"},
        {{"csv", empty.filePath("missing.kvd"), empty.filePath("out.csv")}, "Cannot open"},
    };
    // Every usage or data error exits with 2 and names the problem on stderr.
    for (const Case& c : cases) {
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.code, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.err))) << r.err.toStdString();
    }
}

TEST(Cli, LinkCommandsAgainstTheSimulator)
{
    test::SimProcess sim;
    ASSERT_TRUE(sim.start({"--type", "RVE40", "--cpu", "1.20", "--capacity", "-1K5-2", "--baud", "38400"}));
    QTemporaryDir dir;
    const QStringList model = {"--type", "RVE40", "--cpu", "1.20", "--capacity", "-1K5-2"};
    const QStringList link = {"--port", sim.path, "--baud", "38400", "--parity", "even", "--protocol", "modbus"};

    CliRun r = cli(QStringList{"write", "0009", "25.5"} + model + link);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The value 25.5 is written as 255, its raw units.
    EXPECT_EQ(r.out.trimmed(), "255");
    r = cli(QStringList{"write", "0009", "9999"} + model + link);
    // 9999 is outside 0.1 to 3600.0, so nothing is written and the exit code is 2.
    EXPECT_EQ(r.code, 2) << "outside the limits: refused";
    EXPECT_TRUE(r.err.contains("outside the limits of 0009 (0.1 to 3600.0). Nothing was written.")) << r.err.toStdString();
    const QStringList makerLink = {"--port", sim.path, "--baud", "38400", "--protocol", "maker"};
    // --raw sends a raw number; -1 and -25 are taken as values, not as options.
    r = cli(QStringList{"write", "--raw", "0480", "-1"} + model + makerLink);
    EXPECT_EQ(r.code, 0) << "a negative number is a value: " << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), "-1");
    r = cli(QStringList{"write", "0480", "-25", "--raw"} + model + makerLink);
    EXPECT_EQ(r.out.trimmed(), "-25") << r.err.toStdString();
    r = cli(QStringList{"write", "0009", "9999", "--raw"} + model + link);
    EXPECT_EQ(r.code, 0) << "--raw sends it unchecked";
    // Puts 255 back after the unchecked 9999, so the read and the comparisons below start from
    // 25.5.
    r = cli(QStringList{"write", "0009", "255", "--raw"} + model + link);
    r = cli(QStringList{"read", "0009"} + model + link);
    EXPECT_EQ(r.out.trimmed(), "255");

    const QString kvd = dir.filePath("inv.kvd");
    r = cli(QStringList{"import", kvd} + model + link);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("No Item."));
    r = cli(QStringList{"compare", kvd} + link);
    // Over MODBUS-RTU, a file just imported compares with exit code 0.
    EXPECT_EQ(r.code, 0) << "what MODBUS-RTU imported, it reads back the same: " << r.out.toStdString();
    const QStringList maker = {"--port", sim.path, "--baud", "38400", "--protocol", "maker"};
    r = cli(QStringList{"import", kvd} + model + maker);
    r = cli(QStringList{"compare", kvd} + maker);
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.startsWith("* Different Value Parameters\n")) << r.out.toStdString();

    r = cli(QStringList{"write", "0009", "30"} + model + maker);
    r = cli(QStringList{"compare", kvd} + maker);
    // Once 0009 is 30.0 on the inverter, the comparison exits with 1 and lists the inverter's 30.0
    // before the file's 25.5.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.contains(" ACC:       30.0 ,      25.5  (Acceleration time 1)")) << r.out.toStdString();
    r = cli(QStringList{"export", kvd, "--changed-only"} + maker);
    EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    r = cli(QStringList{"read", "0009"} + model + maker);
    // --changed-only export puts the file's 255 back on the inverter.
    EXPECT_EQ(r.out.trimmed(), "255") << "the file's value went back";

    r = cli(QStringList{"detect", "--port", sim.path});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // detect prints the type, CPU and capacity as tab-separated lines.
    EXPECT_TRUE(r.out.contains("type\tRVE40\ncpu\t1.20\ncapacity\t-1K5-2")) << r.out.toStdString();

    const QString csv = dir.filePath("inv.csv");
    r = cli({"csv", kvd, csv});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    QFile csvFile(csv);
    ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly));
    const QByteArray csvText = csvFile.readAll();
    // The English CSV uses ',' between fields and CR LF line ends.
    EXPECT_TRUE(csvText.startsWith("Title,Comm. No.,Function,Set Val.,Low limit.,Up limit.,Unit,\r\nAU1,0000,"))
        << csvText.left(120).toStdString() << ": English uses ',' between fields and CR LF";
    sim.stop();
    // With the simulator stopped, a read with a 50 timeout fails with exit code 1.
    r = cli(QStringList{"read", "0009", "--timeout", "50"} + model + maker);
    EXPECT_EQ(r.code, 1) << "no inverter: the exchange failed";
}
