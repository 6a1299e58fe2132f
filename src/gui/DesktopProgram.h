#pragma once

#include <QElapsedTimer>
#include <QStringList>

namespace tarvel {
class Prompter;
}

namespace tarvel::gui {

struct DesktopOptions {
    QString programDir;    // holds "dat", "lng" and the settings
    QString file;          // a parameter file to start with
    bool demo = false;     // demo data with a virtual inverter on COM1
    QString simulator;     // tarvel-sim for the demo
    // Benchmarks: print how long the start took once the windows are shown, then quit.
    bool startupReport = false;
    const QElapsedTimer* sinceMain = nullptr; // started when main() began
};

// The command line: [--data-dir DIR] [--demo] [FILE.kvd]. False with a
// message in `error` when it cannot be used.
bool ParseDesktopArguments(const QStringList& arguments, DesktopOptions* options, QString* error);

// The desktop program from the single-instance check to the end of its event
// loop; the exit code. `prompter` answers the questions asked before the main
// window exists (null: message boxes).
int RunDesktop(const DesktopOptions& options, Prompter* prompter = nullptr);

} // namespace tarvel::gui
