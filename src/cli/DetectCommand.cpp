/*
 * Finds which port, baud rate, parity and protocol an inverter answers on and which model it is,
 * then prints each as a tab-separated name and value on stdout. It loads the catalog and
 * configures the link from the options. It then lists the ports to try, searches them starting
 * from the stored link, opens the port found and identifies the model.
 */
#include "DetectCommand.h"

#include "CliLink.h"
#include "app/StartupSequence.h"
#include "catalog/Catalog.h"
#include "jobs/LinkDetector.h"
#include "link/PortDiscovery.h"

namespace tarvel::cli {

namespace {
// Indexed by the parity index the search finds, in the same order as CliLink's --parity names.
const char* const kParityNames[] = {"none", "even", "odd"};
}

int runDetect(CliContext& ctx)
{
    AppContext& app = *ctx.app;
    EnsureLanguageList(app);
    QString error;
    const Catalog catalog = Catalog::load(app.catalogFile(), app.codec, &error);
    if (!error.isEmpty() || catalog.typeNames().isEmpty()) {
        ctx.err << (error.isEmpty() ? QStringLiteral("No type in \"%1\".").arg(app.catalogFile()) : error) << Qt::endl;
        // A catalog that fails to load, or holds no type, counts as a usage error, like a
        // malformed option.
        return ExitUsage;
    }
    CliLink cli(ctx);
    if (!cli.configure())
        return ExitUsage;
    CommLink& link = cli.link();
    StartSelection lists(catalog, app.programDir());
    LinkDetector detector(link, lists, catalog);

    // Only the port given, or every mapped port entry the search covers.
    const bool onePort = ctx.parser.isSet(QStringLiteral("port"));
    // Without --port, the full mapped list replaces whatever device list configure set.
    if (!onePort)
        link.setPortDevices(MapPortEntries(app.settings, availableSerialDevices()));
    const QStringList usable = onePort ? QStringList{ComPortName(link.settings().port)}
                                       : detector.ListPorts(*ctx.prompter, QStringLiteral("Usable serial port is not found."),
                                                            QStringLiteral("Confirmation"));
    if (usable.isEmpty())
        return ExitFailed;
    // The stored port as the start window knows it, tried first on the line the options chose.
    const CommSettings& line = link.settings();
    // The stored port from the start settings, combined with the baud rate, parity and protocol
    // that the options and settings chose.
    const StartLink stored{ReadStartLink(app.settings).port, line.baudRate, line.parity, line.protocol};
    const LinkSearchResult found = detector.SearchLink(stored, usable);
    if (!found.found()) {
        ctx.err << "No inverter answered on " << usable.join(QStringLiteral(", ")) << "." << Qt::endl;
        return ExitFailed;
    }
    const QString port = usable.at(found.portIndex);
    if (!detector.OpenDetectPort(port, found.baudIndex, found.parityIndex)) {
        ctx.err << "The port " << port << " does not open." << Qt::endl;
        return ExitFailed;
    }
    for (const QString& w : link.portWarnings())
        ctx.err << w << Qt::endl;
    const IdentifiedModel model = detector.IdentifyConnectedModel(found.protocol);
    // Selecting the identified indexes in the lists gives the type, CPU and capacity names printed
    // below.
    lists.select(model.typeIndex, model.cpuIndex, model.capacityIndex);
    ctx.out << "port\t" << port << '\t' << link.deviceForPort(ComPortIndex(port)) << '\n'
            << "baud\t" << BaudRateForIndex(found.baudIndex) << '\n'
            << "parity\t" << kParityNames[found.parityIndex] << '\n'
            << "protocol\t" << (found.protocol == 1 ? "modbus" : "maker") << '\n'
            << "type\t" << lists.typeName() << '\n'
            << "cpu\t" << lists.cpuName() << '\n'
            << "capacity\t" << lists.capacityName() << Qt::endl;
    return ExitOk;
}

} // namespace tarvel::cli
