/*
 * Program entry for tarvel-cli: takes the command from the first positional argument and runs it
 * with a CliContext. A first, throwaway parse decides whether the command is report. Only then is
 * the PDF module loaded and asked for the application object; otherwise a plain QCoreApplication
 * is made. The real parse follows with the same options, hiding negative numbers before it and
 * restoring them after. The remaining positional arguments become ctx.arguments, and the command's
 * return value is the exit status.
 */
#include "CliContext.h"
#include "DetectCommand.h"
#include "FileCommands.h"
#include "LinkCommands.h"
#include "ModelCommands.h"
#include "MonitorCommands.h"
#include "NegativeNumbers.h"
#include "ReportModule.h"

#include <QCoreApplication>
#include <functional>
#include <map>
#include <memory>

using namespace tarvel::cli;

namespace {

// summary appears in the usage list; run returns the exit status.
struct Command {
    const char* summary;
    std::function<int(CliContext&)> run;
};

const std::map<QString, Command>& commands()
{
    // std::map keeps the entries sorted by name, so the usage list comes out in alphabetical
    // order.
    static const std::map<QString, Command> table = {
        {QStringLiteral("table"), {"print the model's parameter table", runTable}},
        {QStringLiteral("models"), {"list every type, CPU version and capacity found", runModels}},
        {QStringLiteral("read"), {"COMNO: read one parameter from the inverter", runRead}},
        {QStringLiteral("write"), {"COMNO VALUE: write one parameter (--raw: unchecked raw value)", runWrite}},
        {QStringLiteral("detect"), {"search the serial ports for an inverter and identify it", runDetect}},
        {QStringLiteral("identify"), {"check that the inverter is the selected model", runIdentify}},
        {QStringLiteral("import"), {"OUT.kvd: read every parameter into a parameter file", runImport}},
        {QStringLiteral("export"), {"IN.kvd: write a parameter file's values (--changed-only)", runExport}},
        {QStringLiteral("compare"), {"IN.kvd: compare a parameter file with the inverter", runCompare}},
        {QStringLiteral("csv"), {"IN.kvd OUT.csv: the parameter table of a file as CSV", runCsv}},
        {QStringLiteral("monitor"), {"--channel N=KEY ... --sweep S | --continuous MIN,SEC --out FILE: record", runMonitor}},
        {QStringLiteral("info"), {"the inverter information report", runInfo}},
        {QStringLiteral("report"), {"IN.kvd OUT.pdf: the parameter report of a file as PDF (--changed-only)", runReport}},
    };
    return table;
}

QList<QCommandLineOption> cliOptions()
{
    // Options with a value name take a value, which HideNegativeNumbers relies on as well as the
    // parser.
    return {
        {QStringLiteral("data-dir"), QStringLiteral("Program folder holding \"dat\" and \"lng\"."), QStringLiteral("dir")},
        {QStringLiteral("type"), QStringLiteral("Inverter type."), QStringLiteral("name")},
        {QStringLiteral("cpu"), QStringLiteral("CPU version."), QStringLiteral("name")},
        {QStringLiteral("capacity"), QStringLiteral("Capacity."), QStringLiteral("name")},
        {QStringLiteral("language"), QStringLiteral("Language."), QStringLiteral("name")},
        {QStringLiteral("yes"), QStringLiteral("Answer questions with Yes / OK.")},
        {QStringLiteral("no"), QStringLiteral("Answer questions with No.")},
        {QStringLiteral("cancel"), QStringLiteral("Answer questions with Cancel.")},
        {QStringLiteral("port"), QStringLiteral("Port entry (COM1..COM15) or device path."), QStringLiteral("port")},
        {QStringLiteral("protocol"), QStringLiteral("maker or modbus."), QStringLiteral("protocol")},
        {QStringLiteral("baud"), QStringLiteral("Baud rate."), QStringLiteral("rate")},
        {QStringLiteral("parity"), QStringLiteral("none, even or odd."), QStringLiteral("parity")},
        {QStringLiteral("number"), QStringLiteral("Inverter number (0..63)."), QStringLiteral("n")},
        {QStringLiteral("broadcast"), QStringLiteral("Address every inverter on the line.")},
        {QStringLiteral("timeout"), QStringLiteral("Reply time-out in ms."), QStringLiteral("ms")},
        {QStringLiteral("raw"), QStringLiteral("write: send the value unchecked.")},
        {QStringLiteral("changed-only"), QStringLiteral("export, report: only parameters changed from their default.")},
        {QStringLiteral("channel"), QStringLiteral("monitor: CH N records item KEY of Info.ini (N=KEY, e.g. 1=FD00)."), QStringLiteral("N=KEY")},
        {QStringLiteral("sweep"), QStringLiteral("monitor: a sweep at this many seconds per division."), QStringLiteral("s")},
        {QStringLiteral("trigger"), QStringLiteral("monitor: wait for CH to cross LEVEL (up, down or both), keeping DELAY % before it."), QStringLiteral("CH,LEVEL,SLOPE,DELAY")},
        {QStringLiteral("continuous"), QStringLiteral("monitor: log one sample every SECONDS for MINUTES."), QStringLiteral("MIN,SEC")},
        {QStringLiteral("out"), QStringLiteral("monitor: the monitor file (.mon), CSV export (.csv) or continuous log."), QStringLiteral("file")},
        {QStringLiteral("alarm"), QStringLiteral("monitor: read the alarm word (takes CH10).")},
        {QStringLiteral("trip"), QStringLiteral("monitor: read the trip code (takes CH10, with --alarm CH9 too).")},
    };
}

// Only the commands that draw need Qt Gui; they get their application object from the PDF module.
bool drawsPdf(int argc, char* argv[])
{
    // argv is read directly because no application object exists yet to supply
    // QCoreApplication::arguments.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    const QList<QCommandLineOption> options = cliOptions();
    parser.addOptions(options);
    // A parse failure here only means no PDF is needed; the real parse later reports the error.
    if (!parser.parse(HideNegativeNumbers(arguments, options)))
        return false;
    // value(0) is empty when no command was given.
    return parser.positionalArguments().value(0) == QLatin1String("report");
}

QString usage()
{
    QString text = QStringLiteral("Usage: tarvel-cli COMMAND [options]\n\nCommands:\n");
    for (const auto& [name, cmd] : commands())
        text += QStringLiteral("  %1  %2\n").arg(name, -10).arg(QLatin1String(cmd.summary));
    return text;
}

} // namespace

int main(int argc, char* argv[])
{
    // Declared before app, so it is destroyed after it, because locals are destroyed in reverse
    // order.
    ReportModule pdf; // outlives the application it may make
    std::unique_ptr<QCoreApplication> app;
    if (drawsPdf(argc, argv)) {
        QString error;
        if (!pdf.load(&error)) {
            QTextStream(stderr) << error << '\n';
            return ExitFailed;
        }
        // From here app owns the module's application object.
        app.reset(pdf.createApplication(argc, argv));
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("tarvel-cli"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tarvel without a display."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("What to do."));
    const QList<QCommandLineOption> options = cliOptions();
    parser.addOptions(options);
    // The application's arguments are parsed here, so any change the application made to argc and
    // argv is seen.
    if (!parser.parse(HideNegativeNumbers(QCoreApplication::arguments(), options))) {
        QTextStream(stderr) << parser.errorText() << '\n' << usage();
        return ExitUsage;
    }
    // Help is handled here so that the command list comes before the option help.
    if (parser.isSet(QStringLiteral("help"))) {
        QTextStream(stdout) << usage() << '\n' << parser.helpText();
        return ExitOk;
    }
    // The mark is stripped from every positional argument, so commands see "-5" exactly as typed.
    const QStringList positional = RestoreNegativeNumbers(parser.positionalArguments());
    if (positional.isEmpty() || commands().find(positional.first()) == commands().end()) {
        QTextStream(stderr) << usage();
        return ExitUsage;
    }
    CliContext ctx(parser);
    // The command name is dropped, e.g. "write X -5" leaves ["X", "-5"].
    ctx.arguments = positional.mid(1);
    // The pointer stays valid because pdf lives until main returns.
    ctx.pdf = &pdf;
    return commands().at(positional.first()).run(ctx);
}
