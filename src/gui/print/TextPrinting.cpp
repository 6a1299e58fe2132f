/*
 * Prints plain text in the system's fixed-pitch font at 9 points. It goes either to a PDF file, as
 * A4 portrait with 15 mm margins, or to a printer chosen in the print dialog. Without an installed
 * printer, PrintPlainText offers a PDF in place of printing. It then asks for a path and writes
 * the file through QSaveFile, so the target changes only on a successful commit.
 */
#include "print/TextPrinting.h"

#include "app/AppContext.h"
#include "print/ReportPdf.h"

#include <QFontDatabase>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTextDocument>

namespace tarvel::gui {

namespace {

// QTextDocument::print lays the text out over pages of the device's own page layout, so the layout
// must be set before this call.
void printDocument(QPagedPaintDevice& device, const QString& text, const QString& title)
{
    QTextDocument document;
    document.setMetaInformation(QTextDocument::DocumentTitle, title);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(9);
    document.setDefaultFont(font);
    document.setPlainText(text);
    document.print(&device);
}

} // namespace

PdfResult WriteTextPdf(const QString& text, const QString& title, const QString& path)
{
    PdfResult r;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        r.error = QStringLiteral("\"%1\" could not be written: %2").arg(path, file.errorString());
        return r;
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Tarvel"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                         QPageLayout::Millimeter));
        printDocument(writer, text, title);
    }
    if (!file.commit()) {
        r.error = QStringLiteral("\"%1\" could not be written: %2").arg(path, file.errorString());
        return r;
    }
    r.ok = true;
    return r;
}

bool PrintPlainText(AppContext& app, QWidget* parent, const QString& text, const QString& title, const SaveChooser& chooser)
{
    // A cancelled offer or a cancelled path choice returns false without a message. A failed write
    // shows its error and returns false.
    if (!PrinterInstalled()) {
        if (!OfferPdfInstead(app))
            return false;
        const std::optional<QString> path =
            ChoosePdfPath(app, chooser, PrintCaption(app, "Button3", "Export PDF..."), title);
        if (!path)
            return false;
        const PdfResult r = WriteTextPdf(text, title, *path);
        if (!r.ok)
            app.prompter().tell(app.store.messages.caption(), r.error, MessageIcon::Warning);
        return r.ok;
    }
    QPrinter printer;
    printer.setDocName(title);
    QPrintDialog dialog(&printer, parent);
    // Cancelling the print dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    printDocument(printer, text, title);
    return true;
}

} // namespace tarvel::gui
