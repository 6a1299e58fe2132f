#include "link/CommSettings.h"

#include "settings/IniFile.h"

#include <QSet>

namespace tarvel {

namespace {

const QString kComms = QStringLiteral("Comms");
const QString kPorts = QStringLiteral("Ports");

int indexOrDefault(int value, int count, int def)
{
    return value >= 0 && value < count ? value : def;
}

} // namespace

LineSettings CommSettings::lineSettings() const
{
    LineSettings line;
    line.baudRate = BaudRateForIndex(baudRate);
    line.dataBits = dataBits == 0 ? 7 : 8;
    line.parity = parity == 0 ? Parity::None : parity == 2 ? Parity::Odd : Parity::Even;
    // One and a half stop bits travel as 3, the way QSerialPort numbers them.
    line.stopBits = stopBits == 1 ? 3 : stopBits == 2 ? 2 : 1;
    return line;
}

int CommSettings::FrameGap() const
{
    return FrameGapForBaudIndex(baudRate);
}

QString CommSettings::portName() const
{
    return ComPortName(port);
}

void CommSettings::setAppendNo(bool on)
{
    appendNo = on;
    if (on)
        broadcast = false;
}

void CommSettings::setBroadcast(bool on)
{
    broadcast = on;
    if (on)
        appendNo = false;
}

CommSettings LoadCommSettings(const IniFile& ini)
{
    const CommSettings def;
    CommSettings s;
    s.protocol = indexOrDefault(ini.readInteger(kComms, QStringLiteral("Prtocol"), def.protocol), 2, def.protocol);
    s.port = indexOrDefault(ini.readInteger(kComms, QStringLiteral("Commport"), def.port), kPortEntryCount, def.port);
    s.baudRate = indexOrDefault(ini.readInteger(kComms, QStringLiteral("Baudrate"), def.baudRate), kBaudRateCount,
                                def.baudRate);
    s.parity = indexOrDefault(ini.readInteger(kComms, QStringLiteral("Parity"), def.parity), 3, def.parity);
    s.stopBits = indexOrDefault(ini.readInteger(kComms, QStringLiteral("Stopbits"), def.stopBits), 3, def.stopBits);
    s.dataBits = indexOrDefault(ini.readInteger(kComms, QStringLiteral("Bytesize"), def.dataBits), 2, def.dataBits);
    s.inverterNumber = qBound(0, ini.readInteger(kComms, QStringLiteral("ID"), def.inverterNumber), kMaxInverterNumber);
    s.appendNo = ini.readBool(kComms, QStringLiteral("AppendNo"), def.appendNo);
    s.broadcast = ini.readBool(kComms, QStringLiteral("Douhou"), def.broadcast);
    if (s.appendNo && s.broadcast)
        s.broadcast = false; // the dialog never stores both; a file that does gets the numbered link
    s.timeoutMs = qBound(kMinComTimeout, ini.readInteger(kComms, QStringLiteral("Delay"), def.timeoutMs), kMaxComTimeout);
    return s;
}

void SaveCommSettings(IniFile& ini, const CommSettings& s)
{
    ini.writeInteger(kComms, QStringLiteral("Prtocol"), s.protocol);
    ini.writeInteger(kComms, QStringLiteral("Commport"), s.port);
    ini.writeInteger(kComms, QStringLiteral("Baudrate"), s.baudRate);
    ini.writeInteger(kComms, QStringLiteral("Parity"), s.parity);
    ini.writeInteger(kComms, QStringLiteral("Stopbits"), s.stopBits);
    ini.writeInteger(kComms, QStringLiteral("Bytesize"), s.dataBits);
    ini.writeInteger(kComms, QStringLiteral("ID"), s.inverterNumber);
    ini.writeBool(kComms, QStringLiteral("AppendNo"), s.appendNo);
    ini.writeBool(kComms, QStringLiteral("Douhou"), s.broadcast);
    ini.writeInteger(kComms, QStringLiteral("Delay"), s.timeoutMs);
}

int BaudRateForIndex(int index)
{
    static const int rates[kBaudRateCount] = {1200, 2400, 4800, 9600, 19200, 38400};
    return index >= 0 && index < kBaudRateCount ? rates[index] : 38400;
}

int FrameGapForBaudIndex(int index)
{
    switch (index) {
    case 0: return 24;
    case 1: return 12;
    case 2: return 6;
    case 3: return 3;
    case 4: return 2;
    default: return 1;
    }
}

QString ComPortName(int index)
{
    return QStringLiteral("COM%1").arg(index + 1);
}

int ComPortIndex(const QString& name)
{
    if (!name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
        return -1;
    bool ok = false;
    const int n = name.mid(3).toInt(&ok);
    return ok && n >= 1 && n <= kPortEntryCount && name.mid(3) == QString::number(n) ? n - 1 : -1;
}

QStringList MapPortEntries(const IniFile& ini, const QStringList& foundDevices)
{
    QStringList devices;
    QSet<QString> claimed;
    for (int i = 0; i < kPortEntryCount; ++i) {
        const QString mapped = ini.readString(kPorts, ComPortName(i)).trimmed();
        devices << mapped;
        if (!mapped.isEmpty())
            claimed.insert(mapped);
    }
    qsizetype next = 0;
    for (int i = 0; i < kPortEntryCount; ++i) {
        if (!devices[i].isEmpty())
            continue;
        while (next < foundDevices.size()
               && (foundDevices[next].isEmpty() || claimed.contains(foundDevices[next])))
            ++next;
        if (next == foundDevices.size())
            break;
        devices[i] = foundDevices[next];
        claimed.insert(foundDevices[next]);
        ++next;
    }
    return devices;
}

} // namespace tarvel
