/*
 * Drives the parameter table of a workspace. It chooses the rows a view shows, builds cell texts
 * lazily, handles typing in the value column, commits edits with clamping and undo records, and
 * switches views. m_rows maps rows to parameter indexes, m_rowOfParam maps back, m_cells caches
 * texts per row (empty until first asked), and m_limitRows lists rows whose limits name other
 * parameters. Any view-flag change must be followed by FillTable to rebuild these. Any value
 * change is followed by RefreshLimits so that referenced limits follow. actionStatesChanged is
 * emitted only when an action state really differs.
 */
#include "table/TableEditor.h"

#include "document/Workspace.h"
#include "link/LinkAccess.h"
#include "store/TableRowText.h"
#include "store/ValueEncoding.h"

#include <cmath>

namespace tarvel {

namespace {

// Any HIndex or LIndex other than "0" names another parameter whose value is the limit.
bool isLimitReference(const ParameterDefinition& d)
{
    return d.HIndex != QLatin1String("0") || d.LIndex != QLatin1String("0");
}

} // namespace

TableEditor::TableEditor(Workspace& app, QObject* parent)
    : QObject(parent), m_app(app), m_messenger(app.prompter(), app.store.messages)
{
    readUndoMax();
    m_lastStates = actionStates();
}

bool TableEditor::commandsLocked() const
{
    // Commands are locked while explicitly locked, while a transfer is pending, or while the link
    // is monitoring.
    return m_commandsLocked || m_transferPending || (m_access && m_access->monitoringActive());
}

const QString& TableEditor::cellText(int row, int column) const
{
    static const QString empty;
    // Out-of-range cells return a reference to a static empty text, so callers always get a valid
    // reference.
    if (row < 0 || row >= rowCount() || column < 0 || column >= kColumns)
        return empty;
    return rowCells(row).at(column);
}

const QStringList& TableEditor::rowCells(int row) const
{
    // Texts are made when a row is first asked for: a fill costs nothing for
    // the rows nobody scrolls to.
    QStringList& cells = m_cells[size_t(row)];
    if (cells.isEmpty()) {
        const int p = m_rows.at(row);
        const ParameterStore& store = m_app.store;
        // A row whose parameter index is no longer valid gets kColumns empty texts.
        cells = store.isValidIndex(p) && size_t(p) < size_t(store.count())
            ? TableRowTexts(store, p, m_app.DecimalComma)
            : QStringList(kColumns, QString());
    }
    return cells;
}

bool TableEditor::rowIsCurrent(int row) const
{
    const int p = paramOfRow(row);
    const ParameterStore& store = m_app.store;
    // A row is current when the parameter still has a ColNo text and its ComNo still equals the
    // number cached in the row's column 1.
    return p >= 0 && store.isValidIndex(p) && !store.stateCell(ParameterState::ColNo, p + 1).isEmpty()
        && store.definition(p).ComNo == rowCells(row).at(1);
}

int TableEditor::RowOfParam(int index) const
{
    // Returns -1 for a parameter the current view does not show, or one beyond the map.
    return index >= 0 && index < int(m_rowOfParam.size()) ? m_rowOfParam[size_t(index)] : -1;
}

TableView TableEditor::view() const
{
    // Precedence is changed-only, then quick, then blind, then all parameters.
    if (m_changedOnly)
        return TableView::ChangedOnly;
    if (m_quick)
        return TableView::Quick;
    if (m_app.BlindMode)
        return TableView::Blind;
    return TableView::AllParameters;
}

TableActionStates TableEditor::actionStates() const
{
    // Derived from the view so that no sequence of commands can leave two filters on at once.
    const bool blind = m_app.BlindMode;
    TableActionStates s;
    s.undoEnabled = m_undoEnabled;
    s.redoEnabled = m_redoEnabled;
    s.changedOnlyChecked = m_changedOnly;
    // For example, with quick on, changed-only, blind, select and find are all disabled.
    // All-parameters is enabled only when changed-only or blind is on and quick is off.
    s.changedOnlyEnabled = !m_quick && !blind;
    s.quickChecked = m_quick;
    s.quickEnabled = !m_changedOnly && !blind;
    s.blindChecked = blind;
    s.blindEnabled = !m_changedOnly && !m_quick;
    s.allParametersEnabled = (m_changedOnly || blind) && !m_quick;
    s.selectEnabled = !m_quick;
    s.findEnabled = !m_changedOnly && !m_quick;
    return s;
}

int TableEditor::UndoCount() const
{
    return int(m_app.store.UndoComNo.size());
}

int TableEditor::RedoCount() const
{
    return int(m_app.store.RedoComNo.size());
}

void TableEditor::statesMayHaveChanged()
{
    const TableActionStates now = actionStates();
    if (now == m_lastStates)
        return;
    m_lastStates = now;
    Q_EMIT actionStatesChanged();
}

void TableEditor::changed(int firstRow, int lastRow)
{
    // Nothing is signalled during a fill, since tableFilled follows it, or for an empty table.
    if (m_filling || rowCount() == 0)
        return;
    firstRow = qBound(0, firstRow, rowCount() - 1);
    // The range is clipped to existing rows, and lastRow is never below firstRow.
    lastRow = qBound(firstRow, lastRow, rowCount() - 1);
    Q_EMIT cellsChanged(firstRow, lastRow);
}

void TableEditor::setCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount())
        return;
    // Builds the row's texts first so that all columns exist before one is overwritten.
    rowCells(row);
    m_cells[size_t(row)][column] = text;
}

void TableEditor::refreshValueCells(int row)
{
    const int p = paramOfRow(row);
    if (p < 0)
        return;
    // The whole row is rebuilt, but only the value and changed-mark columns are copied.
    const QStringList texts = TableRowTexts(m_app.store, p, m_app.DecimalComma);
    setCell(row, kValueColumn, texts.at(kValueColumn));
    setCell(row, 7, texts.at(7));
}

void TableEditor::readUndoMax()
{
    // UndoMaxSet is clipped to 0–100; 0 keeps no undo records.
    m_undoMax = qBound(0, m_app.options.UndoMaxSet, 100);
}

void TableEditor::activate()
{
    readUndoMax();
    // Only a port that is open already is tested: a message box about a port
    // that cannot be opened would take the activation away and bring it back.
    if (m_activating || !m_access || m_access->monitoringActive() || !m_access->portOpen())
        return;
    // The flag blocks a nested activate during the post call.
    m_activating = true;
    m_access->post([](CommLink& link) { (void)link.CheckComLink(); }, this);
    m_activating = false;
}

// ---- Filling -------------------------------------------------------------

void TableEditor::ResetTable()
{
    ParameterStore& store = m_app.store;
    m_changedOnly = false;
    m_quick = false;
    m_undoEnabled = false;
    m_redoEnabled = false;
    const int last = qMin(store.ShownLastIndex, store.count() - 1);
    for (int i = 0; i <= last; ++i) {
        ParameterState& u = store.state(i);
        u.ChangeIndex = false;
        u.WriteIndex = false;
        // In blind mode the select, hexadecimal and blind marks survive, so the blind view keeps
        // its hidden rows.
        if (!m_app.BlindMode) {
            u.SelectIndex = false;
            u.HexIndex = false;
            u.BlindIndex = false;
        }
    }
    readUndoMax();
    store.clearHistory();
    FillTable();
    const ModelSelection& s = m_app.selection;
    // The caption joins message 20 with the model's type, capacity and CPU version.
    m_caption = store.messages.text(20) + QLatin1Char(' ') + s.type + s.capacity + QStringLiteral(" (CPU Ver.") + s.cpu
        + QLatin1Char(')');
    Q_EMIT captionChanged(m_caption);
    m_search.clear();
    BuildSearchList();
    statesMayHaveChanged();
}

void TableEditor::FillTable()
{
    ParameterStore& store = m_app.store;
    // Listeners are warned before any row data changes; tableFilled follows once everything is
    // rebuilt.
    Q_EMIT tableAboutToBeFilled();
    // Whatever was typed belongs to a cell that is about to be rewritten.
    m_editing = false;
    m_editBuffer.clear();

    m_header = TableHeaderTexts(store.messages);
    m_rows = TableViewIndexes(store, view());
    // All cached texts are dropped and rebuilt lazily, and every parameter maps to row -1 until it
    // is placed.
    m_cells.assign(size_t(m_rows.size()), QStringList());
    m_rowOfParam.assign(size_t(qMax(0, store.count())), -1);
    m_limitRows.clear();
    for (int row = 0; row < int(m_rows.size()); ++row) {
        const int p = m_rows.at(row);
        const ParameterDefinition& d = store.definition(p);
        // The data files were checked at load; a default that does not resolve is not reported once per row.
        UpdateChangeIndex(store, d.ComNo, NumberOf(store.state(p).Value));
        m_rowOfParam[size_t(p)] = row;
        if (isLimitReference(d))
            m_limitRows.append(row);
    }
    // The edit row is kept inside the new row count; an empty table gives row 0.
    if (m_editRow >= rowCount())
        m_editRow = qMax(0, rowCount() - 1);
    // m_filling suppresses the cellsChanged signals RefreshLimits would emit.
    m_filling = true;
    RefreshLimits();
    m_filling = false;
    Q_EMIT tableFilled();
    statesMayHaveChanged();
}

void TableEditor::RefreshLimits()
{
    // Limits that are plain numbers never change after the fill; only those
    // naming another parameter follow that parameter's value.
    ParameterStore& store = m_app.store;
    // first starts past the last row and last at -1, so -1 afterwards means no limit row exists.
    int first = rowCount(), last = -1;
    for (const int row : std::as_const(m_limitRows)) {
        const int p = paramOfRow(row);
        const ParameterDefinition& d = store.definition(p);
        ParameterState& u = store.state(p);
        if (d.HIndex != QLatin1String("0"))
            u.HValue = ResolveLimitValue(store, d.High);
        if (d.LIndex != QLatin1String("0")) {
            const QString low = ResolveLimitValue(store, d.Low);
            // A "-1" lower reference stores the negated text: "500" becomes "-500".
            u.LValue = d.LIndex == QLatin1String("-1") ? negatedText(low) : low;
        }
        // A row not made yet gets its texts, fresh limits included, when first shown.
        if (!m_cells[size_t(row)].isEmpty()) {
            const QStringList texts = TableRowTexts(store, p, m_app.DecimalComma);
            setCell(row, 4, texts.at(4));
            setCell(row, 5, texts.at(5));
        }
        first = qMin(first, row);
        last = qMax(last, row);
    }
    if (last >= 0)
        changed(first, last);
}

void TableEditor::BuildSearchList()
{
    QStringList lines;
    lines.reserve(rowCount());
    for (const int p : std::as_const(m_rows)) {
        const ParameterDefinition& d = m_app.store.definition(p);
        // Lines follow m_rows in order, so the line findNext returns is a table row.
        lines.append(d.ComNo + QLatin1Char(',') + d.FName);
    }
    m_search.setLines(lines);
}

// ---- Typing --------------------------------------------------------------

void TableEditor::setEditRow(int row)
{
    // Moving the edit row drops any typing in progress and restores the old cell text.
    abandonTyping();
    if (row >= 0 && row < rowCount())
        m_editRow = row;
}

bool TableEditor::typeCharacter(QChar c)
{
    const char16_t u = c.unicode();
    const bool digit = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || (u >= 'a' && u <= 'f');
    // Accepts hexadecimal digits, comma, minus and dot; "h" is accepted only as the first
    // character.
    const bool accepted = digit || u == ',' || u == '-' || u == '.' || ((u == 'h' || u == 'H') && EditLength() == 0);
    if (!accepted)
        return false;
    // A full buffer or a row without a parameter still reports the key as accepted, but appends
    // nothing.
    if (EditLength() >= kMaxTyped || paramOfRow(m_editRow) < 0)
        return true;
    if (!m_editing) {
        // The shown text is saved on the first typed character, so abandonTyping can restore it.
        m_savedCellText = cellText(m_editRow, kValueColumn);
        m_editing = true;
    }
    m_editBuffer.append(c);
    setCell(m_editRow, kValueColumn, m_editBuffer);
    changed(m_editRow, m_editRow);
    return true;
}

void TableEditor::typeBackspace()
{
    // Deleting every character keeps editing with an empty text; committing that gives message 40.
    if (m_editBuffer.isEmpty())
        return;
    m_editBuffer.chop(1);
    setCell(m_editRow, kValueColumn, m_editBuffer);
    changed(m_editRow, m_editRow);
}

void TableEditor::abandonTyping()
{
    if (!m_editing)
        return;
    setCell(m_editRow, kValueColumn, m_savedCellText);
    m_editBuffer.clear();
    m_editing = false;
    changed(m_editRow, m_editRow);
}

void TableEditor::recordUndo(const QString& comNo, const QString& oldValue)
{
    ParameterStore& store = m_app.store;
    store.UndoComNo.append(comNo);
    store.UndoVal.append(oldValue);
    // With an undo limit of 0, the record is appended and then trimmed away at once.
    if (m_undoMax > 0)
        m_undoEnabled = true;
    // Any new edit drops the redo history.
    store.RedoComNo.clear();
    store.RedoVal.clear();
    m_redoEnabled = false;
    // The lists themselves are trimmed, so that a smaller UndoMax never leaves stale records behind.
    while (store.UndoComNo.size() > m_undoMax) {
        store.UndoComNo.removeFirst();
        store.UndoVal.removeFirst();
    }
    if (store.UndoComNo.isEmpty())
        m_undoEnabled = false;
}

void TableEditor::commitTyping()
{
    const int row = m_editRow;
    const int p = paramOfRow(row);
    if (p < 0)
        return;
    if (!m_editing) {
        // Nothing typed: Enter only moves on. Committing the shown text would
        // round a value with more decimals than its format shows and drop the redo history.
        if (m_app.options.ParaEnt && row + 1 < rowCount()) {
            m_editRow = row + 1;
            Q_EMIT cellChosen(m_editRow, kValueColumn, ScrollHint::EnsureVisible);
        }
        return;
    }
    ParameterStore& store = m_app.store;
    m_clamped = false;
    // The cell text parsed here is the edit buffer that typeCharacter wrote.
    const ValueInput in = ParseValueInput(cellText(row, kValueColumn), store, p, m_app.DecimalComma);
    if (in.status != ValueInput::Ok) {
        m_messenger.show(in.message());
        abandonTyping();
        return;
    }
    const ClampResult c = ClampToLimits(in.rawText, store, p);
    if (c.notNumber) {
        m_messenger.show(42);
        abandonTyping();
        return;
    }
    if (c.clamped) {
        m_clamped = true;
        // Message 41 is shown, but the clamped value is still committed.
        m_messenger.show(41);
    }
    const double v = c.value;
    const QString comNo = store.definition(p).ComNo;
    ParameterState& u = store.state(p);
    // The messenger is passed here, so a default that does not resolve reports message 32.
    UpdateChangeIndex(store, comNo, v, &m_messenger);
    bool ok = false;
    const double old = u.Value.trimmed().toDouble(&ok);
    // The write mark is set when the number differs from the old value or the old value is no
    // number; it is never cleared here.
    if (!ok || old != v)
        u.WriteIndex = true;
    const QString oldText = u.Value;
    u.Value = GeneralText(v);
    // An undo record is made even when the committed value equals the old one.
    recordUndo(comNo, oldText);
    refreshValueCells(row);
    m_editBuffer.clear();
    m_editing = false;
    changed(row, row);
    if (m_app.options.ParaEnt && row + 1 < rowCount()) {
        m_editRow = row + 1;
        Q_EMIT cellChosen(m_editRow, kValueColumn, ScrollHint::EnsureVisible);
    }
    // Limits are refreshed after the value changes, because other parameters' limits may name this
    // parameter.
    RefreshLimits();
    statesMayHaveChanged();
}

// ---- Undo and Redo ---------------------------------------------------------

void TableEditor::Undo()
{
    if (m_undoEnabled && !commandsLocked())
        applyHistory(true);
}

void TableEditor::Redo()
{
    if (m_redoEnabled && !commandsLocked())
        applyHistory(false);
}

void TableEditor::applyHistory(bool undo)
{
    ParameterStore& store = m_app.store;
    QStringList& fromComNo = undo ? store.UndoComNo : store.RedoComNo;
    QStringList& fromVal = undo ? store.UndoVal : store.RedoVal;
    QStringList& toComNo = undo ? store.RedoComNo : store.UndoComNo;
    QStringList& toVal = undo ? store.RedoVal : store.UndoVal;
    // An empty history only disables its action.
    if (fromComNo.isEmpty() || fromVal.isEmpty()) {
        (undo ? m_undoEnabled : m_redoEnabled) = false;
        statesMayHaveChanged();
        return;
    }
    abandonTyping();
    // Records are newest last, so the last one is taken.
    const QString n = fromComNo.takeLast();
    const QString value = fromVal.takeLast();
    // A record whose number matches no parameter is consumed without a counterpart in the other
    // list.
    const int p = store.FindComNoRow(n);
    if (p >= 0) {
        ParameterState& u = store.state(p);
        toComNo.append(n);
        // The current value goes to the other list so the step can be reversed.
        toVal.append(u.Value);
        u.Value = value;
        UpdateChangeIndex(store, n, NumberOf(value), &m_messenger);
        // A parameter the current view does not show changes in the store only.
        const int row = RowOfParam(p);
        if (row >= 0) {
            m_editRow = row;
            // Restored values are shown in decimal, whatever the hexadecimal mark says.
            setCell(row, kValueColumn,
                    FormatParamValue(store, p, NumberOf(value) / MulOf(store.definition(p)), m_app.DecimalComma));
            // The changed mark is refreshed, since UpdateChangeIndex may have changed it.
            setCell(row, 7, TableRowTexts(store, p, m_app.DecimalComma).at(7));
            changed(row, row);
            Q_EMIT cellChosen(row, kValueColumn, ScrollHint::TopWhenHidden);
        }
    }
    if (fromComNo.isEmpty())
        (undo ? m_undoEnabled : m_redoEnabled) = false;
    (undo ? m_redoEnabled : m_undoEnabled) = true;
    RefreshLimits();
    statesMayHaveChanged();
}

// ---- Views -----------------------------------------------------------------

void TableEditor::toggleChangedOnly()
{
    if (commandsLocked())
        return;
    // Turning the view off skips the enabled check; only turning it on needs it.
    if (m_changedOnly) {
        m_changedOnly = false;
        FillTable();
        return;
    }
    if (!actionStates().changedOnlyEnabled)
        return;
    const ParameterStore& store = m_app.store;
    const int last = qMin(store.ShownLastIndex, store.count() - 1);
    m_changedCount = 0;
    for (int i = 0; i <= last; ++i)
        m_changedCount += store.state(i).ChangeIndex ? 1 : 0;
    // With no changed parameter, the view stays off and message 43 is shown.
    if (m_changedCount == 0) {
        m_messenger.show(43);
        return;
    }
    m_changedOnly = true;
    FillTable();
}

void TableEditor::toggleQuick()
{
    // Turning quick off is always allowed unless commands are locked.
    if (commandsLocked() || (!m_quick && !actionStates().quickEnabled))
        return;
    m_quick = !m_quick;
    FillTable();
}

void TableEditor::Blind()
{
    if (commandsLocked() || !actionStates().blindEnabled)
        return;
    ParameterStore& store = m_app.store;
    const int last = qMin(store.ShownLastIndex, store.count() - 1);
    int selected = 0, hidden = 0;
    for (int i = 0; i <= last; ++i) {
        const ParameterState& u = store.state(i);
        selected += u.SelectIndex ? 1 : 0;
        hidden += (u.SelectIndex || u.BlindIndex) ? 1 : 0;
    }
    if (selected == 0) {
        m_messenger.show(44);
        return;
    }
    // hidden can exceed last only by reaching last + 1, meaning every shown parameter would be
    // hidden. For example, 10 parameters all selected or blind gives hidden 10 > 9, and message
    // 47.
    if (hidden > last) {
        m_messenger.show(47);
        return;
    }
    for (int i = 0; i <= last; ++i) {
        ParameterState& u = store.state(i);
        if (u.SelectIndex)
            u.BlindIndex = true;
    }
    // The count includes parameters already blind as well as those selected now.
    m_app.BlindCount = hidden;
    m_app.BlindMode = true;
    FillTable();
    m_search.clear();
    BuildSearchList();
}

void TableEditor::AllParameters()
{
    if (commandsLocked() || !actionStates().allParametersEnabled)
        return;
    ParameterStore& store = m_app.store;
    m_changedOnly = false;
    // Blind marks are cleared on every parameter, not just up to ShownLastIndex.
    for (int i = 0; i < store.count(); ++i)
        store.state(i).BlindIndex = false;
    m_app.BlindCount = 0;
    m_app.BlindMode = false;
    FillTable();
    m_search.clear();
    BuildSearchList();
}

void TableEditor::clearViewMarks()
{
    // When neither view flag is set, nothing is refilled.
    if (!m_changedOnly && !m_quick)
        return;
    m_changedOnly = false;
    m_quick = false;
    FillTable();
}

} // namespace tarvel
