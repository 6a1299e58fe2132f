#pragma once

#include "protocol/Frames.h"
#include "link/SerialPort.h"

#include <QString>
#include <QStringList>

namespace tarvel {

class IniFile;

constexpr int kPortEntryCount = 15;   // "COM1" .. "COM15"
constexpr int kBaudRateCount = 6;
constexpr int kMinComTimeout = 30;
constexpr int kMaxComTimeout = 5000;
constexpr int kMaxInverterNumber = 63;

// The link settings of section "Comms". List choices are kept as their index,
// the way the settings file stores them.
struct CommSettings {
    int protocol = 1;      // "Prtocol": 0 maker's protocol, 1 MODBUS-RTU
    int port = 0;          // "Commport": 0..14 for "COM1".."COM15"
    int baudRate = 4;      // "Baudrate": index into 1200 .. 38400
    int parity = 1;        // "Parity": 0 none, 1 even, 2 odd
    int stopBits = 0;      // "Stopbits": 0 one, 1 one and a half, 2 two
    int dataBits = 1;      // "Bytesize": 0 seven, 1 eight
    int inverterNumber = 0; // "ID": 0..63
    bool appendNo = false; // "AppendNo": frames carry the inverter number
    bool broadcast = false; // "Douhou": frames carry the broadcast address
    int timeoutMs = 200;   // "Delay": ComTimeout, how long a reply may take

    Protocol linkProtocol() const { return protocol == 1 ? Protocol::Modbus : Protocol::Maker; }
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

// Reads the ten keys of "Comms". Values outside their range fall back to the
// default (list indexes) or are pulled to the nearest bound (number, time-out),
// so a hand-edited file can never select a setting that does not exist.
CommSettings LoadCommSettings(const IniFile& ini);
// Writes the ten keys; the caller saves the file and reopens the port.
void SaveCommSettings(IniFile& ini, const CommSettings& settings);

int BaudRateForIndex(int index);                 // 1200 .. 38400; out of range: 38400
int FrameGapForBaudIndex(int index);             // ms of silence after a MODBUS-RTU reply
QString ComPortName(int index);                  // 0 -> "COM1"
int ComPortIndex(const QString& name);           // "COM3" -> 2; -1 when not a port entry

// The device behind each of "COM1".."COM15": an entry of section "Ports" when
// there is one ("COM3=/dev/ttyUSB0"), otherwise the next of `foundDevices` not
// mapped explicitly, in the order given (the caller keeps that order stable).
// Entries left over stay empty.
QStringList MapPortEntries(const IniFile& ini, const QStringList& foundDevices);

} // namespace tarvel
