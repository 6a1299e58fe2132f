#pragma once

#include "protocol/Frames.h"
#include "link/SerialPort.h"
#include "settings/SettingKey.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace tarvel {

class IniFile;

constexpr int kPortEntryCount = 15; // "COM1" .. "COM15"
inline constexpr std::array<int, 6> kBaudRates = {1200, 2400, 4800, 9600, 19200, 38400};
constexpr int kBaudRateCount = int(kBaudRates.size());

// The link settings of section "Comms". List choices are kept as their index,
// the way the settings file stores them. Keys, defaults and ranges are those
// of kCommKeys; new settings hold the defaults.
struct CommSettings {
    CommSettings();

    int protocol{};       // 0 maker's protocol, 1 MODBUS-RTU
    int port{};           // 0..14 for "COM1".."COM15"
    int baudRate{};       // index into kBaudRates
    int parity{};         // 0 none, 1 even, 2 odd
    int stopBits{};       // 0 one, 1 one and a half, 2 two
    int dataBits{};       // 0 seven, 1 eight
    int inverterNumber{}; // the address when "Set number" is on
    bool appendNo{};      // "Set number": frames carry the inverter number
    bool broadcast{};     // frames carry the broadcast address
    int timeoutMs{};      // ComTimeout, how long a reply may take

    Protocol linkProtocol() const;
    Addressing addressing() const { return {appendNo, broadcast, inverterNumber}; }
    LineSettings lineSettings() const;
    int ComTimeout() const { return timeoutMs; }
    int FrameGap() const;
    QString portName() const;

    // "Set number" and "Broadcast" exclude each other: switching one on clears the other.
    void setAppendNo(bool on);
    void setBroadcast(bool on);

    bool operator==(const CommSettings&) const = default;
};

// The keys of "Comms", in the order they are written.
enum class CommField { Protocol, Port, BaudRate, Parity, StopBits, DataBits, InverterNumber, AppendNo, Broadcast, Timeout };
inline constexpr int kCommFieldCount = int(CommField::Timeout) + 1;

// One key of "Comms". The start window reads four of them before the link
// settings exist, with defaults of its own, and writes them back after a search.
struct CommKeyDescriptor {
    CommField field;
    SettingKey setting;                   // with the default of the link settings
    std::optional<int> startWindowDefault; // set for the keys the start window reads and writes
    const char* captionKey;               // key of the caption in section "RS232C" of the language file; nullptr: no control
    const char* caption;                  // the English caption; nullptr: no control
    SettingMember<CommSettings> member;
};

// The start window's "no port stored": it searches the usable ports in order.
constexpr int kNoStoredPort = 256;

namespace comm_keys {
constexpr const char* kSection = "Comms";
constexpr CommKeyDescriptor choice(CommField field, const char* key, int def, int count, std::optional<int> start,
                                   const char* captionKey, const char* caption, int CommSettings::*member)
{
    return {field, {kSection, key, SettingKind::Choice, def, 0, count - 1}, start, captionKey, caption, {nullptr, member}};
}
constexpr CommKeyDescriptor number(CommField field, const char* key, int def, int minimum, int maximum, int step,
                                   const char* captionKey, const char* caption, int CommSettings::*member)
{
    return {field, {kSection, key, SettingKind::Number, def, minimum, maximum, step}, {}, captionKey, caption,
            {nullptr, member}};
}
constexpr CommKeyDescriptor flag(CommField field, const char* key, bool def, const char* captionKey,
                                 const char* caption, bool CommSettings::*member)
{
    return {field, {kSection, key, SettingKind::Flag, def ? 1 : 0, 0, 1}, {}, captionKey, caption, {member, nullptr}};
}
} // namespace comm_keys

// Field, key, the link settings' default, the list's length or the range (and
// the entry's step), the start window's default, the caption's language key
// and English text, the member. Note the key names as the file has them:
// "Prtocol", and "Delay" holds the time-out.
inline constexpr std::array<CommKeyDescriptor, kCommFieldCount> kCommKeys = {{
    comm_keys::choice(CommField::Protocol, "Prtocol", 1, 2, 0, "Label5", "Protocol", &CommSettings::protocol),
    comm_keys::choice(CommField::Port, "Commport", 0, kPortEntryCount, kNoStoredPort, "Label2",
                      "Serial port", &CommSettings::port),
    comm_keys::choice(CommField::BaudRate, "Baudrate", 4, kBaudRateCount, 3, "Label41", "Baud rate",
                      &CommSettings::baudRate),
    comm_keys::choice(CommField::Parity, "Parity", 1, 3, 1, "Label42", "Parity", &CommSettings::parity),
    comm_keys::choice(CommField::StopBits, "Stopbits", 0, 3, {}, nullptr, nullptr, &CommSettings::stopBits),
    comm_keys::choice(CommField::DataBits, "Bytesize", 1, 2, {}, nullptr, nullptr, &CommSettings::dataBits),
    comm_keys::number(CommField::InverterNumber, "ID", 0, 0, 63, 1, "Label1", "Inverter number",
                      &CommSettings::inverterNumber),
    comm_keys::flag(CommField::AppendNo, "AppendNo", false, "Check11", "Set number", &CommSettings::appendNo),
    comm_keys::flag(CommField::Broadcast, "Douhou", false, "Check12", "Broadcast", &CommSettings::broadcast),
    comm_keys::number(CommField::Timeout, "Delay", 200, 30, 5000, 10, "Label3", "Time out", &CommSettings::timeoutMs),
}};

constexpr const CommKeyDescriptor& DescribeCommKey(CommField field)
{
    return kCommKeys[size_t(field)];
}

// The start window's default of one of its four keys.
constexpr int StartWindowDefault(CommField field)
{
    return *DescribeCommKey(field).startWindowDefault;
}

constexpr int kMinComTimeout = DescribeCommKey(CommField::Timeout).setting.minimum;
constexpr int kMaxComTimeout = DescribeCommKey(CommField::Timeout).setting.maximum;
constexpr int kMaxInverterNumber = DescribeCommKey(CommField::InverterNumber).setting.maximum;

// Reads the ten keys of "Comms". Values outside their range fall back to the
// default (list indexes) or are pulled to the nearest bound (number, time-out),
// so a hand-edited file can never select a setting that does not exist.
CommSettings LoadCommSettings(const IniFile& ini);
// Writes the ten keys; the caller saves the file and reopens the port.
void SaveCommSettings(IniFile& ini, const CommSettings& settings);

// What the start window takes from "Comms" before the link settings exist,
// and writes back after a search: the link that answered.
struct StartLink {
    int port = StartWindowDefault(CommField::Port); // a port entry, or kNoStoredPort
    int baudIndex = StartWindowDefault(CommField::BaudRate);
    int parityIndex = StartWindowDefault(CommField::Parity);
    int protocol = StartWindowDefault(CommField::Protocol);
};
StartLink ReadStartLink(const IniFile& ini);
void WriteStartLink(IniFile& ini, const StartLink& link);

Protocol ProtocolForIndex(int index);            // 1 MODBUS-RTU, anything else the maker's protocol
int BaudRateForIndex(int index);                 // 1200 .. 38400; out of range: 38400
Parity ParityForIndex(int index);                // 0 none, 2 odd, anything else even
// The line of the list positions; the defaults are 1 stop bit and 8 data bits.
LineSettings LineSettingsFor(int baudIndex, int parityIndex, int stopBitsIndex = 0, int dataBitsIndex = 1);
int FrameGapForBaudIndex(int index);             // ms of silence after a MODBUS-RTU reply
QString ComPortName(int index);                  // 0 -> "COM1"
int ComPortIndex(const QString& name);           // "COM3" -> 2; -1 when not a port entry

// The device behind each of "COM1".."COM15": an entry of section "Ports" when
// there is one ("COM3=/dev/ttyUSB0"), otherwise the next of `foundDevices` not
// mapped explicitly, in the order given (the caller keeps that order stable).
// Entries left over stay empty.
QStringList MapPortEntries(const IniFile& ini, const QStringList& foundDevices);

} // namespace tarvel
