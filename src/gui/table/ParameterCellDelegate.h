#pragma once

#include <QStyledItemDelegate>

namespace tarvel {
class TableEditor;
}

namespace tarvel::gui {

// Draws a cell of the parameter table by the cell rules: backgrounds from the
// options, the marks' colours and bold type, dark blue for selected cells.
class ParameterCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ParameterCellDelegate(TableEditor& editor, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TableEditor& m_editor;
};

} // namespace tarvel::gui
