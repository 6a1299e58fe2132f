/*
 * A tool window that shows the parameter store's raw buffers. Two read-only tables show
 * definitions and states side by side, beside lists of the undo, redo and language buffers and two
 * check boxes that mirror the maintenance flags. refresh re-reads everything from the store; it
 * runs at construction, on the Refresh button and each time the window becomes active. Pressing a
 * row in either table selects the same row in both, and closing the window emits closed.
 */
#include "windows/BufferTableWindow.h"

#include "store/ParameterStore.h"
#include "widgets/StoreTableModel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvel::gui {

namespace {

QTableView* makeView(QAbstractItemModel* model, QWidget* parent)
{
    auto* v = new QTableView(parent);
    v->setModel(model);
    // Whole rows, one at a time, with no editing, so the views only display the store.
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->verticalHeader()->setDefaultSectionSize(18);
    v->horizontalHeader()->setDefaultSectionSize(64);
    return v;
}

QListWidget* makeList(const QString& title, QWidget* parent, QLayout* into)
{
    auto* box = new QGroupBox(title, parent);
    auto* l = new QVBoxLayout(box);
    auto* list = new QListWidget(box);
    l->addWidget(list);
    into->addWidget(box);
    return list;
}

} // namespace

BufferTableWindow::BufferTableWindow(const ParameterStore& store, QWidget* parent)
    : QWidget(parent, Qt::Window), m_store(store)
{
    setObjectName(QStringLiteral("BufferTableWindow"));
    setWindowTitle(QStringLiteral("Buffer Table"));
    m_definitionsModel = new StoreTableModel(store, StoreTableModel::Table::Definitions, this);
    m_statesModel = new StoreTableModel(store, StoreTableModel::Table::States, this);

    auto* split = new QSplitter(Qt::Horizontal, this);
    m_definitions = makeView(m_definitionsModel, split);
    m_states = makeView(m_statesModel, split);
    m_definitions->setObjectName(QStringLiteral("definitionsView"));
    m_states->setObjectName(QStringLiteral("statesView"));
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto* side = new QWidget(this);
    auto* sv = new QVBoxLayout(side);
    sv->setContentsMargins(0, 0, 0, 0);
    m_undo = makeList(QStringLiteral("Undo (ComNo / value)"), side, sv);
    m_redo = makeList(QStringLiteral("Redo (ComNo / value)"), side, sv);
    m_language = makeList(QStringLiteral("Language buffer"), side, sv);
    m_maintenanceBox = new QCheckBox(QStringLiteral("MainteChk"), side);
    m_superMaintenanceBox = new QCheckBox(QStringLiteral("SuperMainteChk"), side);
    for (QCheckBox* b : {m_maintenanceBox, m_superMaintenanceBox}) {
        // The check boxes ignore the mouse and take no focus, so they only mirror the store's
        // flags and can't be toggled.
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
        b->setFocusPolicy(Qt::NoFocus);
        sv->addWidget(b);
    }
    auto* refreshButton = new QPushButton(QStringLiteral("Refresh"), side);
    sv->addWidget(refreshButton);
    side->setMaximumWidth(260);

    auto* h = new QHBoxLayout(this);
    h->addWidget(split, 1);
    h->addWidget(side);

    connect(refreshButton, &QPushButton::clicked, this, &BufferTableWindow::refresh);
    connect(m_definitions, &QTableView::pressed, this, [this](const QModelIndex& i) { selectRow(i.row()); });
    connect(m_states, &QTableView::pressed, this, [this](const QModelIndex& i) { selectRow(i.row()); });
    resize(1000, 520);
    refresh();
}

void BufferTableWindow::refresh()
{
    m_definitionsModel->refresh();
    m_statesModel->refresh();
    // Entries are paired by index, driven by a. Where b is shorter, b.value(i) gives an empty
    // string, and any entries of b beyond a's length are not shown.
    const auto fill = [](QListWidget* list, const QStringList& a, const QStringList& b) {
        list->clear();
        for (int i = 0; i < a.size(); ++i)
            list->addItem(a.at(i) + QStringLiteral("  ") + b.value(i));
    };
    fill(m_undo, m_store.UndoComNo, m_store.UndoVal);
    fill(m_redo, m_store.RedoComNo, m_store.RedoVal);
    fill(m_language, m_store.messages.MsgSec, m_store.messages.Messages);
    m_maintenanceBox->setChecked(m_store.maintenanceMode);
    m_superMaintenanceBox->setChecked(m_store.superMaintenanceMode);
}

void BufferTableWindow::selectRow(int row)
{
    // The same row index is selected and scrolled to the top in both tables. A table whose model
    // has fewer rows is skipped, and so is a negative row.
    for (QTableView* v : {m_definitions, m_states}) {
        if (row < 0 || row >= v->model()->rowCount())
            continue;
        v->selectRow(row);
        v->scrollTo(v->model()->index(row, 0), QAbstractItemView::PositionAtTop);
    }
}

void BufferTableWindow::closeEvent(QCloseEvent* event)
{
    // Closing is always accepted; closed lets the owner react to the window going away.
    event->accept();
    Q_EMIT closed();
}

bool BufferTableWindow::event(QEvent* event)
{
    // Refreshing on every activation shows changes made to the store from other windows when the
    // user comes back to this one.
    if (event->type() == QEvent::WindowActivate)
        refresh();
    return QWidget::event(event);
}

} // namespace tarvel::gui
