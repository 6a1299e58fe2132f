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
    QTableView* paraDatView() const { return m_paraDat; }
    QTableView* uParaView() const { return m_uPara; }

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    const ParameterStore& m_store;
    StoreTableModel* m_paraDatModel;
    StoreTableModel* m_uParaModel;
    QTableView* m_paraDat;
    QTableView* m_uPara;
    QListWidget* m_undo;
    QListWidget* m_redo;
    QListWidget* m_language;
    QCheckBox* m_mainte;
    QCheckBox* m_superMainte;
};

} // namespace tarvel::gui
