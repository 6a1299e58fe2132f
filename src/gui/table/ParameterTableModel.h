#pragma once

#include <QAbstractTableModel>

namespace tarvel {
class TableEditor;
}

namespace tarvel::gui {

// The grid's view of the table editor: its rows, cell texts and header. The
// texts are the editor's (one place decides what a row shows); the looks come
// from the cell rules, drawn by ParameterCellDelegate.
class ParameterTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The parameter index of a row, for the delegate and the tests.
    static constexpr int ParamIndexRole = Qt::UserRole + 1;

    explicit ParameterTableModel(TableEditor& editor, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    TableEditor& m_editor;
};

} // namespace tarvel::gui
