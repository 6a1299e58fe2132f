#pragma once

#include <functional>

class QWidget;

namespace tarvel::gui {

// What the main window mirrors of the parameter table's state.
struct TableCommandState {
    bool undoEnabled = false;
    bool redoEnabled = false;
    bool allParametersEnabled = false; // "All Parameters": only while a filter is on
    bool changedOnly = false;          // the filters' check marks
    bool quick = false;
    bool blind = false;
    bool findEnabled = true;           // Find works in the All Parameters and Blind views

    bool operator==(const TableCommandState&) const = default;
};

// The parameter table window as the main window sees it: its menu and tool
// bar commands forward here, and the table reports back what they must show.
//
// The table calls notifyState() whenever undo/redo availability or a filter
// changes, and notifyActivated(true) when its window becomes the active one
// (the main window's F2/F3/F10 commands work only then; other windows clear
// the mark themselves). The main window's shortcuts act while it is the
// active window; the table window carries the same keys for itself.
class TableCommands {
public:
    using StateCallback = std::function<void(const TableCommandState&)>;
    using ActivationCallback = std::function<void(bool active)>;

    virtual ~TableCommands() = default;

    // The window.
    virtual QWidget* window() = 0;
    virtual void showTable() = 0;
    virtual bool isTableOpen() const = 0;
    // Gives the table the keyboard focus back after a table-related command.
    virtual void focusTable() = 0;
    // Shows the store anew after a model load, an import or a file load.
    virtual void resetTable() = 0;
    // "New": "'Changed' Only", "Blind" and "Quick" are switched off.
    virtual void clearViewMarks() = 0;
    // The model's "Quick" list and parameter help file decide two commands.
    virtual void setModelFeatures(bool quickAvailable, bool parameterHelpAvailable) = 0;
    // While monitoring runs the table's pop-up menu stays closed.
    virtual void setPopupMenuLocked(bool locked) = 0;

    // The main window's mirrors of the table's commands.
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual void showAll() = 0;
    virtual void changedOnly() = 0;
    virtual void quick() = 0;
    virtual void blind() = 0;
    virtual void select() = 0;
    virtual void selectClear() = 0;
    virtual void hex() = 0;
    virtual void dec() = 0;
    virtual void shipment() = 0;
    virtual void copy() = 0;
    virtual void find() = 0;
    virtual void importSelected() = 0;
    virtual void exportSelected() = 0;
    virtual void showParameterHelp() = 0;

    void setStateCallback(StateCallback callback) { m_stateCallback = std::move(callback); }
    void setActivationCallback(ActivationCallback callback) { m_activationCallback = std::move(callback); }

protected:
    void notifyState(const TableCommandState& state)
    {
        if (m_stateCallback)
            m_stateCallback(state);
    }
    void notifyActivated(bool active)
    {
        if (m_activationCallback)
            m_activationCallback(active);
    }

private:
    StateCallback m_stateCallback;
    ActivationCallback m_activationCallback;
};

} // namespace tarvel::gui
