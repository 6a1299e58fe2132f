#pragma once

#include <QWidget>

class QCheckBox;
class QListWidget;
class QTableView;

namespace tarvel {
class ParameterStore;
}

namespace tarvel::gui {

class StoreTableModel;

// The parameter store as it is: definitions and document side by side, the
// undo and redo lists, the language buffer and the maintenance flags. A row
// pressed in one table is selected in the other and scrolled to the top.
class BufferTableWindow : public QWidget {
    Q_OBJECT
public:
    explicit BufferTableWindow(const ParameterStore& store, QWidget* parent = nullptr);

    void refresh();
    void selectRow(int row);
    QTableView* definitionsView() const { return m_definitions; }
    QTableView* statesView() const { return m_states; }

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    const ParameterStore& m_store;
    StoreTableModel* m_definitionsModel;
    StoreTableModel* m_statesModel;
    QTableView* m_definitions;
    QTableView* m_states;
    QListWidget* m_undo;
    QListWidget* m_redo;
    QListWidget* m_language;
    QCheckBox* m_maintenanceBox;
    QCheckBox* m_superMaintenanceBox;
};

} // namespace tarvel::gui
