#pragma once

#include "interaction/Prompter.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace tarvel {
class AppContext;
}

namespace tarvel::gui {

// Where a save goes: the save dialog, or what a test answers.
using SaveChooser = std::function<std::optional<QString>(const FileRequest& request)>;
SaveChooser SaveDialogChooser(QWidget* parent);

// True when the system has at least one printer.
bool PrinterInstalled();

// Texts of the printing windows: section "Print" of the language file.
QString PrintCaption(const AppContext& app, const char* key, const char* english);

// The PDF file to write, from the save dialog; ".pdf" is added to a name without it.
std::optional<QString> ChoosePdfPath(AppContext& app, const SaveChooser& chooser, const QString& caption,
                                     const QString& baseName);

// Without a printer: says so and asks whether a PDF file should be written instead.
bool OfferPdfInstead(AppContext& app);

} // namespace tarvel::gui
