// Selected Parameter Import and Export: one transaction per parameter, in table
// order. The exchanges run as one job; their results are applied here after it.
#include "table/TableEditor.h"

#include "document/Workspace.h"
#include "link/LinkAccess.h"
#include "store/ValueEncoding.h"

#include <memory>

namespace tarvel {

void TableEditor::runExchanges(QList<Exchange> requests, std::function<void(const Exchanged&)> apply)
{
    // Shared by both lambdas: the work fills it, and the completion reads it once the job is done.
    auto done = std::make_shared<Exchanged>();
    // Set before posting and cleared only in the completion, so commands stay refused for the
    // whole job.
    m_transferPending = true;
    m_access->post(
        [requests, done](CommLink& link) {
            // The link is checked once per job, even with no requests. When the check fails, no
            // transaction runs and replies stays empty, so apply must test linkOk before reading
            // replies.
            done->linkOk = link.CheckComLink();
            if (!done->linkOk)
                return;
            done->replies.reserve(size_t(requests.size()));
            for (const Exchange& e : requests)
                done->replies.push_back(link.ComTransact(e.param, e.valueText, e.command));
        },
        this,
        [this, done, apply] {
            m_transferPending = false;
            apply(*done);
            // Runs after apply, so the action states see the cleared pending flag and whatever
            // apply changed.
            statesMayHaveChanged();
        });
}

void TableEditor::ImportSelected(const GridSelection& selection)
{
    if (!m_access || commandsLocked())
        return;
    abandonTyping();
    const QList<int> rows = actedOnRows(selection);
    QList<Exchange> requests;
    for (const int row : rows)
        requests.append({paramOfRow(row), QString(), QStringLiteral("R")});
    runExchanges(requests, [this, rows, requests](const Exchanged& done) {
        if (!done.linkOk) {
            // Without the link, only message 3 is shown and no parameter changes.
            m_messenger.show(3);
            return;
        }
        ParameterStore& store = m_app.store;
        for (qsizetype k = 0; k < rows.size(); ++k) {
            const int row = rows.at(k);
            const int p = requests.at(k).param;
            const ExchangeResult& reply = done.replies.at(size_t(k));
            ParameterState& u = store.state(p);
            if (!reply.ok()) {
                // The transaction's 0 is no value: the previous one stays, marked grey.
                u.CommErrIndex = true;
            } else {
                // The reply's raw number is turned into value text for this parameter, then back
                // into a number for the change check and the stored value.
                const double v = NumberOf(ReplyToValueText(qint32(reply.value), store, p));
                // The change mark is updated with the new number before the old value text is
                // replaced.
                UpdateChangeIndex(store, store.definition(p).ComNo, v, &m_messenger);
                u.CommErrIndex = false;
                store.definition(p).markTransfer(true);
                u.Value = GeneralText(v);
                u.WriteIndex = false;
            }
            refreshValueCells(row);
            changed(row, row);
        }
        RefreshLimits();
    });
}

void TableEditor::ExportSelectedParameters(const GridSelection& selection)
{
    // A value being typed takes precedence over the marked rows.
    if (EditLength() != 0)
        ExportTypedValue();
    else
        ExportSelected(selection);
}

void TableEditor::ExportTypedValue()
{
    const int row = m_editRow;
    const int p = paramOfRow(row);
    // Nothing happens without a link access, with commands locked, without active typing, or with
    // the edit row outside the table.
    if (!m_access || commandsLocked() || !m_editing || p < 0)
        return;
    ParameterStore& store = m_app.store;
    const bool hexBefore = store.state(p).HexIndex;
    m_clamped = false;
    // The value cell's text is what gets parsed. A parse error shows the parser's own message and
    // drops the typing.
    const ValueInput in = ParseValueInput(cellText(row, kValueColumn), store, p, m_app.DecimalComma);
    if (in.status != ValueInput::Ok) {
        m_messenger.show(in.message());
        abandonTyping();
        return;
    }
    // Until something is written the display form stays as it was.
    const auto refuse = [this, p, hexBefore](int message, MessageIcon icon) {
        // Restores the display form taken before parsing; a negative message restores it without
        // showing anything.
        m_app.store.state(p).HexIndex = hexBefore;
        if (message >= 0)
            m_messenger.show(message, icon);
    };
    const ClampResult c = ClampToLimits(in.rawText, store, p);
    if (c.notNumber) {
        refuse(42, MessageIcon::Warning);
        abandonTyping();
        return;
    }
    // An out-of-range value is neither written nor corrected in place. ClampedFlag is set, message
    // 41 is shown and the typed text is kept for another try.
    if (c.clamped) {
        m_clamped = true;
        refuse(41, MessageIcon::Warning); // nothing written; the typed text stays
        return;
    }
    const double v = c.value;
    // A "Flag" 1 parameter is never written, but the link is checked first all the same.
    const bool neverWritten = store.definition(p).Flag == QLatin1String("1");
    QList<Exchange> requests;
    // A Flag 1 parameter sends no request, so the job only tests the link.
    if (!neverWritten)
        requests.append({p, GeneralText(v), m_app.options.writeCommand()});
    runExchanges(requests, [this, row, p, neverWritten, refuse](const Exchanged& done) {
        ParameterStore& store = m_app.store;
        ParameterState& u = store.state(p);
        if (!done.linkOk) {
            refuse(3, MessageIcon::Warning);
            return;
        }
        if (neverWritten) {
            // Typing is left as it was; only the parameter's temporary mark is cleared.
            refuse(46, MessageIcon::Stop);
            u.OneSelectIndex = false;
            return;
        }
        // Exactly one request was sent on this path, so the first reply is its answer.
        const ExchangeResult& reply = done.replies.front();
        const QString oldText = u.Value;
        double w = 0;
        if (!reply.ok()) {
            // On a failed write the old value is kept, and both WriteIndex and CommErrIndex are
            // set.
            w = NumberOf(oldText);
            u.WriteIndex = true;
            u.CommErrIndex = true;
        } else {
            w = NumberOf(ReplyToValueText(qint32(reply.value), store, p));
            u.WriteIndex = false;
            u.CommErrIndex = false;
            store.definition(p).markTransfer(true);
        }
        // The changed mark follows the value that is kept, written or not.
        UpdateChangeIndex(store, store.definition(p).ComNo, w, &m_messenger);
        // The undo entry holds the value from before the write, recorded whether or not the write
        // succeeded.
        recordUndo(store.definition(p).ComNo, oldText);
        u.Value = reply.ok() ? GeneralText(w) : oldText;
        refreshValueCells(row);
        // Typing ends only here, after the link has answered for a parameter that can be written.
        m_editBuffer.clear();
        m_editing = false;
        changed(row, row);
        RefreshLimits();
    });
}

void TableEditor::ExportSelected(const GridSelection& selection)
{
    if (!m_access || commandsLocked())
        return;
    abandonTyping();
    ParameterStore& store = m_app.store;
    const QString command = m_app.options.writeCommand();
    // What each marked row gets: an exchange, or a message once the link has answered.
    struct Step {
        int row = -1;
        int param = -1;
        int message = -1;   // 46 never written, 40 no value; -1: the next exchange
        MessageIcon icon = MessageIcon::Warning;
    };
    // Every acted-on row gets a step, in table order. Only steps with message -1 have a request,
    // so the completion walks the replies with its own counter.
    QList<Step> steps;
    QList<Exchange> requests;
    for (const int row : actedOnRows(selection)) {
        const int p = paramOfRow(row);
        const ParameterState& u = store.state(p);
        if (store.definition(p).Flag == QLatin1String("1")) {
            steps.append({row, p, 46, MessageIcon::Stop});
        } else if (u.Value.trimmed().isEmpty()) {
            steps.append({row, p, 40, MessageIcon::Warning});
        } else {
            steps.append({row, p, -1, MessageIcon::Warning});
            // The stored value is what the cell shows; writing it rather than the
            // rounded text keeps every digit, in any decimal separator.
            requests.append({p, GeneralText(NumberOf(u.Value)), command});
        }
    }
    runExchanges(requests, [this, steps](const Exchanged& done) {
        // After a failed link check only message 3 appears; the per-row messages 46 and 40 are not
        // shown.
        if (!done.linkOk) {
            m_messenger.show(3);
            return;
        }
        ParameterStore& store = m_app.store;
        size_t next = 0;
        for (const Step& s : steps) {
            if (s.message >= 0) {
                m_messenger.show(s.message, s.icon);
                continue;
            }
            const int p = s.param;
            // next advances only on exchange steps, matching the order in which the requests were
            // built.
            const ExchangeResult& reply = done.replies.at(next++);
            ParameterState& u = store.state(p);
            if (!reply.ok()) {
                u.WriteIndex = true;
                u.CommErrIndex = true;
            } else {
                const double w = NumberOf(ReplyToValueText(qint32(reply.value), store, p));
                u.Value = GeneralText(w);
                u.WriteIndex = false;
                u.CommErrIndex = false;
                store.definition(p).markTransfer(true);
                UpdateChangeIndex(store, store.definition(p).ComNo, w, &m_messenger);
            }
            refreshValueCells(s.row);
            changed(s.row, s.row);
        }
        RefreshLimits();
    });
}

} // namespace tarvel
