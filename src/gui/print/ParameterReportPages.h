#pragma once

#include "jobs/report/ParameterReport.h"
#include "print/PrintableReport.h"

namespace tarvel::gui {

class ReportBands;

// The parameter report on paper: below the page header a column header band
// (cell height + 3, its lower rule 4 above its lower edge), then one line per
// parameter, the cell height each; columns and their rules begin at their
// fractions of the band width.
class ParameterReportPages : public PrintableReport {
public:
    ParameterReportPages(ParameterReport report, QString fontFamily);

    const ParameterReport& report() const { return m_report; }
    QString title() const override { return m_report.frame.title; }
    QPageLayout pageLayout() const override;
    int paint(QPagedPaintDevice& device, QPainter& painter) const override;

    struct Pagination {
        int linesPerPage = 1;
        int pages = 1;
    };
    // How the lines fall onto pages of that device (its page layout set).
    Pagination paginate(QPagedPaintDevice& device) const;

private:
    Pagination paginate(const ReportBands& bands) const;

    ParameterReport m_report;
    QString m_fontFamily;
};

} // namespace tarvel::gui
