/*
 * Loads the PDF module from the program's own folder and reaches its entry points through
 * QLibrary. load checks the module's version before it resolves the application factory and the
 * report writer. writeParameterReport refuses to run until the writer is resolved, and isLoaded
 * reports the same condition.
 */
#include "ReportModule.h"

#include <QFile>
#include <QFileInfo>

namespace tarvel::cli {

bool ReportModule::load(QString* error)
{
    // No application object yet to ask for the program's folder.
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    // On Linux /proc/self/exe links to the running executable, so the folder of its target is the
    // program's folder.
    const QString path = QFileInfo(program).absolutePath() + QStringLiteral("/tarvel_pdf.so");
    m_library.setFileName(path);
    if (!m_library.load()) {
        *error = QStringLiteral("The PDF module could not be loaded: %1").arg(m_library.errorString());
        return false;
    }
    const auto version = reinterpret_cast<TarvelPdfVersion>(m_library.resolve("tarvel_pdf_version"));
    // A module without a version function is refused just like one with the wrong version.
    if (!version || version() != kTarvelPdfModuleVersion) {
        *error = QStringLiteral("\"%1\" is a PDF module of another version of tarvel-cli.").arg(path);
        return false;
    }
    m_application = reinterpret_cast<TarvelPdfApplication>(m_library.resolve("tarvel_pdf_application"));
    m_write = reinterpret_cast<TarvelPdfWriteParameterReport>(m_library.resolve("tarvel_pdf_write_parameter_report"));
    if (!m_application || !m_write) {
        // m_write is cleared so that isLoaded stays false when only one of the two functions was
        // found.
        m_write = nullptr;
        *error = QStringLiteral("\"%1\" lacks the functions of a PDF module.").arg(path);
        return false;
    }
    return true;
}

QCoreApplication* ReportModule::createApplication(int& argc, char** argv) const
{
    // m_application is called unchecked, so load must have succeeded first; argc goes in by
    // pointer, so the module can change it.
    return m_application(&argc, argv);
}

bool ReportModule::writeParameterReport(const ParameterReport& report, const QString& path, int* pages,
                                        QString* error) const
{
    if (!m_write) {
        *error = QStringLiteral("The PDF module is not loaded.");
        return false;
    }
    return m_write(&report, &path, pages, error);
}

} // namespace tarvel::cli
