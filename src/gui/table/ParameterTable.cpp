/*
 * Gives the main window a narrow handle on the parameter table window, built on the main window as
 * its parent. Each call is passed to the window or its editor. Whenever the window reports changed
 * command states, the editor's action states are copied into a TableCommandState. That state is
 * kept in m_lastState and handed to notifyState. The window's activation is passed on to
 * notifyActivated.
 */
#include "table/ParameterTable.h"

#include "table/ParameterGrid.h"
#include "table/ParameterTableWindow.h"

#include <QApplication>

namespace tarvel::gui {

ParameterTable::ParameterTable(AppContext& app, CommLink* link, QWidget* mainWindow)
    : m_window(new ParameterTableWindow(app, link, mainWindow)), m_mainWindow(mainWindow)
{
    QObject::connect(m_window, &ParameterTableWindow::commandStatesChanged, m_window, [this] { publishState(); });
    QObject::connect(m_window, &ParameterTableWindow::activated, m_window, [this](bool active) { notifyActivated(active); });
    // The state is taken once at construction, so m_lastState holds a value before the first
    // change is reported.
    m_lastState = state();
}

ParameterTable::~ParameterTable()
{
    delete m_window.data();
}

TableCommandState ParameterTable::state() const
{
    const TableActionStates s = m_window->editor().actionStates();
    TableCommandState t;
    t.undoEnabled = s.undoEnabled;
    t.redoEnabled = s.redoEnabled;
    t.allParametersEnabled = s.allParametersEnabled;
    t.changedOnly = s.changedOnlyChecked;
    t.quick = s.quickChecked;
    t.blind = s.blindChecked;
    t.findEnabled = s.findEnabled;
    return t;
}

void ParameterTable::publishState()
{
    m_lastState = state();
    notifyState(m_lastState);
}

QWidget* ParameterTable::window()
{
    return m_window;
}

void ParameterTable::showTable()
{
    // Placed below the main window only when it is hidden, so a window the user has moved keeps
    // its place while it is open.
    if (!m_window->isVisible())
        m_window->placeBelow(m_mainWindow);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    // The grid takes the focus, so keys go straight to the table.
    m_window->grid()->setFocus();
}

bool ParameterTable::isTableOpen() const
{
    return m_window->isVisible();
}

void ParameterTable::focusTable()
{
    // Does nothing while the window is hidden; it never opens the table.
    if (!m_window->isVisible())
        return;
    m_window->activateWindow();
    m_window->grid()->setFocus();
}

void ParameterTable::resetTable()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The reset can take a while, so the wait cursor is shown. The new state is published after
    // the cursor is restored.
    m_window->editor().ResetTable();
    QApplication::restoreOverrideCursor();
    publishState();
}

void ParameterTable::clearViewMarks()
{
    // Clearing the marks changes the command states, so they are published here as well.
    m_window->editor().clearViewMarks();
    publishState();
}

void ParameterTable::setModelFeatures(bool quickAvailable, bool parameterHelpAvailable)
{
    m_window->setModelFeatures(quickAvailable, parameterHelpAvailable);
}

void ParameterTable::setPopupMenuLocked(bool locked)
{
    m_window->setPopupMenuLocked(locked);
}

// Each command below is passed straight to the window. Their state changes arrive through
// commandStatesChanged.
void ParameterTable::undo() { m_window->undo(); }
void ParameterTable::redo() { m_window->redo(); }
void ParameterTable::showAll() { m_window->showAllParameters(); }
void ParameterTable::changedOnly() { m_window->toggleChangedOnly(); }
void ParameterTable::quick() { m_window->toggleQuick(); }
void ParameterTable::blind() { m_window->toggleBlind(); }
void ParameterTable::select() { m_window->markSelection(); }
void ParameterTable::selectClear() { m_window->clearSelectionMarks(); }
void ParameterTable::hex() { m_window->showHex(); }
void ParameterTable::dec() { m_window->showDecimal(); }
void ParameterTable::shipment() { m_window->setShipmentValues(); }
void ParameterTable::copy() { m_window->copy(); }
void ParameterTable::find() { m_window->openFind(); }
void ParameterTable::importSelected() { m_window->importSelected(); }
void ParameterTable::exportSelected() { m_window->exportSelected(); }
void ParameterTable::showParameterHelp() { m_window->showParameterHelp(); }

} // namespace tarvel::gui
