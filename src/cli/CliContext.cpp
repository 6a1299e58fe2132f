/*
 * Builds a command's context: a prompter whose answers follow --yes, --no or --cancel, and an
 * application context rooted at the program directory. loadModel reads the catalog, takes the
 * model names from a file's override or else from the options, and runs the startup model
 * selection with a chooser that applies that one choice once.
 */
#include "CliContext.h"

#include "app/ModelChoice.h"
#include "app/StartupSequence.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace tarvel::cli {

CliContext::CliContext(QCommandLineParser& p)
    : parser(p), out(stdout), err(stderr)
{
    CliPrompter::Policy policy = CliPrompter::Policy::Safe;
    // The options are checked in this order, so --yes wins over --no and --no wins over --cancel
    // when several are given; with none set the policy stays Safe.
    if (parser.isSet(QStringLiteral("yes")))
        policy = CliPrompter::Policy::Yes;
    else if (parser.isSet(QStringLiteral("no")))
        policy = CliPrompter::Policy::No;
    else if (parser.isSet(QStringLiteral("cancel")))
        policy = CliPrompter::Policy::Cancel;
    prompter = std::make_unique<CliPrompter>(policy);
    // The prompter is made first because the application context is given a reference to it.
    app = std::make_unique<AppContext>(programDir(), *prompter);
}

QString CliContext::programDir() const
{
    const QString dir = parser.value(QStringLiteral("data-dir"));
    if (!dir.isEmpty())
        return QFileInfo(dir).absoluteFilePath();
    // Without --data-dir the program directory is the executable's own directory; a relative
    // --data-dir is made absolute against the current directory.
    return QCoreApplication::applicationDirPath();
}

bool CliContext::loadModel()
{
    QString error;
    const Catalog catalog = Catalog::load(app->catalogFile(), app->codec, &error);
    if (!error.isEmpty()) {
        err << error << Qt::endl;
        return false;
    }
    EnsureLanguageList(*app);
    const ModelNames names = modelOverride.value_or(
        ModelNames{parser.value(QStringLiteral("language")), parser.value(QStringLiteral("type")),
                   parser.value(QStringLiteral("cpu")), parser.value(QStringLiteral("capacity"))});
    const ModelChoiceResult choice = ChooseModelByName(*app, catalog, names.language, names.type, names.cpu, names.capacity);
    if (!choice.ok) {
        err << choice.error << Qt::endl;
        return false;
    }
    // On a retry it gives up, so a model that fails to load is tried only once.
    const ModelChooser chooser = [&](AppContext& ctx, bool again) {
        if (again)
            return false; // the same files would fail the same way
        ctx.applySelection(choice.selection);
        return true;
    };
    if (!RunModelSelection(*app, chooser)) {
        err << "The model " << choice.selection.type << choice.selection.capacity << " (CPU Ver."
            << choice.selection.cpu << ") could not be loaded." << Qt::endl;
        return false;
    }
    return true;
}

} // namespace tarvel::cli
