/*
 * Builds the parameter report from the application state and hands it to the base preview, wrapped
 * as ParameterReportPages with the chosen font. report() reads it back out of the preview, and
 * pdfBaseName() names a PDF after the open document.
 */
#include "print/ParameterReportPreview.h"

#include "app/AppContext.h"
#include "jobs/report/ParameterReport.h"
#include "print/ParameterReportPages.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>

namespace tarvel::gui {

ParameterReportPreview::ParameterReportPreview(AppContext& app, QPrinter& printer, QWidget* parent)
    : ReportPreview(app, printer, parent)
{
    setObjectName(QStringLiteral("ParameterReportPreview"));
}

void ParameterReportPreview::prepare(const PageSettings& page, TableView view, const QString& comment,
                                     const QString& fontFamily)
{
    // The wait cursor covers both building the report and making its pages; it is restored once
    // setReport() returns.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ParameterReport report = BuildParameterReport(m_app, page, view, comment, QDateTime::currentDateTime());
    setReport(std::make_unique<ParameterReportPages>(std::move(report), fontFamily));
    QGuiApplication::restoreOverrideCursor();
}

const ParameterReport* ParameterReportPreview::report() const
{
    // The preview may hold no report, or one of another type; then there is no parameter report
    // and nullptr is returned.
    const auto* pages = dynamic_cast<const ParameterReportPages*>(printable());
    return pages ? &pages->report() : nullptr;
}

QString ParameterReportPreview::pdfBaseName() const
{
    if (m_app.document.hasFile())
        return QFileInfo(m_app.document.fileName).completeBaseName();
    // Without a file, the name is the selection's type and capacity joined with no separator;
    // ChoosePdfPath later replaces any forbidden characters, and an empty name by "report".
    return m_app.selection.type + m_app.selection.capacity;
}

} // namespace tarvel::gui
