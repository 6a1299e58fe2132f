/*
 * Shows the monitor report in the shared report preview. prepare wraps the report, chart and font
 * in a new MonitorReportPages. report reads it back by downcasting the current printable, and
 * gives null when none is set or it is another kind.
 */
#include "print/MonitorReportPreview.h"

#include "app/AppContext.h"
#include "print/MonitorReportPages.h"

namespace tarvel::gui {

MonitorReportPreview::MonitorReportPreview(AppContext& app, QPrinter& printer, QWidget* parent)
    : ReportPreview(app, printer, parent)
{
    setObjectName(QStringLiteral("MonitorReportPreview"));
}

void MonitorReportPreview::prepare(const MonitorReport& report, const QImage& chart, const QString& fontFamily)
{
    setReport(std::make_unique<MonitorReportPages>(report, chart, fontFamily));
}

const MonitorReport* MonitorReportPreview::report() const
{
    const auto* pages = dynamic_cast<const MonitorReportPages*>(printable());
    return pages ? &pages->report() : nullptr;
}

QString MonitorReportPreview::pdfBaseName() const
{
    return m_app.selection.type + m_app.selection.capacity + QStringLiteral("-monitor");
}

} // namespace tarvel::gui
