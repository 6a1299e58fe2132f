#pragma once

#include <QIcon>

namespace tarvel::gui {

// The tool bar's pictures, drawn here so the program ships no image files.
enum class ToolIcon {
    New, Open, Save, SaveAs, PageSetup, Print, Rs232c, Table, Undo, Redo,
    Import, Export, SelectedImport, SelectedExport, Compare, Find, Quick,
    KeyPad, InverterInfo, Monitor, Options, Help,
};

QIcon toolIcon(ToolIcon kind);

// The link indicator: 0 no link, 1 good, 2 exchanging.
QIcon linkIcon(int image);

} // namespace tarvel::gui
