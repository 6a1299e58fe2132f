#include "print/PdfModuleApi.h"

#include "print/ParameterReportPages.h"
#include "print/ReportPage.h"
#include "print/ReportPdf.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <cstdio>

namespace {

// Without a desktop session Qt notes a missing runtime folder; the command line
// never needs one, and its users should not read about it.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

extern "C" {

Q_DECL_EXPORT int tarvel_pdf_version()
{
    return kTarvelPdfModuleVersion;
}

Q_DECL_EXPORT QCoreApplication* tarvel_pdf_application(int* argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietHandler);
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
