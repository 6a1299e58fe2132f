#pragma once

#include <QString>

namespace tarvel::gui {

class PrintableReport;

struct PdfResult {
    bool ok = false;
    int pages = 0;
    QString error;
};

// Writes the report's pages to a PDF file, whole or not at all (a temporary
// file that replaces the target only when complete).
[[nodiscard]] PdfResult WriteReportPdf(const PrintableReport& report, const QString& path);

} // namespace tarvel::gui
