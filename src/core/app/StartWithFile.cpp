/*
 * Starts the program from a parameter file: checks its extension, header variant and language,
 * chooses the model the header names, loads it through LoadSelectedModel and then applies the
 * file's lines to the document. Each failure is shown through the prompter, sets StartupFailed and
 * returns Failed; lines that cannot all be applied return LoadedPartly, leaving the title and
 * document name unset.
 */
#include "app/StartWithFile.h"

#include "app/AppContext.h"
#include "app/ModelChoice.h"
#include "app/StartupSequence.h"
#include "catalog/Catalog.h"
#include "document/ParameterFile.h"
#include "text/TextFile.h"

#include <QFileInfo>

namespace tarvel {

StartFileOutcome StartWithFile(AppContext& ctx, const QString& path)
{
    const QString dataIncorrect = QStringLiteral("Data is incorrect.");
    const QFileInfo info(path);
    // The open folder follows the file even when the start then fails.
    ctx.folders.openFolder = info.absolutePath();
    ctx.folders.openFile = info.fileName();
    const QStringList languages = ctx.languages();
    // Only the last four characters are compared, ignoring case, so "data.kvd" and "DATA.KVD" both
    // pass.
    if (!info.fileName().right(4).toUpper().endsWith(QLatin1String(".KVD"))) {
        ctx.prompter().tell(QStringLiteral("Confirmation (File-type error)"), dataIncorrect);
        ctx.StartupFailed = true;
        return StartFileOutcome::Failed;
    }
    const TextReadResult read = readTextLines(path, ctx.codec);
    const ParameterFileHeader h = ParameterFileHeader::parse(read.lines);
    // The header is parsed even after a failed read; only a good read with a V3 header goes on.
    if (!read.ok || h.variant != ParameterFileHeader::V3) {
        ctx.prompter().tell(QStringLiteral("Confirmation (Data error)"), dataIncorrect);
        ctx.StartupFailed = true;
        return StartFileOutcome::Failed;
    }
    if (!languages.contains(h.language)) {
        ctx.prompter().tell(QStringLiteral("Confirmation (Language error)"), dataIncorrect);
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
        // The language was found in the list above, so indexOf cannot give -1 here.
        s.languageIndex = int(languages.indexOf(h.language));
        s.type = h.type;
        s.capacity = h.capacity;
        s.cpu = h.cpu;
    }
    ctx.applySelection(s);
    // Only the language position is stored, and the settings are saved before the model is loaded.
    ctx.settings.writeInteger(QStringLiteral("Default"), QStringLiteral("LangNo"), s.languageIndex);
    ctx.storeSettings();

    if (LoadSelectedModel(ctx) != LoadOutcome::Loaded) {
        ctx.StartupFailed = true;
        return StartFileOutcome::Failed;
    }
    // The save and monitor folders start again at the program folder with no file names.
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
    MarkDocumentSaved(ctx);
    return StartFileOutcome::Loaded;
}
} // namespace tarvel
