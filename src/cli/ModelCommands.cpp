/*
 * Prints model data without using the link: the parameter table as delimited text, and the type,
 * CPU and capacity of each model found in the program folder. Both commands write to ctx.out and
 * flush once at the end.
 */
#include "ModelCommands.h"

#include "app/ModelChoice.h"
#include "store/TableRowText.h"

namespace tarvel::cli {

int runTable(CliContext& ctx)
{
    if (!ctx.loadModel())
        return ExitUsage;
    const AppContext& app = *ctx.app;
    // With a decimal comma the fields are split by semicolons, so a number such as 1,5 stays in
    // one field.
    const QString sep = app.DecimalComma ? QStringLiteral(";") : QStringLiteral(",");
    ctx.out << TableHeaderTexts(app.store.messages).join(sep) << '\n';
    // Rows run from 0 through ShownLastIndex inclusive.
    for (int i = 0; i <= app.store.ShownLastIndex; ++i)
        ctx.out << TableRowTexts(app.store, i, app.DecimalComma).join(sep) << '\n';
    ctx.out.flush();
    return ExitOk;
}

int runModels(CliContext& ctx)
{
    QString error;
    const Catalog catalog = Catalog::load(ctx.app->catalogFile(), ctx.app->codec, &error);
    // A catalog load counts as failed only when it filled in an error text.
    if (!error.isEmpty()) {
        ctx.err << error << Qt::endl;
        return ExitUsage;
    }
    const QList<ModelEntry> models = ListModels(ctx.app->programDir(), catalog);
    if (models.isEmpty()) {
        ctx.err << "No model found in \"" << ctx.app->programDir() << "/dat\"." << Qt::endl;
        return ExitUsage;
    }
    for (const ModelEntry& m : models)
        ctx.out << m.type << '\t' << m.cpu << '\t' << m.capacity << '\n';
    ctx.out.flush();
    return ExitOk;
}

} // namespace tarvel::cli
