#pragma once

#include "windows/TableCommands.h"

#include <QPointer>
#include <QWidget>

namespace tarvel::gui {

// Stands in for the parameter table window until it exists: a window that
// says so, and commands that do nothing but count (so the main window's
// wiring can be checked).
class PlaceholderTable : public TableCommands {
public:
    explicit PlaceholderTable(QWidget* mainWindow);
    ~PlaceholderTable() override;

    QWidget* window() override { return m_window; }
    void showTable() override;
    bool isTableOpen() const override;
    void focusTable() override;
    void resetTable() override { ++resets; }
    void clearViewMarks() override;
    void setModelFeatures(bool quickAvailable, bool parameterHelpAvailable) override;
    void setPopupMenuLocked(bool) override {}

    void undo() override { calls << QStringLiteral("undo"); }
    void redo() override { calls << QStringLiteral("redo"); }
    void showAll() override { calls << QStringLiteral("showAll"); }
    void changedOnly() override { calls << QStringLiteral("changedOnly"); }
    void quick() override { calls << QStringLiteral("quick"); }
    void blind() override { calls << QStringLiteral("blind"); }
    void select() override { calls << QStringLiteral("select"); }
    void selectClear() override { calls << QStringLiteral("selectClear"); }
    void hex() override { calls << QStringLiteral("hex"); }
    void dec() override { calls << QStringLiteral("dec"); }
    void shipment() override { calls << QStringLiteral("shipment"); }
    void copy() override { calls << QStringLiteral("copy"); }
    void find() override { calls << QStringLiteral("find"); }
    void importSelected() override { calls << QStringLiteral("importSelected"); }
    void exportSelected() override { calls << QStringLiteral("exportSelected"); }
    void showParameterHelp() override { calls << QStringLiteral("showParameterHelp"); }

    // Lets the owner play the table's side in tests.
    void setState(const TableCommandState& state) { notifyState(state); }
    void setActive(bool active) { notifyActivated(active); }

    int resets = 0;
    int markClears = 0;
    bool quickAvailable = false;
    bool parameterHelpAvailable = false;
    QStringList calls;

private:
    QPointer<QWidget> m_window;
};

} // namespace tarvel::gui
