/*
 * Builds the command's serial link on a system port and clock, then lays the command-line options
 * over the stored comms settings. configure starts from the settings' Comms values and the mapped
 * port list, and checks and applies each given option in turn. Only when every option is valid
 * does it hand the settings and devices to the link; the first bad option stops it, prints the
 * reason on stderr and leaves the link untouched.
 */
#include "CliLink.h"

#include "link/PortDiscovery.h"

namespace tarvel::cli {

CliLink::CliLink(CliContext& ctx) : m_ctx(ctx)
{
    m_port = std::make_unique<SystemSerialPort>(m_clock);
    // The link is made after the port because it takes the port by reference; m_clock is a member
    // declared before both, so it already exists when they take it.
    m_link = std::make_unique<CommLink>(*m_port, m_clock, ctx.app->store, *ctx.prompter);
}

bool CliLink::configure()
{
    const QCommandLineParser& p = m_ctx.parser;
    CommSettings s = LoadCommSettings(m_ctx.app->settings);
    QStringList devices = MapPortEntries(m_ctx.app->settings, availableSerialDevices());

    if (p.isSet(QStringLiteral("port"))) {
        const QString port = p.value(QStringLiteral("port"));
        // A name the port table knows, compared upper-cased, selects that table entry; anything
        // else is taken as a device path.
        const int entry = ComPortIndex(port.toUpper());
        if (entry >= 0) {
            s.port = entry;
        } else {
            // A device path stands for itself: it becomes the first port entry.
            if (devices.isEmpty())
                devices.append(QString());
            devices[0] = port;
            s.port = 0;
        }
    }
    if (p.isSet(QStringLiteral("protocol"))) {
        const QString v = p.value(QStringLiteral("protocol")).toLower();
        if (v != QLatin1String("maker") && v != QLatin1String("modbus")) {
            m_ctx.err << "--protocol must be \"maker\" or \"modbus\"." << Qt::endl;
            return false;
        }
        s.protocol = v == QLatin1String("modbus") ? 1 : 0;
    }
    if (p.isSet(QStringLiteral("baud"))) {
        const int baud = p.value(QStringLiteral("baud")).toInt();
        int index = -1;
        for (int i = 0; i < kBaudRateCount; ++i)
            if (BaudRateForIndex(i) == baud)
                index = i;
        if (index < 0) {
            m_ctx.err << "--baud must be one of 1200, 2400, 4800, 9600, 19200, 38400." << Qt::endl;
            return false;
        }
        s.baudRate = index;
    }
    if (p.isSet(QStringLiteral("parity"))) {
        const QStringList names = {QStringLiteral("none"), QStringLiteral("even"), QStringLiteral("odd")};
        // The value's position in none, even, odd becomes the parity index, so "Even" gives 1.
        const int index = int(names.indexOf(p.value(QStringLiteral("parity")).toLower()));
        if (index < 0) {
            m_ctx.err << "--parity must be none, even or odd." << Qt::endl;
            return false;
        }
        s.parity = index;
    }
    if (p.isSet(QStringLiteral("number"))) {
        bool ok = false;
        const int n = p.value(QStringLiteral("number")).toInt(&ok);
        if (!ok || n < 0 || n > kMaxInverterNumber) {
            m_ctx.err << "--number must be 0 to " << kMaxInverterNumber << "." << Qt::endl;
            return false;
        }
        s.inverterNumber = n;
        // Giving a number also turns on appending it to messages, even for --number 0.
        s.setAppendNo(true);
    }
    if (p.isSet(QStringLiteral("broadcast")))
        s.setBroadcast(true);
    if (p.isSet(QStringLiteral("timeout"))) {
        bool ok = false;
        const int t = p.value(QStringLiteral("timeout")).toInt(&ok);
        if (!ok || t < kMinComTimeout || t > kMaxComTimeout) {
            m_ctx.err << "--timeout must be " << kMinComTimeout << " to " << kMaxComTimeout << " ms." << Qt::endl;
            return false;
        }
        s.timeoutMs = t;
    }
    // Reached only when every option passed, so a rejected command never changes the link.
    m_link->setSettings(s);
    m_link->setPortDevices(devices);
    return true;
}

} // namespace tarvel::cli
