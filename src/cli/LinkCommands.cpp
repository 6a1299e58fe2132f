/*
 * Runs the commands that talk to the inverter over the link: reading one parameter, writing one,
 * and checking that the inverter is the selected model. Each run function builds a CliLink from
 * the context. prepare then checks the argument count, loads the model and configures the link,
 * all before any port is opened. Only after that is the port opened (or the link checked), port
 * warnings printed and the exchange made. A bad command line, an unknown parameter or a rejected
 * value gives ExitUsage; link trouble or an unconfirmed identity gives ExitFailed.
 */
#include "LinkCommands.h"

#include "CliLink.h"
#include "interaction/Messenger.h"
#include "catalog/Catalog.h"
#include "jobs/InverterIdentity.h"
#include "store/TableRowText.h"
#include "store/ValueEncoding.h"

namespace tarvel::cli {

namespace {

// The parameter a command names, or -1 with the reason printed.
int parameterIndex(CliContext& ctx, const QString& comNo)
{
    // The lookup is made in upper case, so a number typed in lower case finds the same row; the
    // message still shows the text as typed.
    const int index = ctx.app->store.FindComNoRow(comNo.toUpper());
    if (index < 0)
        ctx.err << "The model has no parameter \"" << comNo << "\"." << Qt::endl;
    return index;
}

void printWarnings(CliContext& ctx, CommLink& link)
{
    for (const QString& w : link.portWarnings())
        ctx.err << w << Qt::endl;
}

// The argument count, the model and the link options of a command; false
// (with the reason printed) when any of them is wrong.
bool prepare(CliContext& ctx, CliLink& cli, qsizetype arguments, const char* usage)
{
    // The count must match exactly, so extra arguments are refused as well as missing ones.
    if (ctx.arguments.size() != arguments) {
        ctx.err << "Usage: tarvel-cli " << usage << Qt::endl;
        return false;
    }
    // configure runs only when loadModel has succeeded.
    return ctx.loadModel() && cli.configure();
}

} // namespace

int runRead(CliContext& ctx)
{
    CliLink cli(ctx);
    if (!prepare(ctx, cli, 1, "read COMNO [options]"))
        return ExitUsage;
    const QString comNo = ctx.arguments.first().toUpper();
    // A read also works for a number the model lacks: index is then -1 and, unlike write, no error
    // is printed, because the exchange goes by number rather than by table row.
    const int index = ctx.app->store.FindComNoRow(comNo);
    CommLink& link = cli.link();
    if (!link.openPort())
        return ExitFailed;
    printWarnings(ctx, link);
    const ExchangeResult reply = link.transactComNo(comNo, QString(), QStringLiteral("R"));
    if (!reply.ok()) {
        ctx.err << "Reading " << comNo << " failed: " << frameErrorText(reply.error) << "." << Qt::endl;
        return ExitFailed;
    }
    // A known parameter is shown the table's way; an unknown one falls back to the low 16 bits as
    // a decimal, e.g. a reply value of 0x1FFFF prints 65535.
    ctx.out << (index >= 0 ? ReplyToValueText(qint32(reply.value), ctx.app->store, index)
                           : QString::number(reply.value & 0xFFFF))
            << Qt::endl;
    return ExitOk;
}

int runWrite(CliContext& ctx)
{
    CliLink cli(ctx);
    if (!prepare(ctx, cli, 2, "write COMNO VALUE [--raw] [options]"))
        return ExitUsage;
    // Write refuses a number the model lacks, because the input rules, limits and echo decoding
    // all come from its row.
    const int index = parameterIndex(ctx, ctx.arguments.at(0));
    if (index < 0)
        return ExitUsage;
    ParameterStore& store = ctx.app->store;
    QString value = ctx.arguments.at(1);
    // With --raw the text is sent exactly as typed, skipping both the parse and the limit check.
    if (!ctx.parser.isSet(QStringLiteral("raw"))) {
        // The table's own input rules: a shown value (or "h" + raw hexadecimal), checked against the limits.
        const ValueInput in = ParseValueInput(value, store, index, ctx.app->DecimalComma);
        if (in.status != ValueInput::Ok) {
            ctx.err << store.messages.text(in.message()) << Qt::endl << "Nothing was written." << Qt::endl;
            return ExitUsage;
        }
        // The clamp only detects out-of-range or non-numeric text; its clamped value is never
        // sent.
        const ClampResult c = ClampToLimits(in.rawText, store, index);
        if (c.clamped || c.notNumber) {
            // The table would move the value to its limit; here nothing is sent at all.
            const QStringList row = TableRowTexts(store, index, ctx.app->DecimalComma);
            // Columns 4 and 5 of the table row give the shown limits; value() yields empty text if
            // the row is shorter.
            ctx.err << value << " is outside the limits of " << store.definition(index).ComNo << " ("
                    << row.value(4).trimmed() << " to " << row.value(5).trimmed() << "). Nothing was written."
                    << Qt::endl;
            return ExitUsage;
        }
        // From here on value holds the raw text the parser produced, not what was typed.
        value = in.rawText;
    }
    CommLink& link = cli.link();
    if (!link.openPort())
        return ExitFailed;
    printWarnings(ctx, link);
    // The write command comes from the options, whereas read always sends "R".
    const QString command = ctx.app->options.writeCommand();
    const ExchangeResult echo = link.ComTransact(index, value, command);
    if (!echo.ok()) {
        ctx.err << "Writing " << store.definition(index).ComNo << " failed: " << frameErrorText(echo.error) << "."
                << Qt::endl;
        return ExitFailed;
    }
    const QString echoText = ReplyToValueText(qint32(echo.value), store, index);
    // The value echoed by the inverter, not the requested one, goes into the parameter's state and
    // onto stdout.
    store.state(index).Value = echoText;
    ctx.out << echoText << Qt::endl;
    return ExitOk;
}

int runIdentify(CliContext& ctx)
{
    CliLink cli(ctx);
    if (!prepare(ctx, cli, 0, "identify [options]"))
        return ExitUsage;
    CommLink& link = cli.link();
    // A failed link check shows the store's message 3 through the prompter rather than printing a
    // frame error.
    if (!link.CheckComLink()) {
        Messenger(*ctx.prompter, ctx.app->store.messages).show(3);
        return ExitFailed;
    }
    printWarnings(ctx, link);
    const Catalog catalog = Catalog::load(ctx.app->catalogFile(), ctx.app->codec);
    InverterIdentity identity(link, ctx.app->store, catalog, *ctx.prompter);
    const IdentityCheckResult r = identity.CheckInverterIdentity(ctx.app->selection.type, ctx.app->selection.capacity,
                                                                 int(TransferMode::Import), ctx.app->language);
    ctx.out << "type\t" << r.typeName << "\ncapacity\t" << r.capacityName << "\nconfirmed\t"
            << (r.IdentityConfirmed ? "yes" : "no") << Qt::endl;
    // The tab-separated lines are printed either way; an unconfirmed identity still ends with
    // ExitFailed.
    return r.IdentityConfirmed ? ExitOk : ExitFailed;
}

} // namespace tarvel::cli
