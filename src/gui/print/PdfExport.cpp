/*
 * Helpers the printing windows share: a save chooser that wraps the save dialog, a check for
 * installed printers, captions from the "Print" language section, choosing the path of a PDF file,
 * and asking whether to write a PDF when no printer exists.
 */
#include "print/PdfExport.h"

#include "GuiPrompter.h"
#include "app/AppContext.h"
#include "catalog/MainWindowCaptions.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QRegularExpression>

namespace tarvel::gui {

SaveChooser SaveDialogChooser(QWidget* parent)
{
    // A cancelled dialog gives nullopt; otherwise only the chosen path is kept.
    return [parent](const FileRequest& request) -> std::optional<QString> {
        const auto choice = GuiPrompter::chooseSaveFile(parent, request);
        if (!choice)
            return std::nullopt;
        return choice->path;
    };
}

bool PrinterInstalled()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

QString PrintCaption(const AppContext& app, const char* key, const char* english)
{
    return captionText(app.language, QStringLiteral("Print"), QLatin1String(key), QLatin1String(english));
}

std::optional<QString> ChoosePdfPath(AppContext& app, const SaveChooser& chooser, const QString& caption,
                                     const QString& baseName)
{
    FileRequest request;
    request.caption = caption;
    // An empty save folder falls back to the program's directory.
    const QString folder = app.folders.saveFolder.isEmpty() ? app.programDir() : app.folders.saveFolder;
    // Characters a file name cannot hold become "_".
    QString name = baseName.trimmed();
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("_"));
    // The request's folder carries the whole suggested path: folder, name, then ".pdf".
    request.folder = QDir(folder).filePath((name.isEmpty() ? QStringLiteral("report") : name) + QStringLiteral(".pdf"));
    request.filter = PrintCaption(app, "PdfFilter", "PDF Files (*.pdf)|*.pdf");
    std::optional<QString> path = chooser(request);
    // A path with no file name, such as one ending in a separator, counts as cancelled.
    if (!path || QFileInfo(*path).fileName().isEmpty())
        return std::nullopt;
    // The suffix test ignores case: "x.PDF" is kept as it is, "x.txt" becomes "x.txt.pdf".
    if (QFileInfo(*path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0)
        *path += QStringLiteral(".pdf");
    return path;
}

bool OfferPdfInstead(AppContext& app)
{
    const PromptMessage m{app.store.messages.caption(),
                          PrintCaption(app, "NoPrinter", "No printer is installed. Save the report as a PDF file instead?"),
                          MessageIcon::Question, MessageButtons::YesNo};
    // Only Yes counts; No, or any other answer, means no PDF.
    return app.prompter().ask(m) == Answer::Yes;
}

} // namespace tarvel::gui
