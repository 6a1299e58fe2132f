// Selected Parameter Import and Export: one transaction per parameter, in table order.
#include "table/TableEditor.h"

#include "document/Workspace.h"
#include "link/CommLink.h"
#include "store/ValueEncoding.h"

namespace tarvel {

bool TableEditor::transferLinkReady()
{
    if (!m_link || commandsLocked())
        return false;
    if (!m_link->CheckComLink()) {
        m_messenger.show(3);
        return false;
    }
    return true;
}

void TableEditor::ImportSelected(const GridSelection& selection)
{
    if (!transferLinkReady())
        return;
    abandonTyping();
    ParameterStore& store = m_app.store;
    for (const int row : actedOnRows(selection)) {
        const int p = paramOfRow(row);
        const ExchangeResult reply = m_link->ComTransact(p, QString(), QStringLiteral("R"));
        ParameterState& u = store.state(p);
        if (!reply.ok()) {
            // The transaction's 0 is no value: the previous one stays, marked grey.
            u.CommErrIndex = true;
        } else {
            const double v = NumberOf(ReplyToValueText(qint32(reply.value), store, p));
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
}

void TableEditor::ExportSelectedParameters(const GridSelection& selection)
{
    if (EditLength() != 0)
        ExportTypedValue();
    else
        ExportSelected(selection);
}

void TableEditor::ExportTypedValue()
{
    const int row = m_editRow;
    const int p = paramOfRow(row);
    if (!m_link || commandsLocked() || !m_editing || p < 0)
        return;
    ParameterStore& store = m_app.store;
    ParameterState& u = store.state(p);
    const bool hexBefore = u.HexIndex;
    m_clamped = false;
    const ValueInput in = ParseValueInput(cellText(row, kValueColumn), store, p, m_app.DecimalComma);
    if (in.status != ValueInput::Ok) {
        m_messenger.show(in.message());
        abandonTyping();
        return;
    }
    // Until something is written the display form stays as it was.
    const auto refuse = [&](int message, MessageIcon icon) {
        u.HexIndex = hexBefore;
        if (message >= 0)
            m_messenger.show(message, icon);
    };
    const ClampResult c = ClampToLimits(in.rawText, store, p);
    if (c.notNumber) {
        refuse(42, MessageIcon::Warning);
        abandonTyping();
        return;
    }
    if (c.clamped) {
        m_clamped = true;
        refuse(41, MessageIcon::Warning); // nothing written; the typed text stays
        return;
    }
    const double v = c.value;
    if (!m_link->CheckComLink()) {
        refuse(3, MessageIcon::Warning);
        return;
    }
    if (store.definition(p).Flag == QLatin1String("1")) {
        refuse(46, MessageIcon::Stop);
        u.OneSelectIndex = false;
        return;
    }
    const ExchangeResult reply = m_link->ComTransact(p, GeneralText(v), m_app.options.writeCommand());
    const QString oldText = u.Value;
    double w = 0;
    if (!reply.ok()) {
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
    recordUndo(store.definition(p).ComNo, oldText);
    u.Value = reply.ok() ? GeneralText(w) : oldText;
    refreshValueCells(row);
    m_editBuffer.clear();
    m_editing = false;
    changed(row, row);
    RefreshLimits();
    statesMayHaveChanged();
}

void TableEditor::ExportSelected(const GridSelection& selection)
{
    if (!transferLinkReady())
        return;
    abandonTyping();
    ParameterStore& store = m_app.store;
    const QString command = m_app.options.writeCommand();
    for (const int row : actedOnRows(selection)) {
        const int p = paramOfRow(row);
        if (store.definition(p).Flag == QLatin1String("1")) {
            m_messenger.show(46, MessageIcon::Stop);
            continue;
        }
        ParameterState& u = store.state(p);
        // The stored value is what the cell shows; writing it rather than the
        // rounded text keeps every digit, in any decimal separator.
        if (u.Value.trimmed().isEmpty()) {
            m_messenger.show(40);
            continue;
        }
        const double raw = NumberOf(u.Value);
        const ExchangeResult reply = m_link->ComTransact(p, GeneralText(raw), command);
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
        refreshValueCells(row);
        changed(row, row);
    }
    RefreshLimits();
}

} // namespace tarvel
