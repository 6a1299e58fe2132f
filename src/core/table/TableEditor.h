#pragma once

#include "interaction/Messenger.h"
#include "store/TableViewRows.h"
#include "table/GridSelection.h"
#include "table/SearchList.h"

#include "link/CommLink.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <vector>

namespace tarvel {

class Workspace;
class LinkAccess;

// Enabled and checked states of the table's commands, mirrored by the main window.
struct TableActionStates {
    bool undoEnabled = false;
    bool redoEnabled = false;
    bool changedOnlyChecked = false, changedOnlyEnabled = true;
    bool quickChecked = false, quickEnabled = true;
    bool blindChecked = false, blindEnabled = true;
    bool allParametersEnabled = false;
    bool selectEnabled = true; // Select and Select Clear
    bool findEnabled = true;

    bool operator==(const TableActionStates&) const = default;
};

// Where a row the editor moves to should end up in the visible part of the grid.
enum class ScrollHint {
    EnsureVisible, // scroll just enough (Enter moving down)
    TopWhenHidden, // becomes the top row when it lay outside the visible rows (Undo, Redo)
    Top,           // always becomes the top row (Find)
};

// The parameter table's editor without any widget: the rows of the current
// view with their eight cell texts, the typing state, the undo and redo
// history, the views, the marks and the table commands. The grid shows the
// cell texts and forwards clicks, keys and commands here.
//
// Rows are data rows counted from 0; the header is not a row.
class TableEditor : public QObject {
    Q_OBJECT
public:
    static constexpr int kColumns = 8;
    static constexpr int kValueColumn = 3;
    static constexpr int kMaxTyped = 12;

    explicit TableEditor(Workspace& app, QObject* parent = nullptr);

    Workspace& app() const { return m_app; }
    // The way to the inverter for the transfers; none: transfers do nothing.
    void setLinkAccess(LinkAccess* access) { m_access = access; }
    LinkAccess* linkAccess() const { return m_access; }
    // While a recording runs the table's commands are refused; the link says
    // so itself, the main window may lock them as well. They are refused too
    // while a selected transfer waits for its exchanges.
    void setCommandsLocked(bool locked) { m_commandsLocked = locked; }
    bool commandsLocked() const;
    bool transferPending() const { return m_transferPending; }

    // What the grid shows.
    int rowCount() const { return int(m_rows.size()); }
    const QString& cellText(int row, int column) const;
    const QStringList& headerTexts() const { return m_header; }
    int paramOfRow(int row) const { return row >= 0 && row < rowCount() ? m_rows.at(row) : -1; }
    // Whether the row's parameter is still the one it was filled from. While a
    // model loads (its dialogs let the grid repaint) the store changes under the
    // rows until the next ResetTable; such rows are drawn without their marks.
    bool rowIsCurrent(int row) const;
    // The table row of a parameter in the current view, or -1 when the view does not show it.
    int RowOfParam(int index) const;
    TableView view() const;
    bool FilteredView() const { return view() != TableView::AllParameters; }
    const QString& caption() const { return m_caption; }
    TableActionStates actionStates() const;
    const QString& DummyList() const { return m_search.text(); }

    // The window's state.
    int EditRow() const { return m_editRow; }
    bool Editing() const { return m_editing; }
    const QString& EditBuffer() const { return m_editBuffer; }
    int EditLength() const { return int(m_editBuffer.size()); }
    const QString& SavedCellText() const { return m_savedCellText; }
    bool ClampedFlag() const { return m_clamped; }
    int UndoMax() const { return m_undoMax; }
    int UndoCount() const;
    int RedoCount() const;
    int ChangedCount() const { return m_changedCount; }

    // Window activation: UndoMax from the options, and a quiet link test
    // when a port is open.
    void activate();
    void readUndoMax();

    void ResetTable();
    void FillTable();
    void RefreshLimits();
    void BuildSearchList();

    // Grid events. A click or a context-menu request abandons typing and makes
    // the row the one typed input goes to.
    void setEditRow(int row);
    // A typed character; false when it is not one the value cell takes.
    bool typeCharacter(QChar c);
    void typeBackspace();
    // Escape and the arrow keys.
    void abandonTyping();
    // Enter: commits the typed value, with the limit check.
    void commitTyping();

    void Undo();
    void Redo();

    // Views.
    void toggleChangedOnly();
    void toggleQuick();
    void Blind();
    void AllParameters();
    // "New" and the maintenance dialog: 'Changed' Only and Quick off.
    void clearViewMarks();

    void Select(const GridSelection& selection);
    void SelectClear();
    void MarkSelection(const GridSelection& selection);

    // Commands on the marked parameters and the selection.
    void HexDisplay(const GridSelection& selection);
    void DecDisplay(const GridSelection& selection);
    void Shipment(const GridSelection& selection);
    QString CopyText(const GridSelection& selection) const;

    // Selected Parameter Import and Export over the link.
    void ImportSelected(const GridSelection& selection);
    // F2: the typed value while typing, else the marked rows.
    void ExportSelectedParameters(const GridSelection& selection);
    void ExportTypedValue();
    void ExportSelected(const GridSelection& selection);

    // Find: opening the dialog starts from the top and proposes the text of
    // the selection's top-left cell; a search that finds nothing shows message 45.
    QString startFind(const GridSelection& selection);
    bool findNext(const QString& what, bool matchCase, bool wholeWord);

    // The parameter help file of the model, or "" when there is none.
    QString ParamHelpFile() const;
    QString helpTopic() const;

    enum class DropResult { Opened, Ignored, Refused };
    DropResult OpenDroppedFile(const QStringList& paths);

Q_SIGNALS:
    void tableAboutToBeFilled();
    void tableFilled();
    void cellsChanged(int firstRow, int lastRow);
    void actionStatesChanged();
    // The selection moves to this cell.
    void cellChosen(int row, int column, ScrollHint hint);
    void captionChanged(const QString& caption);
    // A dropped file was loaded into the store.
    void documentLoaded();

private:
    void setCell(int row, int column, const QString& text);
    void refreshValueCells(int row);
    void changed(int firstRow, int lastRow);
    void statesMayHaveChanged();
    void recordUndo(const QString& comNo, const QString& oldValue);
    void applyHistory(bool undo);
    // MarkSelection, then the rows, in table order, whose parameter is marked
    // by Select or by the selection. The temporary marks are cleared again at
    // once, so that a command that stops early leaves none behind.
    QList<int> actedOnRows(const GridSelection& selection);
    void clearOneSelect();
    // A selected transfer's exchanges, one per request, after the link check.
    struct Exchange {
        int param = -1;
        QString valueText;
        QString command;
    };
    struct Exchanged {
        bool linkOk = false;
        std::vector<ExchangeResult> replies; // one per request while the link answered the check
    };
    // Runs the exchanges through the link access; `apply` gets what they gave
    // once they are done, on this thread. Commands wait meanwhile.
    void runExchanges(QList<Exchange> requests, std::function<void(const Exchanged&)> apply);

    Workspace& m_app;
    Messenger m_messenger;
    LinkAccess* m_access = nullptr;
    bool m_commandsLocked = false;
    bool m_transferPending = false;

    bool m_changedOnly = false;
    bool m_quick = false;
    bool m_undoEnabled = false;
    bool m_redoEnabled = false;
    int m_undoMax = 10;
    int m_changedCount = 0;

    QStringList m_header;
    QList<int> m_rows;                   // parameter index of each row
    mutable std::vector<QStringList> m_cells; // eight texts per row, made on first use
    const QStringList& rowCells(int row) const;
    std::vector<int> m_rowOfParam;       // row of each parameter index, -1 when not shown
    QList<int> m_limitRows;              // rows whose limits name another parameter

    int m_editRow = 0;
    bool m_editing = false;
    QString m_editBuffer;
    QString m_savedCellText;
    bool m_clamped = false;

    SearchList m_search;
    QString m_caption;
    TableActionStates m_lastStates;
    bool m_activating = false;
    bool m_filling = false;
};

} // namespace tarvel
