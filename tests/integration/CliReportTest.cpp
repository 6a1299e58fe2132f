// tarvel-cli report: the parameter report of a parameter file as PDF, with the
// page settings of the settings file, without a display.

#include "SimProcess.h"
#include "TestPaths.h"

#include "../gui/print/PdfText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>

using namespace tarvel;
using tarvel::test::PdfText;

namespace {

struct CliRun {
    // Stays -1 when the process did not exit normally, e.g. a crash or the 60-second wait running
    // out.
    int code = -1;
    QString out, err;
};

// Runs tarvel-cli with the display variables removed and returns the exit code, stdout and stderr.
CliRun cli(const QStringList& args)
{
    test::ensureCoreApplication();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // No display: the report must not need one.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(test::binDir() + QStringLiteral("/tarvel-cli"), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// A failing ASSERT here only leaves this helper, and the test goes on.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class CliReport : public testing::Test {
protected:
    // The test is skipped when PdfText cannot read PDFs. Otherwise the real dat and lng folders
    // are linked into the scratch folder, so --data-dir sees them next to its own Tarvel.ini and
    // pump.kvd.
    void SetUp() override
    {
        if (!PdfText::available())
            GTEST_SKIP() << PdfText::missing();
        for (const char* folder : {"dat", "lng"})
            QFile::link(test::binDir() + QLatin1Char('/') + QLatin1String(folder), dir.filePath(QLatin1String(folder)));
        // A3 landscape, time and comment on.
        write(dir.filePath("Tarvel.ini"), "[Language]\r\nEnglish=0\r\n[Page]\r\nPSet3=0\r\nPSet1=0\r\nItem2=1\r\nItem5=1\r\n");
        // The parameter file names RVE40, -1K5-2 and 1.20, carries a comment, and holds one
        // parameter line, 0009 with 250.
        write(dir.filePath("pump.kvd"), "###\r\nRVE40\r\n-1K5-2\r\n1.20\r\nEnglish\r\nPump station 3, spare drive\r\n0\r\n0\r\n"
                                        "0009,250,0,0\r\n");
    }
    // Every call works on the scratch folder's data.
    QStringList args(const QStringList& rest) const { return QStringList{"--data-dir", dir.path(), "report"} + rest; }

    QTemporaryDir dir;
};

} // namespace

TEST_F(CliReport, WritesTheReportWithTheStoredPageSettings)
{
    const QString pdfPath = dir.filePath("pump.pdf");
    const CliRun r = cli(args({dir.filePath("pump.kvd"), pdfPath}));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // stderr must stay empty on success.
    EXPECT_EQ(r.err, "") << "nothing to say on success, not even about a missing desktop session";
    const PdfText pdf = PdfText::read(pdfPath);
    // "1191 x 842 pts (A3)" is the page size line in the PDF's info text.
    EXPECT_TRUE(pdf.info.contains("1191 x 842 pts (A3)")) << pdf.info.toStdString();
    EXPECT_TRUE(pdf.pages.value(0).contains("Pump station 3, spare drive"));
    EXPECT_TRUE(pdf.pages.value(0).contains("RVE40-1K5-2"));

    // Every parameter of the table once; A3 landscape holds 49 lines of 15 points
    // below the header, comment and column header, above the footer.
    const QStringList table = QString::fromUtf8([&] {
        test::ensureCoreApplication();
        QProcess p;
        p.start(test::binDir() + "/tarvel-cli", {"--data-dir", dir.path(), "table", "--type", "RVE40", "--cpu", "1.20",
                                                 "--capacity", "-1K5-2"});
        p.waitForFinished(60000);
        return p.readAllStandardOutput();
    }()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1);
    ASSERT_GT(table.size(), 100);
    // 277 mm is turned into points at 72 per 25.4 mm; 3 × 15 and 18 points are taken off, and the
    // rest is divided by the 15-point line height, rounding down.
    const int perPage = int(std::floor(((297 - 20) * 72 / 25.4 - 15 * 3 - 18) / 15));
    // Ceiling division, so a partly filled last page counts as a page.
    EXPECT_EQ(pdf.pages.size(), (table.size() + perPage - 1) / perPage);
    for (const QString& row : table) {
        const QString comNo = row.section(QLatin1Char(','), 1, 1);
        int lines = 0;
        for (int k = 0; k < pdf.pages.size(); ++k)
            lines += pdf.linesWith(k, comNo);
        // Each communication number appears on exactly one line over all pages.
        EXPECT_EQ(lines, 1) << comNo.toStdString();
    }
}

TEST_F(CliReport, ChangedOnlyAndFailures)
{
    const QString pdfPath = dir.filePath("changed.pdf");
    CliRun r = cli(args({dir.filePath("pump.kvd"), pdfPath, "--changed-only"}));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const PdfText pdf = PdfText::read(pdfPath);
    // Only 0009 appears, with its 250 shown as "25.0".
    ASSERT_EQ(pdf.pages.size(), 1);
    EXPECT_EQ(pdf.linesWith(0, "0009"), 1);
    EXPECT_EQ(pdf.linesWith(0, "0008"), 0);
    EXPECT_TRUE(pdf.pages.at(0).contains("25.0"));

    r = cli(args({dir.filePath("missing.kvd"), dir.filePath("x.pdf")}));
    // A missing input file and a missing argument both exit with 2, while an output path that
    // cannot be written exits with 1.
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("missing.kvd")) << r.err.toStdString();
    r = cli(args({dir.filePath("pump.kvd")}));
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("Usage: tarvel-cli report")) << r.err.toStdString();
    r = cli(args({dir.filePath("pump.kvd"), dir.filePath("no/folder/x.pdf")}));
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("could not be written")) << r.err.toStdString();
}
