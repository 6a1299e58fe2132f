#pragma once

#include <QAbstractTableModel>

namespace tarvel {
class ParameterStore;
}

namespace tarvel::gui {

// One of the parameter store's two tables, read-only, row 0 being the first
// parameter (the column names are the header).
class StoreTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Table { Definitions, States };
    StoreTableModel(const ParameterStore& store, Table table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The store was refilled or changed.
    void refresh();

private:
    const ParameterStore& m_store;
    Table m_table;
};

} // namespace tarvel::gui
