/*
 * Saves the document: SaveDocument and SaveDocumentAs write a parameter file through
 * WriteParameterFile, or for a CSV name the table export, and mark the document saved when a
 * parameter file is written. Only a parameter file becomes the document's new file and title;
 * every write error is shown with the Stop icon.
 */
#include "document/DocumentCommands.h"

#include "interaction/Messenger.h"
#include "document/ParameterFile.h"
#include "store/TableRowText.h"

#include <QFileInfo>

namespace tarvel {

QStringList TableCsvLines(const Workspace& ctx, TableView view)
{
    // With a decimal comma the numbers themselves contain ',', so ';' separates the fields.
    const QString sep = ctx.DecimalComma ? QStringLiteral(";") : QStringLiteral(",");
    QStringList lines;
    lines << TableHeaderTexts(ctx.store.messages).join(sep);
    // After the header, one line for each index TableViewIndexes gives for the view.
    for (int i : TableViewIndexes(ctx.store, view))
        lines << TableRowTexts(ctx.store, i, ctx.DecimalComma).join(sep);
    return lines;
}

WriteResult ExportTableCsv(const Workspace& ctx, const QString& path, TableView view)
{
    return writeTextLines(path, TableCsvLines(ctx, view), ctx.codec);
}

bool SaveDocument(Workspace& ctx, bool changedOnly)
{
    if (!ctx.document.hasFile()) {
        ctx.prompter().tell(QString(), ctx.store.messages.text(15), MessageIcon::None);
        return false;
    }
    const WriteResult r = WriteParameterFile(ctx, ctx.document.path(), changedOnly);
    if (!r.ok)
        ctx.prompter().tell(ctx.store.messages.caption(), r.error, MessageIcon::Stop);
    else
        MarkDocumentSaved(ctx);
    return r.ok;
}

int PreferredSaveFilter(const QString& lastSaveFile)
{
    // Filter numbers start at 1: 1 for the parameter file, 2 for CSV, the order of SaveFile1.
    return lastSaveFile.toUpper().endsWith(QLatin1String(".CSV")) ? 2 : 1;
}

SaveAsTarget ResolveSaveAsName(const QString& chosenPath, int filterIndex)
{
    // "a.kvd" with filter 2 stays a parameter file, while "a.txt" with filter 2 becomes
    // "a.txt.csv".
    const QString ext = chosenPath.right(4).toUpper();
    SaveAsTarget t;
    if (ext == QLatin1String(".KVD") || ext == QLatin1String(".CSV")) {
        t.path = chosenPath;
        t.csv = ext == QLatin1String(".CSV");
    } else {
        t.csv = filterIndex == 2;
        t.path = chosenPath + (t.csv ? QStringLiteral(".csv") : QStringLiteral(".kvd"));
    }
    return t;
}

bool SaveDocumentAs(Workspace& ctx, const QString& chosenPath, int filterIndex, bool changedOnly, TableView view)
{
    // An empty path or one ending in '/' does nothing.
    if (QFileInfo(chosenPath).fileName().isEmpty())
        return false;
    const SaveAsTarget target = ResolveSaveAsName(chosenPath, filterIndex);
    const QFileInfo info(target.path);
    // The save folder and name are kept even when the write then fails.
    ctx.folders.saveFolder = info.absolutePath();
    ctx.folders.saveFile = info.fileName();
    const WriteResult r = target.csv ? ExportTableCsv(ctx, target.path, view)
                                     : WriteParameterFile(ctx, target.path, changedOnly);
    if (!r.ok) {
        ctx.prompter().tell(ctx.store.messages.caption(), r.error, MessageIcon::Stop);
        return false;
    }
    // A CSV export leaves the document's name, title and saved state as they were.
    if (!target.csv) {
        ctx.title = DocumentTitle(ctx, info.fileName());
        ctx.document.folder = info.absolutePath();
        ctx.document.fileName = info.fileName();
        ctx.saveEnabled = true;
        MarkDocumentSaved(ctx);
    }
    return true;
}


} // namespace tarvel
