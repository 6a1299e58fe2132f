/*
 * Turns the command line into DesktopOptions and runs the desktop program. RunDesktop takes the
 * single-instance lock and, for a demo, prepares the demo folder and uses it as the program
 * folder. It then loads the context and catalogue, sets the serial link up from the settings, and
 * starts the main window with or without a file. After that it registers the file type, shows the
 * windows and runs the event loop, closing the port once the loop ends.
 */
#include "DesktopProgram.h"

#include "DemoEnvironment.h"
#include "GuiPrompter.h"
#include "app/AppContext.h"
#include "app/FileTypeRegistration.h"
#include "app/SingleInstanceLock.h"
#include "catalog/Catalog.h"
#include "link/Clock.h"
#include "link/CommLink.h"
#include "link/CommSettings.h"
#include "link/PortDiscovery.h"
#include "link/SystemSerialPort.h"
#include "windows/MainWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace tarvel::gui {

bool ParseDesktopArguments(const QStringList& arguments, DesktopOptions* options, QString* error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tarvel: maintenance of variable-frequency inverters."));
    parser.addHelpOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("Program folder holding \"dat\" and \"lng\"."),
                                     QStringLiteral("dir"));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Start with the demo data and a virtual inverter on COM1."));
    QCommandLineOption startupReport(QStringLiteral("startup-report"),
                                     QStringLiteral("Print the start-up time once the windows are shown, then quit."));
    startupReport.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(dataDir);
    parser.addOption(demo);
    parser.addOption(startupReport);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("Parameter file (.kvd) to open."), QStringLiteral("[file]"));
    // parse is used rather than process, so a bad option or --help comes back as text in `error`
    // with false instead of ending the program here; `options` and `error` must not be null.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return false;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        *error = parser.helpText();
        return false;
    }
    const QString appDir = QCoreApplication::applicationDirPath();
    // A relative --data-dir is made absolute against the current directory; without the option,
    // the executable's folder is the program folder.
    options->programDir = parser.isSet(dataDir) ? QFileInfo(parser.value(dataDir)).absoluteFilePath() : appDir;
    options->demo = parser.isSet(demo);
    options->startupReport = parser.isSet(startupReport);
    // The simulator is looked for beside the executable, whatever --data-dir says.
    options->simulator = appDir + QStringLiteral("/tarvel-sim");
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        *error = QStringLiteral("Only one parameter file can be opened at start.");
        return false;
    }
    options->file = files.value(0);
    if (options->demo && !options->file.isEmpty()) {
        *error = QStringLiteral("--demo starts without a file.");
        return false;
    }
    return true;
}

int RunDesktop(const DesktopOptions& options, Prompter* prompter)
{
    GuiPrompter boxes;
    // Until the main window exists, questions go to the caller's prompter if one was given, else
    // to message boxes that have no parent window yet.
    Prompter& early = prompter ? *prompter : static_cast<Prompter&>(boxes);

    SingleInstanceLock lock;
    // Checked before the demo or any settings are touched, so a second instance changes nothing.
    if (!lock.tryLock()) {
        std::fputs("Already running.\n", stderr);
        early.tell(QStringLiteral("Tarvel"), QStringLiteral("Already running."), MessageIcon::Stop);
        return 1;
    }

    QElapsedTimer sinceRun;
    sinceRun.start();
    QString programDir = options.programDir;
    // The demo lives until RunDesktop returns, which keeps the simulator running through the event
    // loop; its destructor then stops it.
    std::optional<DemoEnvironment> demo;
    if (options.demo) {
        demo.emplace();
        QString error;
        if (!demo->start(options.programDir, options.simulator, &error)) {
            early.tell(QStringLiteral("Tarvel"), error, MessageIcon::Stop);
            return 1;
        }
        programDir = demo->programDir();
    }

    AppContext app(programDir, early);
    // Once the context is set, the message boxes can recognise the export warning by its
    // translated caption.
    boxes.setContext(&app);
    QString error;
    const Catalog catalog = Catalog::load(app.catalogFile(), app.codec, &error);
    // Failure is read from `error` being non-empty, not from the returned catalogue.
    if (!error.isEmpty()) {
        early.tell(QStringLiteral("Tarvel"), error, MessageIcon::Stop);
        return 1;
    }

    SystemClock clock;
    SystemSerialPort port(clock);
    CommLink link(port, clock, app.store, early);
    link.setSettings(LoadCommSettings(app.settings));
    link.setPortDevices(MapPortEntries(app.settings, availableSerialDevices()));

    MainWindow window(app, link, catalog);
    boxes.setParent(&window);
    window.setAcceptStartWindow(options.startupReport);
    const bool started = options.file.isEmpty() ? window.normalStart() : window.startWithFile(options.file);
    // A start that does not go ahead ends with exit code 0, not the 1 used for the failures above.
    if (!started || app.StartupFailed)
        return 0;
    // The desktop entry opens files with this very program.
    FileTypeRegistration registration(FileTypeRegistration::userPaths(), QCoreApplication::applicationFilePath(),
                                      FileTypeRegistration::systemNotifier());
    window.createWindows(&registration);
    window.show();
    if (options.startupReport) {
        // Once the first round of events has painted the windows.
        QTimer::singleShot(0, [&] {
            // The lambda captures by reference, which holds because exec runs inside this
            // function. Without a timer from main, the second figure is printed as 0.
            std::printf("startup-ms %.3f\nstartup-from-main-ms %.3f\nmodel-load-ms %.3f\n",
                        double(sinceRun.nsecsElapsed()) / 1e6,
                        options.sinceMain ? double(options.sinceMain->nsecsElapsed()) / 1e6 : 0.0,
                        double(app.lastModelLoadNs) / 1e6);
            std::fflush(stdout);
            QApplication::quit();
        });
    }
    const int code = QApplication::exec();
    if (link.isPortOpen())
        link.closePort();
    return code;
}

} // namespace tarvel::gui
