#pragma once

#include <QString>

namespace tarvel {

class AppContext;

// A start with a parameter file: the file names the model and language.
// Sets StartupFailed when the program must end.
enum class StartFileOutcome { Loaded, LoadedPartly, Failed };
StartFileOutcome StartWithFile(AppContext& ctx, const QString& path);

} // namespace tarvel
