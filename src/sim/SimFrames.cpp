/*
 * Recognises requests in the maker's protocol and in MODBUS-RTU at the start of a received byte
 * stream, and builds the simulator's replies. scanRequest tries the maker scan, then MODBUS-RTU
 * with a station byte, then without one. Each attempt reports a whole checked frame, a prefix that
 * needs more bytes, or bytes that cannot start its frame. If any attempt needs more bytes the
 * caller waits; otherwise one byte is skipped. The reply builders append the check last: the
 * maker's checksum over every byte before it, or a CRC stored low byte first by sealModbus.
 */
#include "SimFrames.h"

namespace tarvel::sim {

namespace {

// Invalid: these bytes cannot start this kind of frame. NeedMore: the bytes fit so far but are too
// few. Frame: a complete, checked frame of `length` bytes.
enum class Fit { Invalid, NeedMore, Frame };

struct Scan {
    Fit fit = Fit::Invalid;
    int length = 0;
    SimRequest request;
};

// Does no bounds check; every caller compares the size first.
quint8 at(QByteArrayView b, qsizetype i)
{
    return quint8(b[i]);
}

bool isMakerCommand(quint8 c)
{
    return c == 'R' || c == 'P' || c == 'W';
}

bool isModbusFunction(quint8 f)
{
    return f == kModbusRead || f == kModbusWrite;
}

// Big-endian, so the bytes 0x12 0x34 give 0x1234.
quint16 word(QByteArrayView b, qsizetype i)
{
    return quint16(at(b, i) << 8 | at(b, i + 1));
}

// Layout: an optional header, an optional address, an optional 'L', the command letter, a two-byte
// number, then 2 or 4 value bytes for writes, then the checksum. A headed, addressed 'W' without
// 'L' has pos 2 and a length of 2+3+2+1=8; a header-less 'R' has a length of 4.
Scan scanMaker(QByteArrayView b)
{
    Scan s;
    SimRequest& r = s.request;
    r.protocol = Protocol::Maker;
    const qsizetype n = b.size();
    qsizetype pos = 0;
    if (at(b, 0) == kFrameHeader) {
        pos = 1;
        if (n <= pos)
            return {Fit::NeedMore, 0, {}};
        // An address is 0..63 or the broadcast 0xFF; 'L' and the command
        // letters lie outside that range.
        if (at(b, pos) <= 63 || at(b, pos) == kMakerBroadcast) {
            r.hasAddress = true;
            r.address = at(b, pos++);
            if (n <= pos)
                return {Fit::NeedMore, 0, {}};
        }
        if (at(b, pos) == kLongMark) {
            r.longValue = true;
            // The pre-increment steps past the 'L' before the size test.
            if (n <= ++pos)
                return {Fit::NeedMore, 0, {}};
        }
    } else {
        r.headerless = true;
    }
    r.command = at(b, pos);
    if (!isMakerCommand(r.command))
        return {Fit::Invalid, 0, {}};
    const bool write = r.command != 'R';
    const int length = int(pos) + 3 + (write ? (r.longValue ? 4 : 2) : 0) + 1;
    if (n < length)
        return {Fit::NeedMore, 0, {}};
    // The checksum covers every byte before it, the header included.
    if (Checksum8(b.first(length - 1)) != at(b, length - 1))
        return {Fit::Invalid, 0, {}};
    r.comNo = word(b, pos + 1);
    if (write) {
        // A long value joins two big-endian words, high word first.
        r.value = r.longValue ? quint32(word(b, pos + 3)) << 16 | word(b, pos + 5) : word(b, pos + 3);
    }
    r.bytes = b.first(length).toByteArray();
    s.fit = Fit::Frame;
    s.length = length;
    return s;
}

// With a station byte: station, function, a two-byte number, two data bytes and the CRC, 8 bytes
// in all. The header-less form drops the station, giving 7 bytes, and answers as kDefaultStation.
Scan modbusFrame(QByteArrayView b, bool headerless)
{
    const int length = headerless ? 7 : 8;
    const qsizetype body = headerless ? 0 : 1;  // where the function byte is
    // The function byte is tested as soon as it has arrived, so a wrong byte fails at once instead
    // of waiting for a full frame.
    if (b.size() > body && !isModbusFunction(at(b, body)))
        return {Fit::Invalid, 0, {}};
    if (b.size() < length)
        return {Fit::NeedMore, 0, {}};
    // The CRC on the wire is low byte first.
    const quint16 sent = quint16(at(b, length - 2) | at(b, length - 1) << 8);
    bool crcOk;
    if (headerless) {
        // The program's header-less request has its CRC over the five bytes
        // sent and a zero byte; a CRC over just the bytes sent is taken too.
        QByteArray covered = b.first(5).toByteArray();
        const bool plain = Crc16Modbus(covered) == sent;
        covered.append('\0');
        crcOk = plain || Crc16Modbus(covered) == sent;
    } else {
        crcOk = Crc16Modbus(b.first(6)) == sent;
    }
    if (!crcOk)
        return {Fit::Invalid, 0, {}};
    Scan s;
    SimRequest& r = s.request;
    r.protocol = Protocol::Modbus;
    r.headerless = headerless;
    r.address = headerless ? kDefaultStation : at(b, 0);
    r.command = at(b, body);
    r.comNo = word(b, body + 1);
    const quint16 data = word(b, body + 3);
    // For a read the data word is the register count; for a write it is the value.
    if (r.command == kModbusRead)
        r.count = data;
    else
        r.value = data;
    r.bytes = b.first(length).toByteArray();
    s.fit = Fit::Frame;
    s.length = length;
    return s;
}

} // namespace

ScanResult scanRequest(QByteArrayView received, bool maker, bool modbus)
{
    if (received.isEmpty())
        return {ScanResult::NeedMore, 0, {}};
    bool needMore = false;
    // Records whether any attempt wanted more bytes. A Frame from an earlier attempt is returned
    // before the later formats are tried.
    auto take = [&](const Scan& s) -> bool {
        needMore = needMore || s.fit == Fit::NeedMore;
        return s.fit == Fit::Frame;
    };
    if (maker) {
        const Scan s = scanMaker(received);
        if (take(s))
            return {ScanResult::Request, s.length, s.request};
    }
    if (modbus) {
        const Scan full = modbusFrame(received, false);
        if (take(full))
            return {ScanResult::Request, full.length, full.request};
        const Scan bare = modbusFrame(received, true);
        if (take(bare))
            return {ScanResult::Request, bare.length, bare.request};
    }
    // A short buffer that may still become any frame keeps waiting, even when other formats
    // already reject it.
    if (needMore)
        return {ScanResult::NeedMore, 0, {}};
    // Dropping one byte and scanning again lets the scan step past noise and get back in step with
    // the frames.
    return {ScanResult::Skip, 1, {}};
}

// The header is always written, even for a header-less request; the address and 'L' only appear if
// the request had them. A long reply carries 4 value bytes, otherwise only the low 16 bits.
QByteArray makerValueReply(const SimRequest& request, quint32 value)
{
    QByteArray out;
    out.append(char(kFrameHeader));
    if (request.hasAddress)
        out.append(char(request.address));
    if (request.longValue)
        out.append(char(kLongMark));
    out.append(char(request.command));
    out.append(char(request.comNo >> 8));
    out.append(char(request.comNo & 0xFF));
    if (request.longValue) {
        out.append(char(value >> 24));
        out.append(char(value >> 16));
    }
    out.append(char(value >> 8));
    out.append(char(value));
    out.append(char(Checksum8(out)));
    return out;
}

// The display bytes come first, then the status bytes, each in array order.
QByteArray displayBytes(const DisplayData& data)
{
    QByteArray out;
    for (quint8 b : data.display)
        out.append(char(b));
    for (quint8 b : data.status)
        out.append(char(b));
    return out;
}

// Same head as a value reply but never with 'L'; the display data replaces the value.
QByteArray makerDisplayReply(const SimRequest& request, const DisplayData& data)
{
    QByteArray out;
    out.append(char(kFrameHeader));
    if (request.hasAddress)
        out.append(char(request.address));
    out.append(char(request.command));
    out.append(char(request.comNo >> 8));
    out.append(char(request.comNo & 0xFF));
    out.append(displayBytes(data));
    out.append(char(Checksum8(out)));
    return out;
}

namespace {

QByteArray sealModbus(QByteArray frame)
{
    const quint16 crc = Crc16Modbus(frame);
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
    return frame;
}

} // namespace

// The byte-count field is the size of registerBytes written as a single byte.
QByteArray modbusReadReply(quint8 station, const QByteArray& registerBytes)
{
    QByteArray out;
    out.append(char(station));
    out.append(char(kModbusRead));
    out.append(char(registerBytes.size()));
    out.append(registerBytes);
    return sealModbus(out);
}

QByteArray modbusWriteReply(quint8 station, quint16 reg, quint16 value)
{
    QByteArray out;
    out.append(char(station));
    out.append(char(kModbusWrite));
    out.append(char(reg >> 8));
    out.append(char(reg & 0xFF));
    out.append(char(value >> 8));
    out.append(char(value & 0xFF));
    return sealModbus(out);
}

// A MODBUS-RTU exception sets the high bit of the function and carries one code byte.
QByteArray modbusExceptionReply(quint8 station, quint8 function, quint8 code)
{
    QByteArray out;
    out.append(char(station));
    out.append(char(function | 0x80));
    out.append(char(code));
    return sealModbus(out);
}

} // namespace tarvel::sim
