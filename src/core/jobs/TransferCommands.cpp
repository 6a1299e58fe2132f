/*
 * Runs the main window's import, export and comparison commands around a BatchTransfer.
 * RunTransferCommand checks the link, fixes the parameter range, prepares an export with reads and
 * writes of FD01, FE08 and FA86, runs the identity check, then opens the modal batch window and
 * turns the batch's counts and the shared flags into a TransferCommandResult. The flags in
 * `ctx.flags` are set before the batch and cleared on every return path after it; an export is
 * released on the inverter through FA86 after the batch, or before a refusal that follows the
 * identity check.
 */
#include "jobs/TransferCommands.h"

#include "interaction/Messenger.h"
#include "catalog/Catalog.h"
#include "link/CommLink.h"
#include "jobs/InverterIdentity.h"

#include <QDateTime>

namespace tarvel {

// Default hooks do nothing, so a window need only provide the three pure virtual methods.
void TransferUi::saveResult(const TransferResult&) {}
void TransferUi::batchProgress(int) {}
void TransferUi::batchStatus(int) {}
void TransferUi::pumpEvents() {}

namespace {

void chooseTransferRange(Workspace& ctx, CommLink& link)
{
    // Super-user mode unlocks writing and covers the whole table; otherwise the batch stops at the
    // normal range.
    if (ctx.options.SUMode) {
        (void)link.writeUnlock();
        ctx.store.TransferLastIndex = ctx.store.LastParamIndex;
    } else {
        ctx.store.TransferLastIndex = ctx.store.NormalLastIndex;
    }
}

// The FA86 write of "1" is always followed by "0"; one retry when it fails.
void releaseExport(CommLink& link)
{
    // A second failure is not reported.
    if (!link.transactComNo(QStringLiteral("FA86"), QStringLiteral("0"), QStringLiteral("P")).ok())
        (void)link.transactComNo(QStringLiteral("FA86"), QStringLiteral("0"), QStringLiteral("P"));
}

} // namespace

TransferCommandResult RunTransferCommand(Workspace& ctx, CommLink& link, const Catalog& catalog, TransferUi& ui,
                                         TransferMode mode)
{
    TransferCommandResult r;
    const Messenger messenger(ctx.prompter(), ctx.store.messages);
    if (!link.CheckComLink()) {
        messenger.show(3);
        // The outcome stays NoLink and no flags are touched.
        return r;
    }
    CommandFlags& flags = ctx.flags;
    flags.TransferActive = true;
    flags.mode = mode;
    chooseTransferRange(ctx, link);
    InverterIdentity identity(link, ctx.store, catalog, ctx.prompter());

    quint32 fe08 = 0;
    if (mode == TransferMode::Export) {
        (void)link.writeUnlock();
        const ExchangeResult fd01 = link.transactComNo(QStringLiteral("FD01"), QString(), QStringLiteral("R"));
        // The bit is checked only on a successful read; a failed read lets the export go on.
        if (fd01.ok() && (fd01.value & 0x0400) != 0) {
            messenger.show(88);
            r.outcome = TransferOutcome::Refused;
            flags.TransferActive = false;
            return r;
        }
        // Kept for the CPU-version comparison after the batch.
        fe08 = link.transactComNo(QStringLiteral("FE08"), QString(), QStringLiteral("R")).value & 0xFFFF;
        // Example: 150 writes FA86 "1" (a failure only shows message 90 and continues), 100 asks
        // message 89, and 182 or more does neither.
        if (fe08 >= 118 && fe08 < 182) {
            if (!link.transactComNo(QStringLiteral("FA86"), QStringLiteral("1"), QStringLiteral("P")).ok())
                messenger.show(90);
        } else if (fe08 < 118) {
            if (messenger.show(89, MessageIcon::Warning, MessageButtons::OkCancel) != Answer::Ok) {
                r.outcome = TransferOutcome::Refused;
                flags.TransferActive = false;
                return r;
            }
        }
        if (ctx.options.TypCapChk) {
            flags.IdentityConfirmed = false;
            const IdentityCheckResult id = identity.CheckInverterIdentity(
                ctx.selection.type, ctx.selection.capacity, int(TransferMode::Export), ctx.language);
            flags.IdentityConfirmed = id.IdentityConfirmed;
            if (!flags.IdentityConfirmed) {
                (void)link.transactComNo(QStringLiteral("FA86"), QStringLiteral("0"), QStringLiteral("P"));
                r.outcome = TransferOutcome::Refused;
                flags.TransferActive = false;
                return r;
            }
        }
        // Cleared here so message 91 later reflects only this batch.
        flags.ExportStarted = false;
    } else if (ctx.options.TypCapChk) {
        const IdentityCheckResult id =
            identity.CheckInverterIdentity(ctx.selection.type, ctx.selection.capacity, int(mode), ctx.language);
        flags.IdentityConfirmed = id.IdentityConfirmed;
    }

    BatchHooks hooks;
    // The hooks capture `ui` by reference; they are used only while the batch lives in this call.
    hooks.saveResult = [&ui](const TransferResult& result) { ui.saveResult(result); };
    hooks.progress = [&ui](int percent) { ui.batchProgress(percent); };
    hooks.status = [&ui](int messageNo) { ui.batchStatus(messageNo); };
    hooks.pumpEvents = [&ui] { ui.pumpEvents(); };
    BatchTransfer batch(ctx, link, r.result, hooks);
    // Cleared so that only a result produced during the batch window counts below.
    flags.ResultPending = false;
    ui.showBatchWindow(batch);
    r.errors = batch.errorCount();
    r.differences = batch.differenceCount();

    if (mode == TransferMode::Export) {
        // Always runs after an export's batch, whether it completed, aborted or was cancelled.
        releaseExport(link);
        bool cpuOk = false;
        const int cpuNumber = ctx.selection.cpuNumber.toInt(&cpuOk);
        // Example: FE08 150 and CPU number "200" shows message 91 once the export has started; an
        // unparsable CPU number shows nothing.
        if (flags.ExportStarted && cpuOk && int(fe08) < cpuNumber)
            messenger.show(91);
    }
    const bool cancelled = batch.outcome() == BatchOutcome::Cancelled;
    // Cancelled wins over everything; Done needs both the active flag and a pending result,
    // otherwise Aborted.
    r.outcome = cancelled                                        ? TransferOutcome::Cancelled
        : flags.TransferActive && flags.ResultPending ? TransferOutcome::Done
                                                      : TransferOutcome::Aborted;
    if (flags.ResultPending) {
        // A cancelled batch always says how far it got: part of an export may be on the inverter.
        const bool wanted = cancelled || (mode == TransferMode::Compare ? ctx.options.CompResult : ctx.options.ParaResult);
        if (flags.TransferActive && wanted)
            ui.showResult(r.result);
        // Import and export change the store, so the table is redrawn even when the result window
        // is not shown.
        if (mode != TransferMode::Compare)
            ui.resetTable();
    }
    flags.ResultPending = false;
    flags.TransferActive = false;
    return r;
}

} // namespace tarvel
