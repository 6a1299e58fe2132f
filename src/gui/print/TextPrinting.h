#pragma once

#include "print/PdfExport.h"

#include <QString>

class QWidget;

namespace tarvel {
class AppContext;
}

namespace tarvel::gui {

// Plain text on A4 pages in a fixed-pitch font, as the result window prints it.
struct PdfResult;
[[nodiscard]] PdfResult WriteTextPdf(const QString& text, const QString& title, const QString& path);

// "Print" of a text: the print dialog and the printer, or, without a printer,
// the offer of a PDF file. True when it was printed or written.
bool PrintPlainText(AppContext& app, QWidget* parent, const QString& text, const QString& title, const SaveChooser& chooser);

} // namespace tarvel::gui
