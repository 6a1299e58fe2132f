#pragma once

// The bytes of both link protocols: the maker's own frames ('/' header, additive
// checksum) and MODBUS-RTU. Pure functions, no I/O: the link, the virtual
// inverter and the tests all build and check frames here.

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1String>
#include <QString>
#include <array>
#include <optional>

namespace tarvel {

enum class Protocol { Maker = 0, Modbus = 1 };

constexpr quint8 kFrameHeader = 0x2F;         // '/'
constexpr quint8 kLongMark = 0x4C;            // 'L': 32-bit parameter
constexpr quint8 kMakerBroadcast = 0xFF;
constexpr quint8 kModbusBroadcast = 0x00;
constexpr quint8 kDefaultStation = 0xFB;      // 762 & 0xFF, the station of an unnumbered link
constexpr quint8 kModbusRead = 0x03;
constexpr quint8 kModbusWrite = 0x06;
constexpr quint8 kModbusExceptionFlag = 0x80;  // set in the function byte of an exception reply
constexpr int kModbusExceptionLength = 5;      // station, function | 0x80, exception code, CRC
constexpr int kFrameBufferSize = 32;          // at most this many reply bytes are taken
constexpr int kIdentReplyLength = 7;
constexpr int kDisplayDataBytes = 8;
constexpr int kDisplayStatusBytes = 2;
// With its size given the constant is built at compile time, so frames made by
// other static initialisers already see it.
inline constexpr QLatin1String kDisplayComNo{"FC10", 4}; // the key pad's display data

// How frames are addressed ("Set number" wins when both flags are on).
struct Addressing {
    bool setNumber = false;  // frames carry `number`
    bool broadcast = false;  // frames carry the broadcast address
    int number = 0;          // 0..63
    bool addressed() const { return setNumber || broadcast; }
};

// What a caller asks of one exchange.
struct FrameRequest {
    QString comNo;           // four hexadecimal digits, e.g. "FE08"
    bool longValue = false;  // the parameter's "Byte" cell is "4"
    QString valueText;       // decimal raw value for a write
    QString command;         // "R" read, "P"/"W" write; only the first character counts
};

enum class FrameError {
    None,
    BadComNo,    // not four hexadecimal digits: nothing is sent
    BadCommand,  // no command letter: nothing is sent
    PortClosed,
    WriteFailed,
    Timeout,     // fewer bytes than expected arrived in time
    Checksum,    // maker's checksum or MODBUS-RTU CRC wrong
    Exception,   // MODBUS-RTU exception reply or unknown function
    Mismatch,    // a well-formed reply that does not answer this request
};
QString frameErrorText(FrameError error);

// A request ready to send, with everything its reply is checked against.
struct Frame {
    Protocol protocol = Protocol::Maker;
    QByteArray bytes;            // empty when the request could not be framed
    FrameError error = FrameError::None;
    quint8 command = 0;          // the command letter asked for
    quint16 comNo = 0;
    bool read = true;
    bool longValue = false;      // maker's 32-bit layout
    bool fc10 = false;           // "FC10" row: checksum and CRC mismatches are tolerated
    int addressBytes = 0;        // maker's reply carries an address byte
    quint8 station = 0;          // MODBUS-RTU station asked
    bool broadcast = false;
    bool identification = false; // the identification reply layout
    bool display = false;        // the key pad's display read
    int replyLength = 0;         // N: the reply is taken once this many bytes are queued

    bool isValid() const { return !bytes.isEmpty(); }
};

struct ReplyResult {
    FrameError error = FrameError::None;
    quint32 value = 0;           // 0 whenever error is set
    bool ok() const { return error == FrameError::None; }
};

struct DisplayData {
    std::array<quint8, kDisplayDataBytes> display{};
    std::array<quint8, kDisplayStatusBytes> status{};
};

struct DisplayReply {
    FrameError error = FrameError::None;
    DisplayData data;
    bool ok() const { return error == FrameError::None; }
};

// Low 8 bits of the byte sum.
quint8 Checksum8(QByteArrayView bytes);
// MODBUS CRC-16 (reflected 0xA001, initial 0xFFFF); sent low byte first.
quint16 Crc16Modbus(QByteArrayView bytes);

// "FE08" -> 0xFE08; nothing unless exactly four hexadecimal digits.
std::optional<quint16> ParseComNo(const QString& comNo);
// Decimal text to a signed 32-bit value the way the request builder takes it:
// leading blanks and a sign allowed, stops at the first non-digit, empty gives 0,
// out-of-range values saturate.
qint32 DecimalTextToInt32(const QString& text);
bool IsFc10(const QString& comNo);

// Parameter requests.
Frame BuildMakerFrame(const FrameRequest& request, const Addressing& addressing);
Frame BuildModbusFrame(const FrameRequest& request, const Addressing& addressing);
Frame BuildFrame(Protocol protocol, const FrameRequest& request, const Addressing& addressing);

// Identification requests: 16-bit, no inverter number, station 0xFB. Without
// the header the first byte ('/' or the station) is left out; the MODBUS-RTU CRC
// then covers the five bytes sent and one zero byte.
Frame BuildIdentMakerFrame(const QString& comNo, const QString& valueText, const QString& command,
                              bool headerless = false);
Frame BuildIdentModbusFrame(const QString& comNo, const QString& valueText, const QString& command,
                            bool headerless = false);
Frame BuildIdentFrame(Protocol protocol, const QString& comNo, const QString& valueText, const QString& command,
                      bool headerless = false);

// The key pad's display read of "FC10".
Frame BuildDisplayReadMakerFrame(const Addressing& addressing);
Frame BuildDisplayReadModbusFrame(const Addressing& addressing);
Frame BuildDisplayReadFrame(Protocol protocol, const Addressing& addressing);

// How many bytes the first wait for a reply takes. A MODBUS-RTU exception
// reply is complete at five bytes, so a MODBUS-RTU reply is first looked at
// there; waiting straight for a full reply would wait out the time-out.
int FirstReplyWait(const Frame& request);
// Whether the first five bytes of `reply` are a MODBUS-RTU exception answering
// `request`: its station (any on a broadcast), its function with the exception
// flag, and a right CRC over the first three bytes. Never tolerant of a wrong
// CRC, not even for "FC10": only a sound exception may cut a wait short.
bool IsModbusExceptionReply(QByteArrayView reply, const Frame& request);

// Checks the first request.replyLength bytes of `reply` (more are ignored): the
// checksum or CRC, that the reply answers the request (command letter in either
// case and communication number; MODBUS-RTU station, function, byte count of a
// read, echoed register of a write), and takes the value. A MODBUS-RTU
// exception reply is recognised from its five bytes alone.
ReplyResult ParseMakerReply(QByteArrayView reply, const Frame& request);
ReplyResult ParseModbusReply(QByteArrayView reply, const Frame& request);
ReplyResult ParseReply(QByteArrayView reply, const Frame& request);
DisplayReply ParseDisplayReply(QByteArrayView reply, const Frame& request);

// Space-separated upper-case hex, "2F 52 FE 08 87": for traces and messages.
QString HexBytes(QByteArrayView bytes);

} // namespace tarvel
