/*
 * Starts the desktop program: parses the arguments, prints any parse message to stderr, then runs
 * the desktop with a timer started on entry.
 */
#include "DesktopProgram.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvel"));

    tarvel::gui::DesktopOptions options;
    QString error;
    if (!tarvel::gui::ParseDesktopArguments(qapp.arguments(), &options, &error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        // A message starting with "Usage" exits with 0; any other parse error exits with 2.
        return error.startsWith(QLatin1String("Usage")) ? 0 : 2;
    }
    options.sinceMain = &sinceMain;
    return tarvel::gui::RunDesktop(options);
}
