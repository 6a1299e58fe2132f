/*
 * Runs the file commands import, export, compare, csv and report. Each checks its argument count
 * and loads a model: import takes the model from the options, and the others take it from the
 * input file's header, with options winning, plus the file's values. Each then runs a transfer
 * through a terminal UI that runs the batch directly and prints its result, or writes a CSV or
 * PDF. Bad arguments, files or options give ExitUsage; a transfer with errors or differences gives
 * ExitFailed.
 */
#include "FileCommands.h"

#include "CliLink.h"
#include "ReportModule.h"
#include "jobs/TransferCommands.h"
#include "catalog/Catalog.h"
#include "document/DocumentCommands.h"
#include "document/ParameterFile.h"
#include "jobs/report/ParameterReport.h"
#include "settings/PageSettings.h"
#include "store/TableViewRows.h"
#include "text/TextFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

namespace tarvel::cli {

namespace {

// The batch runs at once; the result window becomes the result text on stdout.
class CliTransferUi : public TransferUi {
public:
    // Progress is drawn only when stderr is a terminal, so redirected output holds no
    // carriage-return bars.
    explicit CliTransferUi(CliContext& ctx) : m_ctx(ctx), m_tty(::isatty(STDERR_FILENO) == 1) {}

    void showBatchWindow(BatchTransfer& batch) override
    {
        batch.run();
        if (m_tty)
            std::fprintf(stderr, "\r%*s\r", 60, "");
    }
    void showResult(const TransferResult& result) override
    {
        m_ctx.out << result.ResultDisp.join(QLatin1Char('\n')) << Qt::endl;
        // Recorded so that runTransfer does not print the result a second time.
        m_shown = true;
    }
    void resetTable() override {}
    void saveResult(const TransferResult& result) override
    {
        const WriteResult w = SaveResultAutomatically(*m_ctx.app, result, QDateTime::currentDateTime());
        if (!w.ok)
            m_ctx.err << w.error << Qt::endl;
    }
    void batchProgress(int percent) override
    {
        if (!m_tty)
            return;
        // Scales the percent to 40 columns: 50 % fills 20 '#' and 100 % fills all 40, with the
        // rest padded by spaces.
        const int filled = percent * 40 / 100;
        std::fprintf(stderr, "\r[%-40s] %3d%%", QByteArray(filled, '#').constData(), percent);
        std::fflush(stderr);
    }
    bool shown() const { return m_shown; }

private:
    CliContext& m_ctx;
    bool m_tty;
    bool m_shown = false;
};

// The model of a parameter file (command-line options win), then the file's values.
bool loadModelAndFile(CliContext& ctx, const QString& path)
{
    // Parameter files are read as Windows-1252 lines.
    const TextReadResult read = readTextLines(path, SingleByteCodec::windows1252());
    if (!read.ok) {
        ctx.err << read.error << Qt::endl;
        return false;
    }
    const ParameterFileHeader h = ParameterFileHeader::parse(read.lines);
    if (h.variant == ParameterFileHeader::Invalid) {
        ctx.err << "\"" << path << "\" is not a parameter file." << Qt::endl;
        return false;
    }
    QCommandLineParser& p = ctx.parser;
    const auto fill = [&](const char* option, const QString& fromFile) {
        return p.isSet(QLatin1String(option)) ? p.value(QLatin1String(option)) : fromFile;
    };
    // Each model name comes from its option when set, otherwise from the file header; loadModel
    // then uses these names instead of the options.
    ctx.modelOverride = {fill("language", h.language), fill("type", h.type), fill("cpu", h.cpu), fill("capacity", h.capacity)};
    if (!ctx.loadModel())
        return false;
    // The file's values are loaded into the model just selected; any result other than Loaded
    // fails.
    return LoadParameterFile(*ctx.app, path) == LoadFileResult::Loaded;
}

int transferExitCode(const TransferCommandResult& r)
{
    // Success needs a finished transfer with no errors and no differences, so a compare that finds
    // differences exits with 1.
    if (r.outcome == TransferOutcome::Done && r.errors == 0 && r.differences == 0)
        return ExitOk;
    return ExitFailed;
}

int runTransfer(CliContext& ctx, TransferMode mode, CliTransferUi& ui, TransferCommandResult& r)
{
    CliLink cli(ctx);
    if (!cli.configure())
        return ExitUsage;
    // No error out-parameter is passed here; every caller has already loaded the catalog in
    // loadModel.
    const Catalog catalog = Catalog::load(ctx.app->catalogFile(), ctx.app->codec);
    // The command line always shows its result.
    ctx.app->options.ParaResult = ctx.app->options.CompResult = true;
    r = RunTransferCommand(*ctx.app, cli.link(), catalog, ui, mode);
    for (const QString& w : cli.link().portWarnings())
        ctx.err << w << Qt::endl;
    // When the UI never showed a result and the transfer got past the link check and refusal, the
    // result text is printed here instead.
    if (!ui.shown() && r.outcome != TransferOutcome::NoLink && r.outcome != TransferOutcome::Refused)
        ctx.out << r.result.ResultDisp.join(QLatin1Char('\n')) << Qt::endl;
    return transferExitCode(r);
}

} // namespace

int runImport(CliContext& ctx)
{
    if (ctx.arguments.size() != 1) {
        ctx.err << "Usage: tarvel-cli import OUT.kvd [options]" << Qt::endl;
        return ExitUsage;
    }
    if (!ctx.loadModel())
        return ExitUsage;
    CliTransferUi ui(ctx);
    TransferCommandResult r;
    const int code = runTransfer(ctx, TransferMode::Import, ui, r);
    // With no link or a refused transfer, no file is written; a usage code passes through and the
    // other outcomes become ExitFailed.
    if (code == ExitUsage || r.outcome == TransferOutcome::NoLink || r.outcome == TransferOutcome::Refused)
        return code == ExitUsage ? ExitUsage : ExitFailed;
    // Otherwise the file is written even after import errors, and the transfer's own exit code is
    // returned.
    const WriteResult w = WriteParameterFile(*ctx.app, ctx.arguments.first(), false);
    if (!w.ok) {
        ctx.err << w.error << Qt::endl;
        return ExitUsage;
    }
    return code;
}

int runExport(CliContext& ctx)
{
    if (ctx.arguments.size() != 1) {
        ctx.err << "Usage: tarvel-cli export IN.kvd [--changed-only] [options]" << Qt::endl;
        return ExitUsage;
    }
    if (!loadModelAndFile(ctx, ctx.arguments.first()))
        return ExitUsage;
    // --changed-only sets WriteNotChgPara for this export only.
    ctx.app->options.WriteNotChgPara = ctx.parser.isSet(QStringLiteral("changed-only"));
    CliTransferUi ui(ctx);
    TransferCommandResult r;
    return runTransfer(ctx, TransferMode::Export, ui, r);
}

int runCompare(CliContext& ctx)
{
    if (ctx.arguments.size() != 1) {
        ctx.err << "Usage: tarvel-cli compare IN.kvd [options]" << Qt::endl;
        return ExitUsage;
    }
    if (!loadModelAndFile(ctx, ctx.arguments.first()))
        return ExitUsage;
    // Differences are listed, never asked about one by one.
    ctx.app->options.CompMsgDisp = false;
    CliTransferUi ui(ctx);
    TransferCommandResult r;
    return runTransfer(ctx, TransferMode::Compare, ui, r);
}

int runCsv(CliContext& ctx)
{
    if (ctx.arguments.size() != 2) {
        ctx.err << "Usage: tarvel-cli csv IN.kvd OUT.csv [options]" << Qt::endl;
        return ExitUsage;
    }
    if (!loadModelAndFile(ctx, ctx.arguments.at(0)))
        return ExitUsage;
    const WriteResult w = ExportTableCsv(*ctx.app, ctx.arguments.at(1), TableView::AllParameters);
    if (!w.ok) {
        ctx.err << w.error << Qt::endl;
        return ExitUsage;
    }
    return ExitOk;
}

int runReport(CliContext& ctx)
{
    if (ctx.arguments.size() != 2) {
        ctx.err << "Usage: tarvel-cli report IN.kvd OUT.pdf [--changed-only] [options]" << Qt::endl;
        return ExitUsage;
    }
    // The PDF module is checked before anything is loaded, so a missing module fails with
    // ExitFailed.
    if (!ctx.pdf || !ctx.pdf->isLoaded()) {
        ctx.err << "The PDF module is not loaded." << Qt::endl;
        return ExitFailed;
    }
    if (!loadModelAndFile(ctx, ctx.arguments.at(0)))
        return ExitUsage;
    AppContext& app = *ctx.app;
    PageSettings page;
    page.load(app.settings);
    // The view the table would open the file in.
    TableView view = app.BlindMode ? TableView::Blind : TableView::AllParameters;
    if (ctx.parser.isSet(QStringLiteral("changed-only")))
        view = TableView::ChangedOnly;
    // The report also carries the document's comment and the current time.
    const ParameterReport report = BuildParameterReport(app, page, view, app.document.comment, QDateTime::currentDateTime());
    int pages = 0;
    QString error;
    if (!ctx.pdf->writeParameterReport(report, ctx.arguments.at(1), &pages, &error)) {
        ctx.err << error << Qt::endl;
        return ExitFailed;
    }
    return ExitOk;
}

} // namespace tarvel::cli
