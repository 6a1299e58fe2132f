// The parameter report of the 2000-parameter model written to a PDF file with
// the default page settings (A4 portrait, 10 mm margins, 15 point cells), and
// its page count read back from the file against rows / rows per page.
#include "BenchModel.h"
#include "BenchUtil.h"

#include "document/Workspace.h"
#include "jobs/report/ParameterReport.h"
#include "print/ParameterReportPages.h"
#include "print/ReportPage.h"
#include "print/ReportPdf.h"
#include "store/TableViewRows.h"
#include "store/ValueEncoding.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

using namespace tarvel;

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_report_pdf PROGRAM_DIR\n");
        return 2;
    }
    bench::SilentPrompter prompter;
    Workspace ws(prompter);
    {
        bench::LoadedModel model(QString::fromLocal8Bit(argv[1]));
        if (!model.ok)
            return 1;
        ws.store = std::move(model.store);
        ws.language = model.language;
        ws.selection.language = model.paths.language;
        ws.selection.type = model.paths.type;
        ws.selection.capacity = model.paths.capacity;
    }
    ParameterStore& store = ws.store;
    store.ShownLastIndex = store.LastParamIndex;
    for (int i = 0; i < store.count(); i += 7) {
        store.state(i).Value = QString::number(NumberOf(store.state(i).Value) + 1);
        UpdateChangeIndexAt(store, i, NumberOf(store.state(i).Value));
    }

    PageSettings page;
    page.printDefault = true;
    page.printTime = true;
    const QString family = gui::DefaultReportFont(QStringLiteral("English"), QFontDatabase::families());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    int rows = 0, pagesWritten = 0;
    bool ok = true;
    const auto run = [&] {
        const ParameterReport report = BuildParameterReport(ws, page, TableView::AllParameters, QString(),
                                                            QDateTime::currentDateTime());
        rows = int(report.lines.size());
        const gui::PdfResult r = gui::WriteReportPdf(gui::ParameterReportPages(report, family), path);
        ok = ok && r.ok;
        pagesWritten = r.pages;
    };
    run(); // fonts found and loaded once, as a running program has them
    const double micros = bench::medianMicros(5, run);
    if (!ok) {
        std::fprintf(stderr, "the report could not be written\n");
        return 1;
    }

    // Pages as the file holds them: one page object each.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = file.readAll();
    const qsizetype inFile = QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")));
    // Rows per page from the paper alone: 277 mm of A4 between the margins,
    // less page header, column header (cell + 3) and footer.
    const int perPage = int(std::floor(((297 - 20) * 72 / 25.4 - 15 * 2 - 18) / 15));
    const int expected = (rows + perPage - 1) / perPage;

    std::printf("report: %d rows, %d rows per page, %lld pages in the file (%d painted), %lld KB\n", rows, perPage,
                (long long)inFile, pagesWritten, (long long)(bytes.size() / 1024));
    bench::report("parameter report of 2000 rows to PDF (s)", micros / 1e6, "s", 1.0, micros / 1e6 / 1.0);
    const double pages = double(inFile);
    const double off = pages > 0 ? qMax(pages / expected, expected / pages) : 1e9;
    bench::report("PDF pages / ceil(rows / rows per page)", pages / expected, "x", 1.0, off);
    return 0;
}
