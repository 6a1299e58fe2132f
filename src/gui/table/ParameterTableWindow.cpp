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
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

constexpr int kWidth = 639;
constexpr int kHeight = 403;
constexpr int kMinHeight = 250;
constexpr int kMainWindowHeight = 77;

} // namespace

TParameter::TParameter(AppContext& app, CommLink* link, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Window), m_app(app), m_editor(app)
{
    setObjectName(QStringLiteral("Parameter"));
    m_editor.setLink(link);
    m_helpOpener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    m_grid = new ParameterGrid(m_editor, this);
    m_model = new ParameterTableModel(m_editor, this);
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new ParameterCellDelegate(m_editor, this));
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    addItem(QStringLiteral("PopUndo"), QStringLiteral("Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), &TParameter::PopUndoClick);
    addItem(QStringLiteral("PopRedo"), QStringLiteral("Redo"), {}, &TParameter::PopRedoClick);
    addItem(QStringLiteral("PopCopy"), QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C), &TParameter::PopCopyClick);
    addItem(QStringLiteral("PopDownLoad"), QStringLiteral("Selected Parameter Import"), QKeySequence(Qt::Key_F3),
            &TParameter::PopDownLoadClick);
    addItem(QStringLiteral("PopUpLoad"), QStringLiteral("Selected Parameter Export"), QKeySequence(Qt::Key_F2),
            &TParameter::PopUpLoadClick);
    addItem(QStringLiteral("PopChgDisp"), QStringLiteral("'Changed' Only"), {}, &TParameter::PopChgDispClick, true);
    addItem(QStringLiteral("PopQuick"), QStringLiteral("Quick"), {}, &TParameter::PopQuickClick, true);
    addItem(QStringLiteral("PopSlct"), QStringLiteral("Select"), QKeySequence(Qt::CTRL | Qt::Key_S), &TParameter::PopSlctClick);
    addItem(QStringLiteral("PopSlctUnlock"), QStringLiteral("Select Clear"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S),
            &TParameter::PopSlctUnlockClick);
    addItem(QStringLiteral("PopBlind"), QStringLiteral("Blind"), {}, &TParameter::PopBlindClick, true);
    addItem(QStringLiteral("PopDisp"), QStringLiteral("All Parameters"), {}, &TParameter::PopDispClick);
    addItem(QStringLiteral("PopHexDisp"), QStringLiteral("Hex."), {}, &TParameter::PopHexDispClick);
    addItem(QStringLiteral("PopDecDisp"), QStringLiteral("Dec."), {}, &TParameter::PopDecDispClick);
    // Delete reaches Shipment through the grid, so that it never fires outside it.
    addItem(QStringLiteral("PopDef"), QStringLiteral("Shipment"), {}, &TParameter::PopDefClick);
    addItem(QStringLiteral("PopParaHelp"), QStringLiteral("Show Parameter Help"), QKeySequence(Qt::Key_F10),
            &TParameter::PopParaHelpClick);
    addItem(QStringLiteral("PopFind"), QStringLiteral("Find"), QKeySequence(Qt::CTRL | Qt::Key_F), &TParameter::PopFindClick);
    addItem(QStringLiteral("PopClose"), QStringLiteral("Close"), {}, &TParameter::PopCloseClick);

    // The menu shows these; the others work through their keys and the main window.
    const auto show = [this](const char* name) { m_popup->addAction(m_actions.value(QLatin1String(name))); };
    show("PopCopy");
    m_popup->addSeparator();
    show("PopChgDisp");
    show("PopQuick");
    m_popup->addSeparator();
    show("PopSlct");
    show("PopSlctUnlock");
    m_popup->addSeparator();
    show("PopBlind");
    show("PopDisp");
    m_popup->addSeparator();
    show("PopHexDisp");
    show("PopDecDisp");
    m_popup->addSeparator();
    show("PopParaHelp");
    m_popup->addSeparator();
    show("PopClose");

    m_find = new FindDialog(this);
    connect(m_find, &FindDialog::findRequested, this, [this](const QString& text, bool matchCase, bool whole) {
        m_editor.findNext(text, matchCase, whole);
    });
    connect(m_find, &FindDialog::closed, this, [this] {
        if (isVisible()) {
            activateWindow();
            m_grid->setFocus();
        }
    });

    connect(m_grid, &QWidget::customContextMenuRequested, this, &TParameter::StringGrid1ContextPopup);
    connect(m_grid, &ParameterGrid::deletePressed, this, &TParameter::PopDefClick);
    connect(m_grid, &ParameterGrid::copyPressed, this, &TParameter::PopCopyClick);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { PopParaHelpClick(); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TParameter::onSelectionChanged);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this, &TParameter::onSelectionChanged);
    connect(&m_editor, &TableEditor::tableAboutToBeFilled, this, [this] {
        const QModelIndex c = m_grid->currentIndex();
        m_columnBeforeFill = c.isValid() ? c.column() : TableEditor::kValueColumn;
    });
    connect(&m_editor, &TableEditor::tableFilled, this, &TParameter::restoreCurrentCell);
    connect(&m_editor, &TableEditor::cellChosen, this, &TParameter::onCellChosen);
    connect(&m_editor, &TableEditor::captionChanged, this, &QWidget::setWindowTitle);
    connect(&m_editor, &TableEditor::actionStatesChanged, this, [this] {
        updateActions();
        Q_EMIT commandStatesChanged();
    });
    connect(&m_editor, &TableEditor::documentLoaded, this, &TParameter::documentLoaded);

    setAcceptDrops(true);
    setMinimumSize(kWidth, kMinHeight);
    resize(kWidth, kHeight);
    placeBelow(mainWindow);
    m_helpAvailable = !m_editor.ParamHelpFile().isEmpty();
    applyCaptions();
    {
        BusyCursor busy;
        m_editor.ResetTable();
    }
    updateActions();
}

TParameter::~TParameter()
{
    // The model and the delegate are children and read the editor while
    // they go; the editor outlives them only when they go first.
    m_grid->setModel(nullptr);
    delete m_grid;
    m_grid = nullptr;
}

QAction* TParameter::addItem(const QString& name, const QString& caption, const QKeySequence& shortcut,
                             void (TParameter::*slot)(), bool checkable)
{
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setShortcut(shortcut);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    a->setCheckable(checkable);
    // A checkable item must not flip its own mark: the editor decides it.
    connect(a, &QAction::triggered, this, [this, slot] {
        (this->*slot)();
        updateActions();
    });
    addAction(a);
    m_actions.insert(name, a);
    return a;
}

GridSelection TParameter::gridSelection() const
{
    return m_grid->gridSelection();
}

void TParameter::placeBelow(QWidget* mainWindow)
{
    if (!mainWindow)
        return;
    const QRect main = mainWindow->frameGeometry();
    const int top = mainWindow->isVisible() ? main.bottom() + 1 : main.top() + kMainWindowHeight;
    move(main.left(), top);
}

void TParameter::applyCaptions()
{
    const IniFile& lng = m_app.language;
    const auto text = [&lng](const char* section, const char* key, const char* english) {
        return lng.readString(QLatin1String(section), QLatin1String(key), QLatin1String(english));
    };
    if (windowTitle().isEmpty() || m_editor.caption().isEmpty())
        setWindowTitle(text("Parameter", "Form", "Parameter Table"));
    const struct {
        const char* item;
        const char* section;
        const char* key;
        const char* english;
    } captions[] = {
        {"PopClose", "Parameter", "PopMenu1", "Close"},
        {"PopUndo", "Main", "Menu22", "Undo"},
        {"PopRedo", "Main", "Menu23", "Redo"},
        {"PopCopy", "Main", "Menu24", "Copy"},
        {"PopDownLoad", "Main", "Menu27", "Selected Parameter Import"},
        {"PopUpLoad", "Main", "Menu28", "Selected Parameter Export"},
        {"PopChgDisp", "Main", "Menu29", "'Changed' Only"},
        {"PopQuick", "Main", "Menu2k", "Quick"},
        {"PopSlct", "Main", "Menu2a", "Select"},
        {"PopSlctUnlock", "Main", "Menu2b", "Select Clear"},
        {"PopBlind", "Main", "Menu2c", "Blind"},
        {"PopDisp", "Main", "Menu2d", "All Parameters"},
        {"PopHexDisp", "Main", "Menu2e", "Hex."},
        {"PopDecDisp", "Main", "Menu2f", "Dec."},
        {"PopDef", "Main", "Menu2g", "Shipment"},
        {"PopParaHelp", "Main", "Menu2h", "Show Parameter Help"},
        {"PopFind", "Main", "Menu2i", "Find"},
    };
    for (const auto& c : captions)
        if (QAction* a = m_actions.value(QLatin1String(c.item)))
            a->setText(text(c.section, c.key, c.english));
}

void TParameter::setModelFeatures(bool quickAvailable, bool parameterHelpAvailable)
{
    m_quickAvailable = quickAvailable;
    m_helpAvailable = parameterHelpAvailable;
    updateActions();
}

void TParameter::setPopupMenuLocked(bool locked)
{
    m_menuLocked = locked;
    m_editor.setCommandsLocked(locked);
    if (locked)
        m_popup->hide();
}

void TParameter::updateActions()
{
    const TableActionStates s = m_editor.actionStates();
    const auto set = [this](const char* name, bool enabled) {
        if (QAction* a = m_actions.value(QLatin1String(name)))
            a->setEnabled(enabled);
    };
    const auto check = [this](const char* name, bool checked) {
        if (QAction* a = m_actions.value(QLatin1String(name)))
            a->setChecked(checked);
    };
    set("PopUndo", s.undoEnabled);
    set("PopRedo", s.redoEnabled);
    set("PopChgDisp", s.changedOnlyEnabled);
    check("PopChgDisp", s.changedOnlyChecked);
    set("PopQuick", s.quickEnabled && m_quickAvailable);
    check("PopQuick", s.quickChecked);
    m_actions.value(QStringLiteral("PopQuick"))->setVisible(m_quickAvailable);
    set("PopBlind", s.blindEnabled);
    check("PopBlind", s.blindChecked);
    set("PopDisp", s.allParametersEnabled);
    set("PopSlct", s.selectEnabled);
    set("PopSlctUnlock", s.selectEnabled);
    set("PopFind", s.findEnabled);
    set("PopParaHelp", m_helpAvailable);
}

// ---- Grid events -------------------------------------------------------------

void TParameter::onSelectionChanged()
{
    if (m_restoring)
        return;
    const GridSelection s = m_grid->gridSelection();
    if (s.isValid())
        m_editor.setEditRow(s.top);
}

void TParameter::restoreCurrentCell()
{
    if (m_editor.rowCount() == 0)
        return;
    m_restoring = true;
    const QModelIndex idx = m_model->index(qMin(m_editor.EditRow(), m_editor.rowCount() - 1), m_columnBeforeFill);
    m_grid->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect);
    m_restoring = false;
}

void TParameter::onCellChosen(int row, int column, ScrollHint hint)
{
    const QModelIndex idx = m_model->index(row, column);
    if (!idx.isValid())
        return;
    m_restoring = true;
    m_grid->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect);
    m_restoring = false;
    switch (hint) {
    case ScrollHint::EnsureVisible:
        m_grid->scrollTo(idx, QAbstractItemView::EnsureVisible);
        break;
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

void TParameter::StringGrid1ContextPopup(const QPoint& pos)
{
    if (refused())
        return;
    const GridSelection s = m_grid->gridSelection();
    m_editor.setEditRow(s.isValid() ? s.top : m_editor.EditRow());
    updateActions();
    m_popup->popup(m_grid->viewport()->mapToGlobal(pos));
}

// ---- Window events --------------------------------------------------------------

void TParameter::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_editor.activate();
        Q_EMIT activated(true);
    }
}

void TParameter::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_find->hide();
    Q_EMIT activated(false);
}

void TParameter::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_menuLocked && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TParameter::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    event->acceptProposedAction();
    BusyCursor busy;
    m_editor.OpenDroppedFile(paths);
}

// ---- Commands ----------------------------------------------------------------------

void TParameter::PopUndoClick()
{
    m_editor.Undo();
}

void TParameter::PopRedoClick()
{
    m_editor.Redo();
}

void TParameter::PopCopyClick()
{
    if (refused())
        return;
    const QString text = m_editor.CopyText(gridSelection());
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void TParameter::PopDownLoadClick()
{
    BusyCursor busy;
    m_editor.ImportSelected(gridSelection());
}

void TParameter::PopUpLoadClick()
{
    BusyCursor busy;
    m_editor.ExportSelectedParameters(gridSelection());
}

void TParameter::PopChgDispClick()
{
    BusyCursor busy;
    m_editor.toggleChangedOnly();
}

void TParameter::PopQuickClick()
{
    if (!m_quickAvailable && !m_editor.actionStates().quickChecked)
        return;
    BusyCursor busy;
    m_editor.toggleQuick();
}

void TParameter::PopSlctClick()
{
    m_editor.Select(gridSelection());
}

void TParameter::PopSlctUnlockClick()
{
    m_editor.SelectClear();
}

void TParameter::PopBlindClick()
{
    BusyCursor busy;
    m_editor.Blind();
}

void TParameter::PopDispClick()
{
    {
        BusyCursor busy;
        m_editor.AllParameters();
    }
    m_grid->setFocus();
}

void TParameter::PopHexDispClick()
{
    m_editor.HexDisplay(gridSelection());
}

void TParameter::PopDecDispClick()
{
    m_editor.DecDisplay(gridSelection());
}

void TParameter::PopDefClick()
{
    m_editor.Shipment(gridSelection());
}

void TParameter::PopParaHelpClick()
{
    if (refused() || !m_actions.value(QStringLiteral("PopParaHelp"))->isEnabled())
        return;
    const QString file = m_editor.ParamHelpFile();
    if (file.isEmpty()) {
        Messenger(m_app.prompter(), m_app.store.messages).show(39);
        return;
    }
    QUrl url = QUrl::fromLocalFile(file);
    // A page can be opened at the parameter's topic; the other formats open at their contents.
    if (QFileInfo(file).suffix().startsWith(QLatin1String("htm"), Qt::CaseInsensitive))
        url.setFragment(m_editor.helpTopic());
    m_helpOpener(url);
}

void TParameter::PopFindClick()
{
    if (refused() || !m_editor.actionStates().findEnabled)
        return;
    const QString text = m_editor.startFind(gridSelection());
    if (!text.isEmpty())
        m_find->setFindText(text);
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
    m_find->textEdit()->setFocus();
}

void TParameter::PopCloseClick()
{
    close();
}

} // namespace tarvel::gui
