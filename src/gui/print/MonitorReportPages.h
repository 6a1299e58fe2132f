#pragma once

#include "jobs/report/MonitorReport.h"
#include "print/PrintableReport.h"

#include <QImage>

namespace tarvel::gui {

// The monitor report on one page: the page header, the chart picture across
// the band width, the recording's settings, then a column header band (cell
// height + 3) and one line per channel (the cell height each) in the
// channel's trace colour.
class MonitorReportPages : public PrintableReport {
public:
    MonitorReportPages(MonitorReport report, QImage chart, QString fontFamily);

    const MonitorReport& report() const { return m_report; }
    const QImage& chart() const { return m_chart; }
    QString title() const override { return m_report.frame.title; }
    QPageLayout pageLayout() const override;
    int paint(QPagedPaintDevice& device, QPainter& painter) const override;

    // Where the columns and their rules begin, as fractions of the band width.
    static const std::array<double, MonitorReport::kColumns> kColumnStarts;

private:
    MonitorReport m_report;
    QImage m_chart;
    QString m_fontFamily;
};

} // namespace tarvel::gui
