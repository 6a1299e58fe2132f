/*
 * Runs one import, export or compare pass through the CommLink over parameters 0 to
 * TransferLastIndex. It writes report lines into ResultDisp, and for compare into ResultBuff as
 * well. run() clamps the last index, then the loop for the mode checks for cancellation before
 * each parameter, transacts, marks the definition, records failures and calls step. Each hook is
 * called only when it is set. finishSave hands the result to saveResult when something failed or
 * differed and automatic saving is on.
 */
#include "jobs/BatchTransfer.h"

#include "interaction/Messenger.h"
#include "link/CommLink.h"
#include "store/ValueEncoding.h"

#include <QDateTime>

namespace tarvel {

namespace {

// Never truncates: padLeft("60", 10) gives eight spaces and "60".
QString padLeft(const QString& text, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), QLatin1Char(' ')) + text;
}

} // namespace

BatchTransfer::BatchTransfer(Workspace& ctx, CommLink& link, TransferResult& result, BatchHooks hooks)
    : m_ctx(ctx), m_link(link), m_result(result), m_hooks(std::move(hooks))
{
}

// Looks up the key in section WorkingRep of the language file, with the English text as the
// default.
QString BatchTransfer::wrk(const char* key, const char* english) const
{
    return m_ctx.language.readString(QStringLiteral("WorkingRep"), QLatin1String(key), QLatin1String(english));
}

// Parameters whose title is empty or starts with "Fb" show their name only in maintenance mode;
// otherwise they get the generic label.
QString BatchTransfer::resultLabel(int index) const
{
    const ParameterDefinition& d = m_ctx.store.definition(index);
    if (d.FTitle.startsWith(QLatin1String("Fb")) || d.FTitle.isEmpty())
        return m_ctx.store.maintenanceMode ? d.FName : wrk("Buff", "Maintenance Parameter");
    return d.FName;
}

QString BatchTransfer::resultLine(int index) const
{
    const ParameterDefinition& d = m_ctx.store.definition(index);
    return (d.FTitle.isEmpty() ? d.ComNo : d.FTitle) + QStringLiteral(": ") + resultLabel(index);
}

// The six leading spaces match the "XXXX: " prefix of a difference line: a title padded to 4, then
// ": ".
QString BatchTransfer::comparisonHeader() const
{
    return QString(6, QLatin1Char(' ')) + padLeft(wrk("Result1", "Inverter"), 10) + QStringLiteral("  ")
        + padLeft(wrk("Result2", "KVD470X"), 10) + QStringLiteral("  ") + wrk("Result3", "Title");
}

// Progress is (index + 1) * 100 / (last + 1): index 49 of rows 0 to 99 gives 50. The lastRow > 0
// check avoids dividing by zero.
void BatchTransfer::step(int index)
{
    if (m_hooks.pumpEvents)
        m_hooks.pumpEvents();
    const int lastRow = m_ctx.store.TransferLastIndex + 1;
    if (m_hooks.progress && lastRow > 0)
        m_hooks.progress((index + 1) * 100 / lastRow);
}

// The text is built even when the read failed; callers use it only when ok is true.
QString BatchTransfer::readValueText(int index, bool* ok)
{
    const ExchangeResult reply = m_link.ComTransact(index, m_ctx.store.state(index).Value, QStringLiteral("R"));
    *ok = reply.ok();
    return ReplyToValueText(qint32(reply.value), m_ctx.store, index);
}

bool BatchTransfer::cancelledAt(int index)
{
    if (!m_cancelRequested)
        return false;
    // %1 is the number of parameters already handled; stopping at index 10 of 100 reports 10 of
    // 100.
    m_result.ResultDisp << wrk("Cancelled", "* Cancelled after %1 of %2 parameters.")
                               .arg(index)
                               .arg(m_ctx.store.TransferLastIndex + 1);
    return true;
}

void BatchTransfer::finishSave(bool wanted)
{
    if (wanted && ResultSavedAutomatically(m_ctx) && m_hooks.saveResult)
        m_hooks.saveResult(m_result);
}

BatchOutcome BatchTransfer::run()
{
    m_errors = m_differences = 0;
    m_ctx.flags.ResultPending = true;
    // Clamping keeps the loops inside the store. An empty store gives -1, and then no loop runs.
    const int last = qMin(m_ctx.store.TransferLastIndex, m_ctx.store.count() - 1);
    m_ctx.store.TransferLastIndex = last;
    m_outcome = runMode();
    return m_outcome;
}

BatchOutcome BatchTransfer::runMode()
{
    switch (m_ctx.flags.mode) {
    case TransferMode::Import: return runImport();
    case TransferMode::Export: return runExport();
    case TransferMode::Compare: return runCompare();
    // Other modes complete without any transfer.
    default: return BatchOutcome::Completed;
    }
}

void BatchTransfer::cancel()
{
    (void)m_link.transactComNo(QStringLiteral("FA86"), QStringLiteral("0"), QStringLiteral("P"));
}

// Reads every value into kept first and writes them into the table only after the whole pass. That
// way a cancel returns before anything is written.
BatchOutcome BatchTransfer::runImport()
{
    ParameterStore& store = m_ctx.store;
    const Messenger messenger(m_ctx.prompter(), store.messages);
    if (m_hooks.status)
        m_hooks.status(64);
    m_result.ResultDisp << wrk("Info1", "* Communication Error Parameters");
    const int last = store.TransferLastIndex;
    QStringList kept(last + 1);
    for (int i = 0; i <= last; ++i) {
        // A cancelled import leaves the document as it was.
        if (cancelledAt(i))
            return BatchOutcome::Cancelled;
        bool ok = false;
        const QString text = readValueText(i, &ok);
        m_ctx.store.definition(i).markTransfer(ok);
        if (ok) {
            kept[i] = text;
        } else {
            const ParameterDefinition& d = store.definition(i);
            // A failed read keeps the default: the Default text itself when DIndex is "0",
            // otherwise what ResolveDefault gives.
            kept[i] = d.DIndex == QLatin1String("0") ? d.Default : store.ResolveDefault(d.Default, &messenger);
            ++m_errors;
            m_result.ResultDisp << resultLine(i);
        }
        step(i);
    }
    // The write mark is cleared and the change mark recomputed from the imported value.
    for (int i = 0; i <= last; ++i) {
        ParameterState& u = store.state(i);
        u.Value = kept.at(i);
        u.WriteIndex = false;
        UpdateChangeIndex(store, store.definition(i).ComNo, NumberOf(u.Value), &messenger);
    }
    if (m_ctx.selection.type == QLatin1String("QLM3")) {
        // The series keeps parameter 0630 only from CPU version 300 on.
        const ExchangeResult fe08 = m_link.transactComNo(QStringLiteral("FE08"), QString(), QStringLiteral("R"));
        const int fe08Index = store.FindComNoRow(QStringLiteral("FE08"));
        if (fe08.ok()) {
            // Without an FE08 row in the table, the low 16 bits of the reply are used as the
            // number.
            const QString text = fe08Index >= 0 ? ReplyToValueText(qint32(fe08.value), store, fe08Index)
                                                : QString::number(fe08.value & 0xFFFF);
            if (fe08Index >= 0)
                store.state(fe08Index).Value = text;
            const int p0630 = store.FindComNoRow(QStringLiteral("0630"));
            if (NumberOf(text) < 300 && p0630 >= 0) {
                store.state(p0630).Value = QStringLiteral("0");
                UpdateChangeIndex(store, QStringLiteral("0630"), 0, &messenger);
            }
        }
    }
    if (m_errors == 0)
        m_result.ResultDisp << wrk("Info3", "No Item.");
    finishSave(m_errors >= 1);
    return BatchOutcome::Completed;
}

BatchOutcome BatchTransfer::runExport()
{
    ParameterStore& store = m_ctx.store;
    const EnvironmentOptions& o = m_ctx.options;
    (void)m_link.transactComNo(QStringLiteral("FA86"), QStringLiteral("1"), QStringLiteral("P"));
    m_ctx.flags.ExportStarted = true;
    if (m_hooks.status)
        m_hooks.status(65);
    m_result.ResultDisp << wrk("Info1", "* Communication Error Parameters");
    const int last = store.TransferLastIndex;
    for (int i = 0; i <= last; ++i) {
        if (cancelledAt(i))
            return BatchOutcome::Cancelled;
        const ParameterDefinition& d = store.definition(i);
        ParameterState& u = store.state(i);
        // Skips definitions with Flag "1". When WriteNotChgPara is set, it also skips parameters
        // without a change mark.
        if (d.Flag == QLatin1String("1") || (!u.ChangeIndex && o.WriteNotChgPara))
            continue;
        // RAM parameters are written with "P"; all others use the command the options choose.
        const QString command = d.Memory == QLatin1String("RAM") ? QStringLiteral("P") : o.writeCommand();
        const ExchangeResult echo = m_link.ComTransact(i, u.Value, command);
        // The frame carries the integer part of the value; that is what must come back.
        const QString sent = ReplyToValueText(qint32(qint64(NumberOf(u.Value))), store, i);
        const bool good = echo.ok() && ReplyToValueText(qint32(echo.value), store, i) == sent;
        m_ctx.store.definition(i).markTransfer(good);
        if (!good) {
            // With ParaErrDisp set, the first failed write shows one message, resets FA86 and
            // aborts without saving a result.
            if (o.ParaErrDisp) {
                const MessageList& m = store.messages;
                m_ctx.prompter().ask({m.caption(),
                                    m.text(94) + QStringLiteral("\n\n") + m.text(95) + QStringLiteral("\n\n") + m.text(96)
                                        + QLatin1Char('\n') + m.text(97),
                                    MessageIcon::Warning, MessageButtons::Ok});
                (void)m_link.transactComNo(QStringLiteral("FA86"), QStringLiteral("0"), QStringLiteral("P"));
                m_ctx.flags.TransferActive = false;
                return BatchOutcome::Aborted;
            }
            ++m_errors;
            m_result.ResultDisp << resultLine(i);
        } else {
            // A confirmed write clears the write and communication-error marks.
            u.WriteIndex = false;
            u.CommErrIndex = false;
        }
        step(i);
    }
    if (m_errors == 0)
        m_result.ResultDisp << wrk("Info3", "No Item.");
    finishSave(m_errors >= 1);
    return BatchOutcome::Completed;
}

// Differences go to ResultDisp and communication errors to ResultBuff. ResultBuff is appended
// after a blank line, both at the end and on cancel.
BatchOutcome BatchTransfer::runCompare()
{
    ParameterStore& store = m_ctx.store;
    const EnvironmentOptions& o = m_ctx.options;
    const MessageList& m = store.messages;
    if (m_hooks.status)
        m_hooks.status(66);
    m_result.ResultDisp << wrk("Info2", "* Different Value Parameters") << comparisonHeader();
    m_result.ResultBuff << wrk("Info1", "* Communication Error Parameters");
    const int last = store.TransferLastIndex;
    // Shows messages first and second with the parameter's title, or its number when untitled, and
    // offers Abort, Retry and Ignore.
    const auto question = [&](int first, int second, int index) {
        const ParameterDefinition& d = store.definition(index);
        const QString who = d.FTitle.isEmpty() ? m.text(second) + QStringLiteral(" (") + d.ComNo + QLatin1Char(')')
                                               : m.text(second) + QLatin1Char(' ') + d.FTitle;
        return m_ctx.prompter().ask({m.caption(),
                                   m.text(first) + QLatin1Char('\n') + who + QStringLiteral("\n\n") + m.text(69)
                                       + QLatin1Char('\n') + m.text(70) + QLatin1Char('\n') + m.text(71),
                                   MessageIcon::Warning, MessageButtons::AbortRetryIgnore});
    };
    for (int i = 0; i <= last; ++i) {
        if (cancelledAt(i)) {
            m_result.ResultDisp << QString();
            m_result.ResultDisp << m_result.ResultBuff;
            return BatchOutcome::Cancelled;
        }
        bool ok = false;
        const QString text = readValueText(i, &ok);
        const ParameterDefinition& d = store.definition(i);
        const ParameterState& u = store.state(i);
        // Values compare as numbers: "60" and "60.0" from an older file are the same value.
        const bool equal = ok && NumberOf(text) == NumberOf(u.Value);
        // A parameter that was read but differs is not marked here.
        if (!ok || equal)
            m_ctx.store.definition(i).markTransfer(ok);
        if (!ok) {
            if (o.ParaErrDisp) {
                const Answer a = question(67, 68, i);
                if (a == Answer::Abort) {
                    m_ctx.flags.TransferActive = false;
                    return BatchOutcome::Aborted;
                }
                if (a == Answer::Retry) {
                    // Retry steps i back so the loop's ++i reads the same parameter again; step is
                    // skipped for that round.
                    --i;
                    continue;
                }
            }
            ++m_errors;
            m_result.ResultBuff << resultLine(i);
        } else if (!equal) {
            if (o.CompMsgDisp) {
                const Answer a = question(72, 73, i);
                if (a == Answer::Abort) {
                    // An abort on a difference also resets the difference count.
                    m_differences = 0;
                    m_ctx.flags.TransferActive = false;
                    return BatchOutcome::Aborted;
                }
                if (a == Answer::Retry) {
                    --i;
                    continue;
                }
            }
            ++m_differences;
            const double mul = MulOf(d);
            // The line shows the title padded to 4, then the inverter value and the table value.
            // Each is divided by MulOf and padded to 10, and the label follows.
            m_result.ResultDisp << padLeft(d.FTitle, 4) + QStringLiteral(": ")
                    + padLeft(FormatParamValue(store, i, NumberOf(text) / mul, m_ctx.DecimalComma), 10)
                    + QStringLiteral(" ,") + padLeft(FormatParamValue(store, i, NumberOf(u.Value) / mul, m_ctx.DecimalComma), 10)
                    + QStringLiteral("  (") + resultLabel(i) + QLatin1Char(')');
        }
        step(i);
    }
    if (m_differences == 0)
        m_result.ResultDisp << wrk("Info3", "No Item.");
    if (m_errors == 0)
        m_result.ResultBuff << wrk("Info3", "No Item.");
    m_result.ResultDisp << QString();
    m_result.ResultDisp << m_result.ResultBuff;
    // The result is saved when any read failed or any value differed.
    finishSave(m_errors > 0 || m_differences > 0);
    return BatchOutcome::Completed;
}

} // namespace tarvel
