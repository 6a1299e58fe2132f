#pragma once

#include "table/GridSelection.h"

#include <QTableView>

namespace tarvel {
class TableEditor;
}

namespace tarvel::gui {

// The grid of the parameter table. Keys go to the table editor first: value
// characters, Enter, Backspace and Escape edit the value cell of the edit row;
// arrows and paging abandon the typing and move as usual; Delete asks for
// "Shipment". Columns take their share of the width on every resize.
class ParameterGrid : public QTableView {
    Q_OBJECT
public:
    // Fractions of the client width for columns 0 to 7.
    static constexpr double kColumnRatios[8] = {0.0889, 0.0973, 0.354, 0.0889, 0.0889, 0.0889, 0.0889, 0.095};

    explicit ParameterGrid(TableEditor& editor, QWidget* parent = nullptr);

    // The selected block (its bounding rectangle), or the current cell.
    GridSelection gridSelection() const;
    void applyColumnRatios();

Q_SIGNALS:
    void deletePressed();
    void copyPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    TableEditor& m_editor;
};

} // namespace tarvel::gui
