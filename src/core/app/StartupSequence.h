#pragma once

#include "app/AppContext.h"

#include <functional>

namespace tarvel {

// Asks for the language and model (the start window, or the command line).
// `again` is true when a previous choice could not be loaded. Returns false
// when the user gave up.
using ModelChooser = std::function<bool(AppContext& ctx, bool again)>;

// The language list is never empty: "English" is added when missing.
void EnsureLanguageList(AppContext& ctx);

// Loads messages, definitions and capacity defaults of the chosen model and
// builds the value table. Sets StartupFailed when a step cannot continue.
enum class LoadOutcome { Loaded, Failed, ChooseAgain };
LoadOutcome LoadSelectedModel(AppContext& ctx);

// The normal start and "New": folders, choice, model. False when the program must end.
bool RunModelSelection(AppContext& ctx, const ModelChooser& chooser);

} // namespace tarvel
