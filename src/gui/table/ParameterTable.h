/*
 * Declares the adapter through which the main window runs table commands on a
 * ParameterTableWindow. Each TableCommands override works against the window held in m_window, and
 * parameterWindow() hands that window out directly. state() reports a TableCommandState, and
 * m_lastState stores one next to the window.
 */
#pragma once

#include "windows/TableCommands.h"

#include <QPointer>

namespace tarvel {
class AppContext;
class CommLink;
}

namespace tarvel::gui {

class ParameterTableWindow;

// The parameter table as the main window drives it: TableCommands over the
// table window, which lives as long as this object.
class ParameterTable : public TableCommands {
public:
    ParameterTable(AppContext& app, CommLink* link, QWidget* mainWindow);
    ~ParameterTable() override;

    ParameterTableWindow* parameterWindow() const { return m_window; }

    QWidget* window() override;
    void showTable() override;
    bool isTableOpen() const override;
    void focusTable() override;
    void resetTable() override;
    void clearViewMarks() override;
    void setModelFeatures(bool quickAvailable, bool parameterHelpAvailable) override;
    void setPopupMenuLocked(bool locked) override;

    void undo() override;
    void redo() override;
    void showAll() override;
    void changedOnly() override;
    void quick() override;
    void blind() override;
    void select() override;
    void selectClear() override;
    void hex() override;
    void dec() override;
    void shipment() override;
    void copy() override;
    void find() override;
    void importSelected() override;
    void exportSelected() override;
    void showParameterHelp() override;

    TableCommandState state() const;

private:
    void publishState();

    // Held as a QPointer, so it reads as null once the window object has been destroyed instead of
    // dangling; callers of parameterWindow() can therefore receive null.
    QPointer<ParameterTableWindow> m_window;
    QWidget* m_mainWindow;
    TableCommandState m_lastState;
};

} // namespace tarvel::gui
