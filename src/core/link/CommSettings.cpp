/*
 * Defaults, loads and saves the communication settings through the kCommKeys table and maps the
 * settings' indexes to line parameters. Each descriptor pairs a CommField with a member accessor
 * and its ini setting, so the constructor, LoadCommSettings and SaveCommSettings all just loop
 * over the table. A static_assert checks at compile time that the table follows CommField order.
 * ReadStartLink and WriteStartLink handle the start window's four values with their own defaults,
 * and MapPortEntries assigns devices to the COM entries.
 */
#include "link/CommSettings.h"

#include "settings/IniFile.h"

#include <QSet>

namespace tarvel {

namespace {

const QString kPorts = QStringLiteral("Ports");

constexpr bool inFieldOrder()
{
    for (size_t i = 0; i < kCommKeys.size(); ++i) {
        const CommKeyDescriptor& d = kCommKeys[i];
        // Fails for a descriptor out of order, one with neither or both of flag and number set, or
        // one whose member kind and setting kind differ.
        if (int(d.field) != int(i) || (d.member.flag == nullptr) == (d.member.number == nullptr)
            || d.member.isFlag() != (d.setting.kind == SettingKind::Flag))
            return false;
    }
    return true;
}
static_assert(inFieldOrder(), "one descriptor per key, in the order of CommField, each with its member");

} // namespace

CommSettings::CommSettings()
{
    for (const CommKeyDescriptor& d : kCommKeys)
        d.member.set(*this, d.setting.defaultValue);
}

Protocol CommSettings::linkProtocol() const
{
    return ProtocolForIndex(protocol);
}

LineSettings CommSettings::lineSettings() const
{
    return LineSettingsFor(baudRate, parity, stopBits, dataBits);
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
    // appendNo and broadcast exclude each other: turning one on turns the other off, while turning
    // one off leaves the other alone.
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
    CommSettings s;
    for (const CommKeyDescriptor& d : kCommKeys)
        d.member.set(s, ReadSetting(ini, d.setting));
    if (s.appendNo && s.broadcast)
        s.broadcast = false; // the dialog never stores both; a file that does gets the numbered link
    return s;
}

void SaveCommSettings(IniFile& ini, const CommSettings& s)
{
    for (const CommKeyDescriptor& d : kCommKeys)
        WriteSetting(ini, d.setting, d.member.get(s));
}

namespace {

int readStart(const IniFile& ini, CommField field)
{
    const CommKeyDescriptor& d = DescribeCommKey(field);
    // Uses the descriptor's start window default, which is dereferenced, so each field read here
    // needs one.
    return ReadSetting(ini, d.setting, *d.startWindowDefault);
}

} // namespace

StartLink ReadStartLink(const IniFile& ini)
{
    return {readStart(ini, CommField::Port), readStart(ini, CommField::BaudRate), readStart(ini, CommField::Parity),
            readStart(ini, CommField::Protocol)};
}

void WriteStartLink(IniFile& ini, const StartLink& link)
{
    const auto write = [&ini](CommField field, int value) { WriteSetting(ini, DescribeCommKey(field).setting, value); };
    write(CommField::Protocol, link.protocol);
    write(CommField::Port, link.port);
    write(CommField::BaudRate, link.baudIndex);
    write(CommField::Parity, link.parityIndex);
}

Protocol ProtocolForIndex(int index)
{
    // Only index 1 is MODBUS; every other index, out of range ones too, is the maker protocol.
    return index == 1 ? Protocol::Modbus : Protocol::Maker;
}

int BaudRateForIndex(int index)
{
    // An index out of range takes the last baud rate.
    return index >= 0 && index < kBaudRateCount ? kBaudRates[size_t(index)] : kBaudRates.back();
}

Parity ParityForIndex(int index)
{
    // 0 is none, 2 is odd, and any other index is even.
    return index == 0 ? Parity::None : index == 2 ? Parity::Odd : Parity::Even;
}

LineSettings LineSettingsFor(int baudIndex, int parityIndex, int stopBitsIndex, int dataBitsIndex)
{
    LineSettings line;
    line.baudRate = BaudRateForIndex(baudIndex);
    // Index 0 gives 7 data bits, any other 8.
    line.dataBits = dataBitsIndex == 0 ? 7 : 8;
    line.parity = ParityForIndex(parityIndex);
    // One and a half stop bits travel as 3, the way QSerialPort numbers them.
    line.stopBits = stopBitsIndex == 1 ? 3 : stopBitsIndex == 2 ? 2 : 1;
    return line;
}

int FrameGapForBaudIndex(int index)
{
    // Milliseconds, as sleepMs takes them: 24 at index 0, halving to 3 at index 3, then 2, and 1
    // for every other index, negative ones included.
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
    // Indexes are zero-based: 0 gives "COM1".
    return QStringLiteral("COM%1").arg(index + 1);
}

int ComPortIndex(const QString& name)
{
    if (!name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
        return -1;
    bool ok = false;
    const int n = name.mid(3).toInt(&ok);
    // Comparing the digits with QString::number(n) rejects forms toInt accepts, e.g. "COM01" or
    // "COM+1". The prefix ignores case, so "com3" gives 2.
    return ok && n >= 1 && n <= kPortEntryCount && name.mid(3) == QString::number(n) ? n - 1 : -1;
}

QStringList MapPortEntries(const IniFile& ini, const QStringList& foundDevices)
{
    // First pass: the entries the [Ports] section maps, trimmed, with each mapped name claimed so
    // the found devices can't take it twice.
    QStringList devices;
    QSet<QString> claimed;
    for (int i = 0; i < kPortEntryCount; ++i) {
        const QString mapped = ini.readString(kPorts, ComPortName(i)).trimmed();
        devices << mapped;
        if (!mapped.isEmpty())
            claimed.insert(mapped);
    }
    // Second pass: each still-empty entry takes the next found device that is not empty or
    // claimed, in found order. E.g. with COM2 mapped to "B" and found {"A","B"}, COM1 gets "A",
    // COM2 keeps "B", and later entries stay empty.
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
