/*
 * Sequences startup: RunModelSelection loops between a chooser and LoadSelectedModel until a model
 * loads, the user gives up or loading fails. LoadSelectedModel runs its loading steps in order on
 * a fresh ModelLoadContext and copies the language and setup into the context only after all
 * succeed.
 */
#include "app/StartupSequence.h"

#include "document/ParameterFile.h"

#include "interaction/Messenger.h"

#include <QElapsedTimer>

namespace tarvel {

void EnsureLanguageList(AppContext& ctx)
{
    // 999 marks a missing key; any stored value, 0 included, leaves the file untouched.
    if (ctx.settings.readInteger(QStringLiteral("Language"), QStringLiteral("English"), 999) == 999) {
        ctx.settings.writeInteger(QStringLiteral("Language"), QStringLiteral("English"), 0);
        ctx.storeSettings();
    }
}

LoadOutcome LoadSelectedModel(AppContext& ctx)
{
    QElapsedTimer timer;
    timer.start();
    ModelLoadContext load{ctx.paths, ctx.store, ctx.prompter(), ctx.codec, IniFile(ctx.codec), ModelSetup()};
    ctx.store.clearModel();
    // The steps run in order and the first failure stops the rest.
    if (!LoadLanguageMessages(load) || !LoadDefinitions(load) || !LoadCapacityDefaults(load)) {
        ctx.StartupFailed = true;
        return LoadOutcome::Failed;
    }
    ctx.language = load.language;
    ctx.setup = load.setup;
    // A definition or capacity file picked by hand may have renamed the model.
    ctx.selection.type = ctx.paths.type;
    ctx.selection.cpu = ctx.paths.cpu;
    ctx.selection.capacity = ctx.paths.capacity;
    const Messenger messenger(ctx.prompter(), ctx.store.messages);
    // A value table that cannot be built sends the user back to the chooser without setting
    // StartupFailed.
    if (ctx.store.InitValueTable(&messenger) != InitResult::Ok)
        return LoadOutcome::ChooseAgain;
    ctx.store.ShownLastIndex = ctx.store.NormalLastIndex;
    // The time counts from before the store was cleared to the finished table.
    ctx.lastModelLoadNs = timer.nsecsElapsed();
    ctx.title = TitleText(ctx.selection);
    ctx.saveEnabled = false;
    ctx.document.clear();
    MarkDocumentSaved(ctx);
    return LoadOutcome::Loaded;
}

bool RunModelSelection(AppContext& ctx, const ModelChooser& chooser)
{
    bool again = false;
    for (;;) {
        ctx.folders.LoadFolderSettings(ctx.settings, ctx.programDir());
        // A chooser returning false ends the loop, as does StartupFailed set by the chooser
        // itself.
        if (!chooser(ctx, again))
            ctx.StartupFailed = true;
        if (ctx.StartupFailed)
            return false;
        ctx.BlindMode = false;
        ctx.BlindCount = 0;
        switch (LoadSelectedModel(ctx)) {
        case LoadOutcome::Loaded:
            return true;
        case LoadOutcome::Failed:
            return false;
        case LoadOutcome::ChooseAgain:
            // The next chooser call gets again = true, and the folder settings are read afresh on
            // each pass.
            again = true;
            break;
        }
    }
}

} // namespace tarvel
