#include "print/PdfModuleApi.h"

#include "print/ParameterReportPages.h"
#include "print/ReportPage.h"
#include "print/ReportPdf.h"

#include <QFontDatabase>
#include <QGuiApplication>

extern "C" {

Q_DECL_EXPORT int tarvel_pdf_version()
{
    return kTarvelPdfModuleVersion;
}

Q_DECL_EXPORT QCoreApplication* tarvel_pdf_application(int* argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(*argc, argv);
}

Q_DECL_EXPORT bool tarvel_pdf_write_parameter_report(const tarvel::ParameterReport* report, const QString* path,
                                                     int* pages, QString* error)
{
    using namespace tarvel::gui;
    const QString family = ReportFontFamily(report->frame.page, report->frame.language, QFontDatabase::families());
    const PdfResult r = WriteReportPdf(ParameterReportPages(*report, family), *path);
    *pages = r.pages;
    *error = r.error;
    return r.ok;
}

} // extern "C"
