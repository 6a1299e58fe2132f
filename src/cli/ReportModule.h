#pragma once

#include "print/PdfModuleApi.h"

#include <QLibrary>
#include <QString>

class QCoreApplication;

namespace tarvel::cli {

// The PDF module beside the program, loaded only by the commands that draw.
class ReportModule {
public:
    // Before the application object exists. False with the reason in `error`.
    [[nodiscard]] bool load(QString* error);
    bool isLoaded() const { return m_write != nullptr; }

    // The application the module draws with; the caller owns it.
    QCoreApplication* createApplication(int& argc, char** argv) const;
    [[nodiscard]] bool writeParameterReport(const ParameterReport& report, const QString& path, int* pages,
                                            QString* error) const;

private:
    QLibrary m_library;
    TarvelPdfApplication m_application = nullptr;
    TarvelPdfWriteParameterReport m_write = nullptr;
};

} // namespace tarvel::cli
