#pragma once

#include "table/GridSelection.h"
#include "table/TableEditor.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QUrl;

namespace tarvel {
class AppContext;
class CommLink;
}

namespace tarvel::gui {

class FindDialog;
class ParameterGrid;
class ParameterTableModel;

// The parameter table window: the grid over the table editor, its pop-up
// menu with the shortcuts, the find dialog, the parameter help and files
// dropped on the window. Every command runs in the table editor; the window
// only hands it the grid's selection and shows what it changed.
class ParameterTableWindow : public QWidget {
    Q_OBJECT
public:
    ParameterTableWindow(AppContext& app, CommLink* link, QWidget* mainWindow = nullptr);
    ~ParameterTableWindow() override;

    TableEditor& editor() { return m_editor; }
    ParameterGrid* grid() const { return m_grid; }
    ParameterTableModel* model() const { return m_model; }
    QMenu* popupMenu() const { return m_popup; }
    FindDialog* findDialog() const { return m_find; }
    GridSelection gridSelection() const;

    // Below the main window, at the table's own size.
    void placeBelow(QWidget* mainWindow);
    void applyCaptions();
    // Quick only for a model with a quick list; help only with a help file.
    void setModelFeatures(bool quickAvailable, bool parameterHelpAvailable);
    // While a recording runs the pop-up menu and every table command are refused.
    void setPopupMenuLocked(bool locked);
    bool popupMenuLocked() const { return m_menuLocked; }
    // Opens the parameter help; the platform's viewer unless a test replaces it.
    void setHelpOpener(std::function<bool(const QUrl&)> opener) { m_helpOpener = std::move(opener); }

    // The pop-up menu's items; those it does not show work through their keys
    // and the main window.
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;
    QAction* copyAction = nullptr;
    QAction* importSelectedAction = nullptr;
    QAction* exportSelectedAction = nullptr;
    QAction* changedOnlyAction = nullptr;
    QAction* quickAction = nullptr;
    QAction* selectAction = nullptr;
    QAction* selectClearAction = nullptr;
    QAction* blindAction = nullptr;
    QAction* allParametersAction = nullptr;
    QAction* hexAction = nullptr;
    QAction* decAction = nullptr;
    QAction* shipmentAction = nullptr;
    QAction* parameterHelpAction = nullptr;
    QAction* findAction = nullptr;
    QAction* closeAction = nullptr;

public Q_SLOTS:
    void undo();
    void redo();
    void copy();
    void importSelected();
    void exportSelected();
    void toggleChangedOnly();
    void toggleQuick();
    void markSelection();      // "Select"
    void clearSelectionMarks(); // "Select Clear"
    void toggleBlind();
    void showAllParameters();
    void showHex();
    void showDecimal();
    void setShipmentValues(); // "Shipment"
    void showParameterHelp();
    void openFind();
    // The pop-up menu at a point of the grid's viewport.
    void showPopupMenu(const QPoint& pos);

Q_SIGNALS:
    // Undo, Redo or a view changed what the main window mirrors.
    void commandStatesChanged();
    void activated(bool active);
    // A dropped parameter file was loaded: the document changed.
    void documentLoaded();

protected:
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QAction* addItem(const QString& name, const QString& caption, const QKeySequence& shortcut,
                     void (ParameterTableWindow::*slot)(), bool checkable = false);
    void closeWindow() { close(); }
    void updateActions();
    void onCellChosen(int row, int column, ScrollHint hint);
    void onSelectionChanged();
    void restoreCurrentCell();
    bool refused() const { return m_menuLocked; }

    AppContext& m_app;
    TableEditor m_editor;
    ParameterGrid* m_grid = nullptr;
    ParameterTableModel* m_model = nullptr;
    QMenu* m_popup = nullptr;
    FindDialog* m_find = nullptr;
    std::function<bool(const QUrl&)> m_helpOpener;
    bool m_menuLocked = false;
    bool m_quickAvailable = true;
    bool m_helpAvailable = false;
    int m_columnBeforeFill = TableEditor::kValueColumn;
    bool m_restoring = false;
};

} // namespace tarvel::gui
