/*
 * Adapts the table editor to Qt's item model. Row count, cell texts and header captions are read
 * straight from the TableEditor, and the editor's fill and change signals are forwarded as model
 * resets and dataChanged. Colours and bold come from DataCellLook, applied to the row's parameter
 * definition and state, and only for rows the editor reports as current.
 */
#include "table/ParameterTableModel.h"

#include "app/AppContext.h"
#include "table/CellLook.h"
#include "table/TableEditor.h"

#include <QColor>
#include <QFont>

namespace tarvel::gui {

namespace {

// Maps the cell rule's alignment to Qt flags. Left and Right keep vertical centring, while Centre,
// or any value outside the enum, falls through to AlignCenter.
Qt::Alignment qtAlignment(CellLook::Align a)
{
    switch (a) {
    case CellLook::Align::Left: return Qt::AlignLeft | Qt::AlignVCenter;
    case CellLook::Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case CellLook::Align::Centre: break;
    }
    return Qt::AlignCenter;
}

} // namespace

ParameterTableModel::ParameterTableModel(TableEditor& editor, QObject* parent)
    : QAbstractTableModel(parent), m_editor(editor)
{
    // Bracketing the editor's refill with beginResetModel and endResetModel makes attached views
    // drop every index and row count they cached. The two signals must come in pairs for the model
    // to stay consistent.
    connect(&editor, &TableEditor::tableAboutToBeFilled, this, [this] { beginResetModel(); });
    connect(&editor, &TableEditor::tableFilled, this, [this] { endResetModel(); });
    connect(&editor, &TableEditor::cellsChanged, this, [this](int first, int last) {
        // A change to rows first..last repaints every column of those rows, from 0 to kColumns -
        // 1.
        Q_EMIT dataChanged(index(first, 0), index(last, TableEditor::kColumns - 1));
    });
}

int ParameterTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_editor.rowCount();
}

int ParameterTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : TableEditor::kColumns;
}

QVariant ParameterTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // A row with no parameter (a negative index) shows nothing in any role.
    const int p = m_editor.paramOfRow(index.row());
    if (p < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_editor.cellText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return int(qtAlignment(ColumnAlignment(index.column())));
    case ParamIndexRole:
        return p;
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole: {
        // Rows the editor does not call current get the view's default colours and font.
        if (!m_editor.rowIsCurrent(index.row()))
            return {};
        const Workspace& app = m_editor.app();
        const CellLook look =
            DataCellLook(app.store.definition(p), app.store.state(p), index.column(), false, app.options);
        if (role == Qt::FontRole) {
            if (!look.bold)
                return {};
            QFont f;
            f.setBold(true);
            return f;
        }
        if (role == Qt::BackgroundRole)
            return look.background == CellLook::Background::Colour ? QVariant(QColor::fromRgb(look.backgroundRgb))
                                                                  : QVariant();
        // Only a look that asks for a text colour returns one; otherwise the view's default
        // foreground is used.
        return look.text == CellLook::Text::Colour ? QVariant(QColor::fromRgb(look.textRgb)) : QVariant();
    }
    default:
        return {};
    }
}

QVariant ParameterTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return m_editor.headerTexts().value(section);
    // A caption wider than its column wraps onto a second header line.
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter | Qt::TextWordWrap);
    return {};
}

Qt::ItemFlags ParameterTableModel::flags(const QModelIndex& index) const
{
    // Values are typed through the editor's keys, never through an item editor.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace tarvel::gui
