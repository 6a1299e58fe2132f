#pragma once

#include "print/ReportPreview.h"

namespace tarvel {
struct PageSettings;
struct ParameterReport;
enum class TableView;
}

namespace tarvel::gui {

// The preview of the parameter report, built from the parameter store each
// time it is prepared.
class ParameterReportPreview : public ReportPreview {
    Q_OBJECT
public:
    ParameterReportPreview(AppContext& app, QPrinter& printer, QWidget* parent = nullptr);

    // The parameters the table's view shows, with the page setup's items and
    // comment, printed now; shown from page 1.
    void prepare(const PageSettings& page, TableView view, const QString& comment, const QString& fontFamily);
    const ParameterReport* report() const;

protected:
    QString pdfBaseName() const override;
};

} // namespace tarvel::gui
