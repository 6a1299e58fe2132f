#pragma once

#include "print/ReportPreview.h"

#include <QImage>

namespace tarvel {
struct MonitorReport;
}

namespace tarvel::gui {

// The preview of the monitor report: the last recording with its chart picture.
class MonitorReportPreview : public ReportPreview {
    Q_OBJECT
public:
    MonitorReportPreview(AppContext& app, QPrinter& printer, QWidget* parent = nullptr);

    void prepare(const MonitorReport& report, const QImage& chart, const QString& fontFamily);
    const MonitorReport* report() const;

protected:
    QString pdfBaseName() const override;
};

} // namespace tarvel::gui
