#include "document/DocumentCommands.h"

#include "app/Messenger.h"
#include "app/ModelChoice.h"
#include "app/StartupSequence.h"
#include "document/ParameterFile.h"
#include "store/TableRowText.h"

#include <QFileInfo>

namespace tarvel {

QStringList TableCsvLines(const AppContext& ctx, TableView view)
{
    const QString sep = ctx.DecimalComma ? QStringLiteral(";") : QStringLiteral(",");
    QStringList lines;
    lines << TableHeaderTexts(ctx.store.messages).join(sep);
    for (int i : TableViewIndexes(ctx.store, view))
        lines << TableRowTexts(ctx.store, i, ctx.DecimalComma).join(sep);
    return lines;
}

WriteResult ExportTableCsv(const AppContext& ctx, const QString& path, TableView view)
{
    return writeTextLines(path, TableCsvLines(ctx, view), ctx.codec);
}

bool SaveDocument(AppContext& ctx, bool changedOnly)
{
    if (!ctx.document.hasFile()) {
        ctx.prompter.tell(QString(), ctx.store.messages.text(15), MessageIcon::None);
        return false;
    }
    const WriteResult r = WriteParameterFile(ctx, ctx.document.path(), changedOnly);
    if (!r.ok)
        ctx.prompter.tell(ctx.store.messages.caption(), r.error, MessageIcon::Stop);
    return r.ok;
}

int PreferredSaveFilter(const QString& lastSaveFile)
{
    return lastSaveFile.toUpper().endsWith(QLatin1String(".CSV")) ? 2 : 1;
}

SaveAsTarget ResolveSaveAsName(const QString& chosenPath, int filterIndex)
{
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

bool SaveDocumentAs(AppContext& ctx, const QString& chosenPath, int filterIndex, bool changedOnly, TableView view)
{
    if (QFileInfo(chosenPath).fileName().isEmpty())
        return false;
    const SaveAsTarget target = ResolveSaveAsName(chosenPath, filterIndex);
    const QFileInfo info(target.path);
    ctx.folders.saveFolder = info.absolutePath();
    ctx.folders.saveFile = info.fileName();
    const WriteResult r = target.csv ? ExportTableCsv(ctx, target.path, view)
                                     : WriteParameterFile(ctx, target.path, changedOnly);
    if (!r.ok) {
        ctx.prompter.tell(ctx.store.messages.caption(), r.error, MessageIcon::Stop);
        return false;
    }
    if (!target.csv) {
        ctx.title = DocumentTitle(ctx, info.fileName());
        ctx.document.folder = info.absolutePath();
        ctx.document.fileName = info.fileName();
        ctx.saveEnabled = true;
    }
    return true;
}

StartFileOutcome StartWithFile(AppContext& ctx, const QString& path)
{
    const QString dataIncorrect = QStringLiteral("Data is incorrect.");
    const QFileInfo info(path);
    ctx.folders.openFolder = info.absolutePath();
    ctx.folders.openFile = info.fileName();
    const QStringList languages = ctx.languages();
    if (!info.fileName().right(4).toUpper().endsWith(QLatin1String(".KVD"))) {
        ctx.prompter.tell(QStringLiteral("Confirmation (File-type error)"), dataIncorrect);
        ctx.StartupFailed = true;
        return StartFileOutcome::Failed;
    }
    const TextReadResult read = readTextLines(path, ctx.codec);
    const ParameterFileHeader h = ParameterFileHeader::parse(read.lines);
    if (!read.ok || h.variant != ParameterFileHeader::V3) {
        ctx.prompter.tell(QStringLiteral("Confirmation (Data error)"), dataIncorrect);
        ctx.StartupFailed = true;
        return StartFileOutcome::Failed;
    }
    if (!languages.contains(h.language)) {
        ctx.prompter.tell(QStringLiteral("Confirmation (Language error)"), dataIncorrect);
        ctx.StartupFailed = true;
        return StartFileOutcome::Failed;
    }

    const ModelChoiceResult choice = ChooseModelByName(ctx, Catalog::load(ctx.catalogFile(), ctx.codec), h.language,
                                                       h.type, h.cpu, h.capacity);
    ModelSelection s = choice.selection;
    if (!choice.ok) {
        // Names the catalogue does not know: loading asks for the files.
        s = ModelSelection();
        s.language = h.language;
        s.languageIndex = int(languages.indexOf(h.language));
        s.type = h.type;
        s.capacity = h.capacity;
        s.cpu = h.cpu;
    }
    ctx.applySelection(s);
    ctx.settings.writeInteger(QStringLiteral("Default"), QStringLiteral("LangNo"), s.languageIndex);
    ctx.saveSettings();

    if (LoadSelectedModel(ctx) != LoadOutcome::Loaded) {
        ctx.StartupFailed = true;
        return StartFileOutcome::Failed;
    }
    ctx.folders.saveFolder = ctx.programDir();
    ctx.folders.monitorFolder = ctx.programDir();
    ctx.folders.saveFile.clear();
    ctx.folders.monitorFile.clear();
    ctx.document.comment = h.comment;
    ctx.BlindMode = h.blindMode;
    ctx.BlindCount = h.blindCount;
    if (!ApplyStartFileLines(ctx, read.lines, h))
        return StartFileOutcome::LoadedPartly;
    ctx.title = DocumentTitle(ctx, info.fileName(), QStringLiteral(" (") + h.type + h.capacity + QLatin1Char(')'));
    ctx.document.folder = info.absolutePath();
    ctx.document.fileName = info.fileName();
    ctx.saveEnabled = true;
    return StartFileOutcome::Loaded;
}

} // namespace tarvel
