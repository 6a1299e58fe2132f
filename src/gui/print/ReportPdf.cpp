/*
 * Writes a report to a PDF file through QSaveFile, so the target is replaced only when every page
 * was painted and the commit succeeded. The report's page layout is put on the writer before
 * painting, and the page count of the paint call is returned.
 */
#include "print/ReportPdf.h"

#include "print/PrintableReport.h"
#include "print/ReportPage.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace tarvel::gui {

PdfResult WriteReportPdf(const PrintableReport& report, const QString& path)
{
    PdfResult r;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        r.error = QStringLiteral("\"%1\" could not be written: %2").arg(path, file.errorString());
        return r;
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(report.title());
        writer.setCreator(QStringLiteral("Tarvel"));
        // Fine enough for thin rules, coarse enough to keep the file small.
        writer.setResolution(600);
        ApplyReportPage(writer, report.pageLayout());
        QPainter painter;
        if (!painter.begin(&writer)) {
            // Drops the temporary file, so an existing file at the path is left as it was.
            file.cancelWriting();
            r.error = QStringLiteral("\"%1\" could not be written.").arg(path);
            return r;
        }
        r.pages = report.paint(writer, painter);
        painter.end();
    }
    if (!file.commit()) {
        r.error = QStringLiteral("\"%1\" could not be written: %2").arg(path, file.errorString());
        // Nothing reached the target, so no pages are reported.
        r.pages = 0;
        return r;
    }
    r.ok = true;
    return r;
}

} // namespace tarvel::gui
