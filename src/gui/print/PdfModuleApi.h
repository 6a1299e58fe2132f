#pragma once

// The report command of tarvel-cli draws with Qt Gui, which its other commands
// do without: the drawing lives in a module ("tarvel_pdf.so" beside the
// program) that only that command loads. Both sides are built together; the
// version guards against a stale module.

class QCoreApplication;
class QString;

namespace tarvel {
struct ParameterReport;
}

constexpr int kTarvelPdfModuleVersion = 1;

extern "C" {
// kTarvelPdfModuleVersion of the module.
using TarvelPdfVersion = int (*)();
// The application object the drawing needs, on the offscreen platform: no display is used.
using TarvelPdfApplication = QCoreApplication* (*)(int* argc, char** argv);
// Writes the report to a PDF file; false with the reason in `error`.
using TarvelPdfWriteParameterReport = bool (*)(const tarvel::ParameterReport* report, const QString* path, int* pages,
                                               QString* error);
}
