/*
 * Builds the parameter table window around a TableEditor it owns: a ParameterGrid showing a
 * ParameterTableModel, a cell delegate, a pop-up menu of QActions with shortcuts, and a find
 * dialog. User input flows from the actions, grid signals and file drops into thin slots that pass
 * the grid's selection to the editor. The editor answers with signals that refill the model, move
 * the current cell, retitle the window and refresh the action states. m_restoring breaks the
 * selection feedback loop while the window moves the current cell itself. m_menuLocked makes the
 * pop-up, drops and several commands refuse to run.
 */
#include "table/ParameterTableWindow.h"

#include "app/AppContext.h"
#include "table/FindDialog.h"
#include "table/ParameterCellDelegate.h"
#include "table/ParameterGrid.h"
#include "table/ParameterTableModel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace tarvel::gui {

namespace {

// The hourglass while a command walks the whole table or talks to the inverter.
class BusyCursor {
public:
    // RAII pair: the wait cursor is pushed on construction and popped on destruction, so it is
    // restored on every exit path. Copying is deleted so one push can never be followed by two
    // pops.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Window size and placement values in pixels; kMainWindowHeight is the offset placeBelow uses when
// the main window is not visible.
constexpr int kWidth = 639;
constexpr int kHeight = 403;
constexpr int kMinHeight = 250;
constexpr int kMainWindowHeight = 77;

} // namespace

ParameterTableWindow::ParameterTableWindow(AppContext& app, CommLink* link, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), m_app(app), m_editor(app)
{
    setObjectName(QStringLiteral("Parameter"));
    m_editor.setLink(link);
    // The default help opener hands the URL to the platform through QDesktopServices;
    // setHelpOpener can replace it.
    m_helpOpener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    m_grid = new ParameterGrid(m_editor, this);
    m_model = new ParameterTableModel(m_editor, this);
    m_grid->setModel(m_model);
    // The delegate is parented to the window, not the grid, so it is not deleted together with the
    // grid in the destructor.
    m_grid->setItemDelegate(new ParameterCellDelegate(m_editor, this));
    // With CustomContextMenu the grid emits customContextMenuRequested instead of showing a
    // default menu; showPopupMenu handles that signal below.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    // Each addItem call creates an action owned by this window and wires it to its slot. The order
    // of these calls does not set the pop-up order; the shown list below does.
    undoAction = addItem(QStringLiteral("undoAction"), QStringLiteral("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                         &ParameterTableWindow::undo);
    redoAction = addItem(QStringLiteral("redoAction"), QStringLiteral("Redo"), {}, &ParameterTableWindow::redo);
    copyAction = addItem(QStringLiteral("copyAction"), QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
                         &ParameterTableWindow::copy);
    importSelectedAction = addItem(QStringLiteral("importSelectedAction"), QStringLiteral("Selected Parameter Import"),
                                   QKeySequence(Qt::Key_F3), &ParameterTableWindow::importSelected);
    exportSelectedAction = addItem(QStringLiteral("exportSelectedAction"), QStringLiteral("Selected Parameter Export"),
                                   QKeySequence(Qt::Key_F2), &ParameterTableWindow::exportSelected);
    changedOnlyAction = addItem(QStringLiteral("changedOnlyAction"), QStringLiteral("'Changed' Only"), {},
                                &ParameterTableWindow::toggleChangedOnly, true);
    quickAction = addItem(QStringLiteral("quickAction"), QStringLiteral("Quick"), {}, &ParameterTableWindow::toggleQuick, true);
    selectAction = addItem(QStringLiteral("selectAction"), QStringLiteral("Select"), QKeySequence(Qt::CTRL | Qt::Key_S),
                           &ParameterTableWindow::markSelection);
    selectClearAction = addItem(QStringLiteral("selectClearAction"), QStringLiteral("Select Clear"),
                                QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), &ParameterTableWindow::clearSelectionMarks);
    blindAction = addItem(QStringLiteral("blindAction"), QStringLiteral("Blind"), {}, &ParameterTableWindow::toggleBlind, true);
    allParametersAction = addItem(QStringLiteral("allParametersAction"), QStringLiteral("All Parameters"), {},
                                  &ParameterTableWindow::showAllParameters);
    hexAction = addItem(QStringLiteral("hexAction"), QStringLiteral("Hex."), {}, &ParameterTableWindow::showHex);
    decAction = addItem(QStringLiteral("decAction"), QStringLiteral("Dec."), {}, &ParameterTableWindow::showDecimal);
    // Delete reaches Shipment through the grid, so that it never fires outside it.
    shipmentAction = addItem(QStringLiteral("shipmentAction"), QStringLiteral("Shipment"), {},
                             &ParameterTableWindow::setShipmentValues);
    parameterHelpAction = addItem(QStringLiteral("parameterHelpAction"), QStringLiteral("Show Parameter Help"),
                                  QKeySequence(Qt::Key_F10), &ParameterTableWindow::showParameterHelp);
    findAction = addItem(QStringLiteral("findAction"), QStringLiteral("Find"), QKeySequence(Qt::CTRL | Qt::Key_F),
                         &ParameterTableWindow::openFind);
    closeAction = addItem(QStringLiteral("closeAction"), QStringLiteral("Close"), {}, &ParameterTableWindow::closeWindow);

    // The menu shows these (a null entry is a separator); the others work through
    // their keys and the main window.
    const std::initializer_list<QAction*> shown = {copyAction, nullptr, changedOnlyAction, quickAction, nullptr,
                                                   selectAction, selectClearAction, nullptr, blindAction,
                                                   allParametersAction, nullptr, hexAction, decAction, nullptr,
                                                   parameterHelpAction, nullptr, closeAction};
    // Walks the list in order, appending an action or, for a null entry, a separator. Membership
    // here only affects the menu, since addItem has already registered each action's shortcut on
    // the window.
    for (QAction* a : shown) {
        if (a)
            m_popup->addAction(a);
        else
            m_popup->addSeparator();
    }

    m_find = new FindDialog(this);
    // Each request goes to the editor's findNext with the dialog's text and its match-case and
    // whole-word flags.
    connect(m_find, &FindDialog::findRequested, this, [this](const QString& text, bool matchCase, bool whole) {
        m_editor.findNext(text, matchCase, whole);
    });
    connect(m_find, &FindDialog::closed, this, [this] {
        // Focus returns to the grid only while the table window is shown. When the dialog closed
        // because the window was hidden, nothing is activated.
        if (isVisible()) {
            activateWindow();
            m_grid->setFocus();
        }
    });

    connect(m_grid, &QWidget::customContextMenuRequested, this, &ParameterTableWindow::showPopupMenu);
    connect(m_grid, &ParameterGrid::deletePressed, this, &ParameterTableWindow::setShipmentValues);
    connect(m_grid, &ParameterGrid::copyPressed, this, &ParameterTableWindow::copy);
    // A double click opens the parameter help, subject to the same lock and enable checks as the
    // menu item.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { showParameterHelp(); });
    // Both a selection change and a current-cell move update the editor's edit row, so keyboard
    // navigation that leaves the selection unchanged is seen too.
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, &ParameterTableWindow::onSelectionChanged);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &ParameterTableWindow::onSelectionChanged);
    connect(&m_editor, &TableEditor::tableAboutToBeFilled, this, [this] {
        // Remembers the current column before the editor refills, falling back to the value column
        // when there is no current cell. After the model reset, restoreCurrentCell uses it to put
        // the cursor back in the same column.
        const QModelIndex c = m_grid->currentIndex();
        m_columnBeforeFill = c.isValid() ? c.column() : TableEditor::kValueColumn;
    });
    connect(&m_editor, &TableEditor::tableFilled, this, &ParameterTableWindow::restoreCurrentCell);
    connect(&m_editor, &TableEditor::cellChosen, this, &ParameterTableWindow::onCellChosen);
    connect(&m_editor, &TableEditor::captionChanged, this, &QWidget::setWindowTitle);
    // Action states are refreshed first and announced second, so the main window reads them only
    // after the menu items already match.
    connect(&m_editor, &TableEditor::actionStatesChanged, this, [this] {
        updateActions();
        Q_EMIT commandStatesChanged();
    });
    connect(&m_editor, &TableEditor::documentLoaded, this, &ParameterTableWindow::documentLoaded);

    // The window accepts drops, but dragEnterEvent still rejects them while the menu is locked.
    setAcceptDrops(true);
    setMinimumSize(kWidth, kMinHeight);
    resize(kWidth, kHeight);
    placeBelow(mainWindow);
    // Help starts enabled only if the editor reports a help file; setModelFeatures can later
    // replace this flag.
    m_helpAvailable = !m_editor.ParamHelpFile().isEmpty();
    // Must run after every action exists, because applyCaptions dereferences each action pointer.
    applyCaptions();
    {
        BusyCursor busy;
        // The first fill runs under the wait cursor, scoped so the cursor is restored as soon as
        // ResetTable returns. Its fill signals already reach the model and restoreCurrentCell,
        // which were connected above.
        m_editor.ResetTable();
    }
    updateActions();
}

ParameterTableWindow::~ParameterTableWindow()
{
    // The model and the delegate are children and read the editor while
    // they go; the editor outlives them only when they go first.
    m_grid->setModel(nullptr);
    // The grid is deleted inside the destructor body, while m_editor is still alive; members are
    // destroyed only after this body returns.
    delete m_grid;
    m_grid = nullptr;
}

QAction* ParameterTableWindow::addItem(const QString& name, const QString& caption, const QKeySequence& shortcut,
                                       void (ParameterTableWindow::*slot)(), bool checkable)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setShortcut(shortcut);
    // WidgetWithChildrenShortcut limits the shortcut to this window and its children, so the same
    // keys in other windows are not captured.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    a->setCheckable(checkable);
    // A checkable item must not flip its own mark: the editor decides it.
    connect(a, &QAction::triggered, this, [this, slot] {
        (this->*slot)();
        // After the slot runs, updateActions rereads the editor's states, which also puts back
        // whatever check mark Qt toggled on trigger.
        updateActions();
    });
    // Registering the action on the window is what makes its shortcut work, including for items
    // the pop-up does not show.
    addAction(a);
    return a;
}

GridSelection ParameterTableWindow::gridSelection() const
{
    return m_grid->gridSelection();
}

void ParameterTableWindow::placeBelow(QWidget* mainWindow)
{
    if (!mainWindow)
        return;
    const QRect main = mainWindow->frameGeometry();
    // A visible main window gets the table directly under its frame; bottom() is the frame's last
    // pixel row, hence + 1. A hidden one gets the table kMainWindowHeight below the frame's top.
    // Example: a frame spanning y 100 to 176 places the table at y 177.
    const int top = mainWindow->isVisible() ? main.bottom() + 1 : main.top() + kMainWindowHeight;
    move(main.left(), top);
}

void ParameterTableWindow::applyCaptions()
{
    const IniFile& lng = m_app.language;
    // Each lookup reads a section and key from the language file, passing the English text as the
    // default.
    const auto text = [&lng](const char* section, const char* key, const char* english) {
        return lng.readString(QLatin1String(section), QLatin1String(key), QLatin1String(english));
    };
    // The title comes from the language file only when the window has no title yet or the editor
    // has no caption of its own.
    if (windowTitle().isEmpty() || m_editor.caption().isEmpty())
        setWindowTitle(text("Parameter", "Form", "Parameter Table"));
    const struct {
        QAction* item;
        const char* section;
        const char* key;
        const char* english;
    } captions[] = {
        {closeAction, "Parameter", "PopMenu1", "Close"},
        {undoAction, "Main", "Menu22", "Undo"},
        {redoAction, "Main", "Menu23", "Redo"},
        {copyAction, "Main", "Menu24", "Copy"},
        {importSelectedAction, "Main", "Menu27", "Selected Parameter Import"},
        {exportSelectedAction, "Main", "Menu28", "Selected Parameter Export"},
        {changedOnlyAction, "Main", "Menu29", "'Changed' Only"},
        {quickAction, "Main", "Menu2k", "Quick"},
        {selectAction, "Main", "Menu2a", "Select"},
        {selectClearAction, "Main", "Menu2b", "Select Clear"},
        {blindAction, "Main", "Menu2c", "Blind"},
        {allParametersAction, "Main", "Menu2d", "All Parameters"},
        {hexAction, "Main", "Menu2e", "Hex."},
        {decAction, "Main", "Menu2f", "Dec."},
        {shipmentAction, "Main", "Menu2g", "Shipment"},
        {parameterHelpAction, "Main", "Menu2h", "Show Parameter Help"},
        {findAction, "Main", "Menu2i", "Find"},
    };
    // Requires every listed action to have been created already, since each item is dereferenced.
    for (const auto& c : captions)
        c.item->setText(text(c.section, c.key, c.english));
}

void ParameterTableWindow::setModelFeatures(bool quickAvailable, bool parameterHelpAvailable)
{
    // Quick's flag is combined with the editor's own state in updateActions, while the help flag
    // alone decides whether help is enabled.
    m_quickAvailable = quickAvailable;
    m_helpAvailable = parameterHelpAvailable;
    updateActions();
}

void ParameterTableWindow::setPopupMenuLocked(bool locked)
{
    m_menuLocked = locked;
    // The lock is also passed to the editor, and an open pop-up is closed. Unlocking leaves the
    // menu as it is.
    m_editor.setCommandsLocked(locked);
    if (locked)
        m_popup->hide();
}

void ParameterTableWindow::updateActions()
{
    // All states come from one snapshot of the editor. Select Clear shares Select's enable flag.
    // Quick is shown only when the model has a quick list, and it is enabled only when both the
    // editor and that flag allow it.
    const TableActionStates s = m_editor.actionStates();
    undoAction->setEnabled(s.undoEnabled);
    redoAction->setEnabled(s.redoEnabled);
    changedOnlyAction->setEnabled(s.changedOnlyEnabled);
    changedOnlyAction->setChecked(s.changedOnlyChecked);
    quickAction->setEnabled(s.quickEnabled && m_quickAvailable);
    quickAction->setChecked(s.quickChecked);
    quickAction->setVisible(m_quickAvailable);
    blindAction->setEnabled(s.blindEnabled);
    blindAction->setChecked(s.blindChecked);
    allParametersAction->setEnabled(s.allParametersEnabled);
    selectAction->setEnabled(s.selectEnabled);
    selectClearAction->setEnabled(s.selectEnabled);
    findAction->setEnabled(s.findEnabled);
    parameterHelpAction->setEnabled(m_helpAvailable);
}

// ---- Grid events -------------------------------------------------------------

void ParameterTableWindow::onSelectionChanged()
{
    // Ignored while the window moves the current cell itself, so a programmatic move is not fed
    // back to the editor as a user choice.
    if (m_restoring)
        return;
    const GridSelection s = m_grid->gridSelection();
    // Only the top row of a valid selection becomes the edit row; an empty selection leaves the
    // editor's row unchanged.
    if (s.isValid())
        m_editor.setEditRow(s.top);
}

void ParameterTableWindow::restoreCurrentCell()
{
    // An empty table has no cell to restore.
    if (m_editor.rowCount() == 0)
        return;
    m_restoring = true;
    // The row is clamped to the last row because the refill may have shortened the table. Example:
    // edit row 40 in a table refilled to 25 rows selects row 24, in the column remembered before
    // the fill.
    const QModelIndex idx = m_model->index(qMin(m_editor.EditRow(), m_editor.rowCount() - 1), m_columnBeforeFill);
    m_grid->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect);
    m_restoring = false;
}

void ParameterTableWindow::onCellChosen(int row, int column, ScrollHint hint)
{
    const QModelIndex idx = m_model->index(row, column);
    // A row or column outside the model gives an invalid index, and the request is dropped.
    if (!idx.isValid())
        return;
    m_restoring = true;
    m_grid->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect);
    m_restoring = false;
    switch (hint) {
    case ScrollHint::EnsureVisible:
        m_grid->scrollTo(idx, QAbstractItemView::EnsureVisible);
        break;
    // Scrolls only when the row is not wholly inside the viewport. A negative y means the row
    // starts above the viewport; y plus its height beyond the viewport height means it ends below.
    case ScrollHint::TopWhenHidden: {
        const int y = m_grid->rowViewportPosition(row);
        const bool visible = y >= 0 && y + m_grid->rowHeight(row) <= m_grid->viewport()->height();
        if (!visible)
            m_grid->scrollTo(idx, QAbstractItemView::PositionAtTop);
        break;
    }
    case ScrollHint::Top:
        m_grid->scrollTo(idx, QAbstractItemView::PositionAtTop);
        break;
    }
}

void ParameterTableWindow::showPopupMenu(const QPoint& pos)
{
    if (refused())
        return;
    const GridSelection s = m_grid->gridSelection();
    // Before the menu shows, the edit row follows the selection's top (or stays where it is), and
    // the item states are refreshed to match the row the menu will act on.
    m_editor.setEditRow(s.isValid() ? s.top : m_editor.EditRow());
    updateActions();
    // The point arrives in viewport coordinates, so it is mapped through the viewport rather than
    // the grid.
    m_popup->popup(m_grid->viewport()->mapToGlobal(pos));
}

// ---- Window events --------------------------------------------------------------

void ParameterTableWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only gaining activation is handled here; losing focus emits nothing, and inactivity is
    // reported from hideEvent.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_editor.activate();
        Q_EMIT activated(true);
    }
}

void ParameterTableWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Hiding the table also hides the find dialog and tells listeners the table is no longer
    // active.
    m_find->hide();
    Q_EMIT activated(false);
}

void ParameterTableWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags carrying URLs are accepted, and none while the menu is locked. Without this
    // acceptance Qt never delivers dropEvent.
    if (!m_menuLocked && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ParameterTableWindow::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    event->acceptProposedAction();
    // The cursor stays busy until the editor has finished with the dropped files.
    BusyCursor busy;
    m_editor.OpenDroppedFile(paths);
}

// ---- Commands ----------------------------------------------------------------------

void ParameterTableWindow::undo()
{
    m_editor.Undo();
}

void ParameterTableWindow::redo()
{
    m_editor.Redo();
}

void ParameterTableWindow::copy()
{
    if (refused())
        return;
    const QString text = m_editor.CopyText(gridSelection());
    // The clipboard is written only when the editor returns text, so an empty copy keeps the
    // previous clipboard contents.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void ParameterTableWindow::importSelected()
{
    BusyCursor busy;
    m_editor.ImportSelected(gridSelection());
}

void ParameterTableWindow::exportSelected()
{
    BusyCursor busy;
    m_editor.ExportSelectedParameters(gridSelection());
}

void ParameterTableWindow::toggleChangedOnly()
{
    BusyCursor busy;
    m_editor.toggleChangedOnly();
}

void ParameterTableWindow::toggleQuick()
{
    // Without a quick list the command still runs while Quick is checked, so Quick can only be
    // switched off in that case.
    if (!m_quickAvailable && !m_editor.actionStates().quickChecked)
        return;
    BusyCursor busy;
    m_editor.toggleQuick();
}

void ParameterTableWindow::markSelection()
{
    m_editor.Select(gridSelection());
}

void ParameterTableWindow::clearSelectionMarks()
{
    m_editor.SelectClear();
}

void ParameterTableWindow::toggleBlind()
{
    BusyCursor busy;
    m_editor.Blind();
}

void ParameterTableWindow::showAllParameters()
{
    {
        BusyCursor busy;
        m_editor.AllParameters();
    }
    // Focus goes back to the grid after the refill, once the wait cursor has been restored.
    m_grid->setFocus();
}

void ParameterTableWindow::showHex()
{
    m_editor.HexDisplay(gridSelection());
}

void ParameterTableWindow::showDecimal()
{
    m_editor.DecDisplay(gridSelection());
}

void ParameterTableWindow::setShipmentValues()
{
    m_editor.Shipment(gridSelection());
}

void ParameterTableWindow::showParameterHelp()
{
    // The enabled state is checked too, so the double-click path obeys the same help flag as the
    // menu item.
    if (refused() || !parameterHelpAction->isEnabled())
        return;
    const QString file = m_editor.ParamHelpFile();
    if (file.isEmpty()) {
        // A missing help file is reported through the application's message list, and nothing is
        // opened.
        Messenger(m_app.prompter(), m_app.store.messages).show(39);
        return;
    }
    QUrl url = QUrl::fromLocalFile(file);
    // A page can be opened at the parameter's topic; the other formats open at their contents.
    if (QFileInfo(file).suffix().startsWith(QLatin1String("htm"), Qt::CaseInsensitive))
        url.setFragment(m_editor.helpTopic());
    m_helpOpener(url);
}

void ParameterTableWindow::openFind()
{
    // Find also needs the editor to allow it at this moment, since its shortcut can fire
    // regardless of the menu.
    if (refused() || !m_editor.actionStates().findEnabled)
        return;
    // The editor supplies starting text from the selection; an empty result keeps whatever text
    // the dialog already holds.
    const QString text = m_editor.startFind(gridSelection());
    if (!text.isEmpty())
        m_find->setFindText(text);
    // Shown, raised and activated so that an already open dialog comes to the front, with keyboard
    // focus in its text field.
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
    m_find->textEdit()->setFocus();
}

} // namespace tarvel::gui
