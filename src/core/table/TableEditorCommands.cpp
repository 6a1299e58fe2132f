// Select, the marks and the commands that act on marked rows or on the window.
#include "table/TableEditor.h"

#include "document/Workspace.h"
#include "document/ParameterFile.h"
#include "store/TableRowText.h"
#include "store/ValueEncoding.h"

#include <QFileInfo>

#include <cmath>

namespace tarvel {

void TableEditor::Select(const GridSelection& selection)
{
    // Refused while commands are locked or Select is disabled, and also when the selection does
    // not reach the value column.
    if (commandsLocked() || !actionStates().selectEnabled || !selection.touchesColumn(kValueColumn))
        return;
    // The bottom is clamped to the last row. With an empty table it is -1, so no row is touched.
    const int bottom = qMin(selection.bottom, rowCount() - 1);
    for (int row = selection.top; row <= bottom; ++row) {
        ParameterState& u = m_app.store.state(paramOfRow(row));
        // This toggles rather than sets, so selecting the same rows twice leaves their marks as
        // they were.
        u.SelectIndex = !u.SelectIndex;
    }
    changed(selection.top, bottom);
}

void TableEditor::SelectClear()
{
    if (commandsLocked() || !actionStates().selectEnabled)
        return;
    ParameterStore& store = m_app.store;
    // Every parameter of the store is cleared, including those the current view does not show.
    for (int i = 0; i < store.count(); ++i)
        store.state(i).SelectIndex = false;
    changed(0, rowCount() - 1);
}

void TableEditor::MarkSelection(const GridSelection& selection)
{
    ParameterStore& store = m_app.store;
    const bool filtered = FilteredView();
    const auto mark = [&](int row) {
        const int p = paramOfRow(row);
        // paramOfRow gives -1 outside the table, so an edit row or a selection past the end marks
        // nothing.
        if (p < 0)
            return;
        ParameterState& u = store.state(p);
        // In any view but All Parameters, a parameter with BlindIndex stays unmarked.
        if (filtered && u.BlindIndex)
            return;
        u.OneSelectIndex = true;
    };
    if (selection.isValid())
        for (int row = selection.top; row <= qMin(selection.bottom, rowCount() - 1); ++row)
            mark(row);
    // The edit row is marked even without a valid selection, so the commands act on at least that
    // row whenever it lies in the table.
    mark(m_editRow);
}

void TableEditor::clearOneSelect()
{
    ParameterStore& store = m_app.store;
    for (int i = 0; i < store.count(); ++i)
        store.state(i).OneSelectIndex = false;
}

QList<int> TableEditor::actedOnRows(const GridSelection& selection)
{
    MarkSelection(selection);
    QList<int> rows;
    // Every row is checked, not just the selection, so rows marked earlier by Select anywhere in
    // the view join in, in table order.
    for (int row = 0; row < rowCount(); ++row) {
        const ParameterState& u = m_app.store.state(m_rows.at(row));
        if (u.SelectIndex || u.OneSelectIndex)
            rows.append(row);
    }
    clearOneSelect();
    return rows;
}

// Hex. and Dec. switch how a value is shown; the stored raw value stays, and
// the cell is drawn from it in the new form (the same text the fill gives).
void TableEditor::HexDisplay(const GridSelection& selection)
{
    if (commandsLocked())
        return;
    abandonTyping();
    for (const int row : actedOnRows(selection)) {
        ParameterState& u = m_app.store.state(paramOfRow(row));
        // Rows already in hex are skipped, so only rows whose form changes are redrawn.
        if (u.HexIndex)
            continue;
        u.HexIndex = true;
        refreshValueCells(row);
    }
    // All rows are reported because the acted-on rows need not be contiguous.
    changed(0, rowCount() - 1);
}

void TableEditor::DecDisplay(const GridSelection& selection)
{
    if (commandsLocked())
        return;
    abandonTyping();
    for (const int row : actedOnRows(selection)) {
        ParameterState& u = m_app.store.state(paramOfRow(row));
        if (!u.HexIndex)
            continue;
        u.HexIndex = false;
        refreshValueCells(row);
    }
    changed(0, rowCount() - 1);
}

void TableEditor::Shipment(const GridSelection& selection)
{
    if (commandsLocked())
        return;
    abandonTyping();
    ParameterStore& store = m_app.store;
    for (const int row : actedOnRows(selection)) {
        const int p = paramOfRow(row);
        bool ok = false;
        const double def = store.ResolveDefault(store.definition(p).ComNo, &m_messenger).toDouble(&ok);
        // A default that does not parse or is not finite leaves the row unchanged, and any report
        // about it goes through m_messenger.
        if (!ok || !std::isfinite(def))
            continue; // message 32 told why; the value stays
        const double d = std::trunc(def);
        ParameterState& u = store.state(p);
        // Only the integer parts are compared. A value of 12.7 against a default of 12.3 gives 12
        // and 12, so WriteIndex is not set; it is never cleared here.
        if (std::trunc(NumberOf(u.Value)) != d)
            u.WriteIndex = true;
        u.Value = GeneralText(d);
        u.ChangeIndex = false;
        u.HexIndex = false;
        refreshValueCells(row);
    }
    changed(0, rowCount() - 1);
    // Limits that name a parameter set back follow it at once.
    RefreshLimits();
}

QString TableEditor::CopyText(const GridSelection& selection) const
{
    if (!selection.isValid() || rowCount() == 0)
        return QString();
    // Columns are clamped to 0..7 and the bottom to the last row. Column 0 leads every line, ahead
    // of the chosen columns.
    const int left = qMax(0, selection.left), right = qMin(kColumns - 1, selection.right);
    const int bottom = qMin(selection.bottom, rowCount() - 1);
    const QString tab = QStringLiteral("\t"), crlf = QStringLiteral("\r\n");
    // For example, columns 2 to 3 over rows 5 to 6 give three lines of the form col0 TAB col2 TAB
    // col3, with the header line first and every line ending in CRLF.
    QString out = m_header.at(0);
    for (int c = left; c <= right; ++c)
        out += tab + m_header.at(c);
    out += crlf;
    for (int row = selection.top; row <= bottom; ++row) {
        out += cellText(row, 0);
        for (int c = left; c <= right; ++c)
            out += tab + cellText(row, c);
        out += crlf;
    }
    return out;
}

// ---- Find ------------------------------------------------------------------

QString TableEditor::startFind(const GridSelection& selection)
{
    // The search starts again from the top each time the dialog opens, even when no text is
    // proposed.
    m_search.restart();
    if (!selection.isValid())
        return QString();
    return cellText(selection.top, selection.left).trimmed();
}

bool TableEditor::findNext(const QString& what, bool matchCase, bool wholeWord)
{
    if (commandsLocked() || !actionStates().findEnabled)
        return false;
    const int line = m_search.findNext(what, matchCase, wholeWord);
    // -1 means nothing was found. A line past the table is treated the same way.
    if (line < 0 || line >= rowCount()) {
        m_messenger.show(45, MessageIcon::Stop);
        return false;
    }
    // The edit row moves to the hit before the grid is told to bring its value cell to the top.
    setEditRow(line);
    Q_EMIT cellChosen(line, kValueColumn, ScrollHint::Top);
    return true;
}

// ---- Parameter help and dropped files ----------------------------------------

QString TableEditor::ParamHelpFile() const
{
    const QString hlp = m_app.paths.paramHelpFile();
    if (hlp.isEmpty() || m_app.paths.type.isEmpty())
        return QString();
    // The help viewers of this platform cannot open the old format; a page
    // of the same name beside it is preferred.
    const QString base = hlp.chopped(4);
    for (const QString& candidate : {base + QStringLiteral(".html"), base + QStringLiteral(".htm"),
                                     base + QStringLiteral(".pdf"), hlp}) {
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}

QString TableEditor::helpTopic() const
{
    const int p = paramOfRow(m_editRow);
    // Empty when the edit row lies outside the table.
    return p >= 0 ? m_app.store.definition(p).ComNo : QString();
}

TableEditor::DropResult TableEditor::OpenDroppedFile(const QStringList& paths)
{
    if (commandsLocked())
        return DropResult::Refused;
    // Zero or several paths are ignored without a message.
    if (paths.size() != 1)
        return DropResult::Ignored;
    // The suffix is compared in upper case, so .kvd and .Dat are accepted as well.
    const QString suffix = QFileInfo(paths.first()).suffix().toUpper();
    if (suffix != QLatin1String("KVD") && suffix != QLatin1String("DAT")) {
        m_messenger.show(67);
        return DropResult::Refused;
    }
    const LoadFileResult r = LoadParameterFile(m_app, paths.first());
    // Only a refused load leaves the table alone; any other result rebuilds it and announces the
    // loaded document.
    if (r == LoadFileResult::Refused)
        return DropResult::Refused;
    // A load stopped half way has rebuilt the value table as well.
    ResetTable();
    Q_EMIT documentLoaded();
    return DropResult::Opened;
}

} // namespace tarvel
