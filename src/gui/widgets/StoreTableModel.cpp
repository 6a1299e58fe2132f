/*
 * Serves one of the parameter store's two tables to a view, read-only. Counts come from the store
 * and the table kind, and each cell is fetched from the store when asked for. Because nothing is
 * cached, refresh only resets the model so that views read everything again.
 */
#include "widgets/StoreTableModel.h"

#include "store/ParameterStore.h"

namespace tarvel::gui {

StoreTableModel::StoreTableModel(const ParameterStore& store, Table table, QObject* parent)
    : QAbstractTableModel(parent), m_store(store), m_table(table)
{
}

int StoreTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_store.count();
}

int StoreTableModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_table == Table::Definitions ? int(ParameterDefinition::ColumnCount) : int(ParameterState::ColumnCount);
}

QVariant StoreTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    // Store rows are numbered from 1, so view row 0 reads store row 1; the vertical header
    // likewise shows section + 1.
    const int row = index.row() + 1;
    return m_table == Table::Definitions ? m_store.definitionCell(index.column(), row) : m_store.stateCell(index.column(), row);
}

QVariant StoreTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return m_table == Table::Definitions ? ParameterDefinition::columnNames().value(section) : ParameterState::columnNames().value(section);
}

void StoreTableModel::refresh()
{
    beginResetModel();
    endResetModel();
}

} // namespace tarvel::gui
