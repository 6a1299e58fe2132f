/*
 * Encodes requests and decodes replies for two inverter protocols: a maker format of single bytes
 * closed by an 8-bit sum, and Modbus frames closed by a CRC-16. Each Build function parses the
 * communication number and command letter into a Frame, writes its bytes and records how long the
 * reply must be. The Parse functions take that Frame back with the bytes received and check
 * length, checksum, echoed letter or function, station and number before extracting the value.
 * FirstReplyWait and IsModbusExceptionReply let a reader stop early on a short Modbus exception.
 * Numbers travel high byte first; only the Modbus CRC goes low byte first.
 */
#include "protocol/Frames.h"

#include <algorithm>
#include <limits>

namespace tarvel {

namespace {

// Goes through quint8 so bytes above 0x7F are not sign-extended when shifted or compared.
quint8 at(QByteArrayView bytes, qsizetype i)
{
    return quint8(bytes.at(i));
}

// Big-endian: bytes 0x12, 0x34 from index i give 0x1234.
quint16 word(QByteArrayView bytes, qsizetype i)
{
    return quint16((at(bytes, i) << 8) | at(bytes, i + 1));
}

void appendWord(QByteArray& out, quint16 value)
{
    out.append(char(value >> 8));
    out.append(char(value & 0xFF));
}

// Low byte first, as Modbus sends its CRC: 0x4B37 is appended as 0x37, 0x4B.
void appendCrc(QByteArray& out, quint16 crc)
{
    out.append(char(crc & 0xFF));
    out.append(char(crc >> 8));
}

// Compares the last two bytes with the CRC of all bytes before them; the frame must hold at least
// two bytes.
bool crcMatches(QByteArrayView frame)
{
    const qsizetype n = frame.size();
    const quint16 crc = Crc16Modbus(frame.first(n - 2));
    return at(frame, n - 2) == (crc & 0xFF) && at(frame, n - 1) == (crc >> 8);
}

// ASCII only, so an echoed letter matches its request whatever its case.
quint8 upper(quint8 c)
{
    return c >= 'a' && c <= 'z' ? quint8(c - 'a' + 'A') : c;
}

// The common part of every request: a parsed communication number and command letter.
Frame startFrame(Protocol protocol, const QString& comNo, const QString& command)
{
    Frame f;
    f.protocol = protocol;
    const std::optional<quint16> number = ParseComNo(comNo);
    if (!number) {
        f.error = FrameError::BadComNo;
        return f;
    }
    f.comNo = *number;
    // toLatin1() gives 0 for a character outside Latin-1, which is refused like an empty command.
    const char letter = command.isEmpty() ? '\0' : command.at(0).toLatin1();
    if (letter == '\0') {
        f.error = FrameError::BadCommand;
        return f;
    }
    f.command = quint8(letter);
    // Only an upper-case 'R' makes a read; any other letter, 'r' included, builds a write.
    f.read = letter == 'R';
    f.fc10 = IsFc10(comNo);
    return f;
}

// A set number takes precedence over the broadcast flag; with neither, the default station is
// addressed.
quint8 modbusStation(const Addressing& a)
{
    if (a.setNumber)
        return quint8(a.number);
    if (a.broadcast)
        return kModbusBroadcast;
    return kDefaultStation;
}

} // namespace

// A value outside the enumeration gives an empty string.
QString frameErrorText(FrameError error)
{
    switch (error) {
    case FrameError::None: return QStringLiteral("good");
    case FrameError::BadComNo: return QStringLiteral("communication number is not four hexadecimal digits");
    case FrameError::BadCommand: return QStringLiteral("no command letter");
    case FrameError::PortClosed: return QStringLiteral("port not open");
    case FrameError::WriteFailed: return QStringLiteral("writing to the port failed");
    case FrameError::Timeout: return QStringLiteral("no complete reply in time");
    case FrameError::Checksum: return QStringLiteral("checksum or CRC wrong");
    case FrameError::Exception: return QStringLiteral("exception reply");
    case FrameError::Mismatch: return QStringLiteral("reply does not answer the request");
    }
    return QString();
}

// Sum of all bytes modulo 256: 0xF0 and 0x20 give 0x10; empty input gives 0.
quint8 Checksum8(QByteArrayView bytes)
{
    quint8 sum = 0;
    for (char c : bytes)
        sum = quint8(sum + quint8(c));
    return sum;
}

// Table-driven CRC-16/MODBUS: reflected polynomial 0xA001, start value 0xFFFF, no final inversion;
// the table is built once, on the first call.
quint16 Crc16Modbus(QByteArrayView bytes)
{
    static const std::array<quint16, 256> table = [] {
        std::array<quint16, 256> t{};
        for (int i = 0; i < 256; ++i) {
            quint16 crc = quint16(i);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
            t[size_t(i)] = crc;
        }
        return t;
    }();
    quint16 crc = 0xFFFF;
    // Each byte is folded into the register's low byte, and one table lookup replaces eight
    // single-bit steps.
    for (char c : bytes)
        crc = quint16((crc >> 8) ^ table[(crc ^ quint8(c)) & 0xFF]);
    return crc;
}

// Exactly four hexadecimal digits in either case: "1a2B" gives 0x1A2B, while "1A2" or "1A2G" give
// nothing.
std::optional<quint16> ParseComNo(const QString& comNo)
{
    if (comNo.size() != 4)
        return std::nullopt;
    quint16 value = 0;
    for (QChar ch : comNo) {
        const char16_t c = ch.unicode();
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        value = quint16((value << 4) | digit);
    }
    return value;
}

// Reads like strtol but clamps to the 32-bit range: leading whitespace and one sign are skipped,
// digits are read up to the first other character and the rest is ignored. "  -12abc" gives -12,
// "" or "x" gives 0, "99999999999" gives 2147483647 and "-99999999999" gives -2147483648.
qint32 DecimalTextToInt32(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text.at(i) == u' ' || (text.at(i) >= u'\t' && text.at(i) <= u'\r')))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    // 2^31, the magnitude of the lowest qint32, so "-2147483648" still comes out exact.
    constexpr qint64 limit = qint64(std::numeric_limits<qint32>::max()) + 1;
    qint64 magnitude = 0;
    for (; i < n && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        magnitude = magnitude * 10 + (text.at(i).unicode() - u'0');
        if (magnitude > limit)
            magnitude = limit; // saturated; keeps the product from overflowing
    }
    // magnitude is at most 2^31 here, so its negation always fits.
    if (negative)
        return qint32(-magnitude);
    return magnitude >= limit ? std::numeric_limits<qint32>::max() : qint32(magnitude);
}

// A plain string comparison, so the case must match kDisplayComNo exactly.
bool IsFc10(const QString& comNo)
{
    return comNo == kDisplayComNo;
}

namespace {

// "/" and the address byte: the inverter number, or the broadcast address.
void appendMakerHeader(QByteArray& out, const Addressing& addressing)
{
    out.append(char(kFrameHeader));
    if (addressing.setNumber)
        out.append(char(quint8(addressing.number)));
    else if (addressing.broadcast)
        out.append(char(kMakerBroadcast));
}

} // namespace

// Bytes: header, optional address, optional long mark, letter, number high byte first, a 16- or
// 32-bit value only on writes, then the sum over all of them. A short read without address is five
// bytes; its reply of seven holds header, letter, two number bytes, two value bytes and sum.
Frame BuildMakerFrame(const FrameRequest& request, const Addressing& addressing)
{
    Frame f = startFrame(Protocol::Maker, request.comNo, request.command);
    if (f.error != FrameError::None)
        return f;
    f.longValue = request.longValue;
    // The reply carries the address byte back, so it lengthens the expected reply by one.
    f.addressBytes = addressing.addressed() ? 1 : 0;
    f.broadcast = !addressing.setNumber && addressing.broadcast;

    QByteArray out;
    appendMakerHeader(out, addressing);
    if (f.longValue)
        out.append(char(kLongMark));
    out.append(char(f.command));
    appendWord(out, f.comNo);
    if (!f.read) {
        // Negative values go out in two's complement: -1 is sent as 0xFFFF, or 0xFFFFFFFF in the
        // long form.
        const quint32 value = quint32(DecimalTextToInt32(request.valueText));
        if (f.longValue)
            appendWord(out, quint16(value >> 16));
        appendWord(out, quint16(value & 0xFFFF));
    }
    out.append(char(Checksum8(out)));
    f.bytes = out;

    // The long form adds the mark and two value bytes: 10 is header, mark, letter, two number
    // bytes, four value bytes and sum. The "FC10" override below discards the address byte counted
    // here.
    f.replyLength = (f.longValue ? 10 : 7) + f.addressBytes;
    // The display data behind "FC10" comes back in its long form even to a plain read.
    if (f.read && f.fc10)
        f.replyLength = 15;
    return f;
}

// Station, function, register, then either a count of one register or the low 16 bits of the
// value, then the CRC.
Frame BuildModbusFrame(const FrameRequest& request, const Addressing& addressing)
{
    Frame f = startFrame(Protocol::Modbus, request.comNo, request.command);
    if (f.error != FrameError::None)
        return f;
    f.station = modbusStation(addressing);
    f.broadcast = !addressing.setNumber && addressing.broadcast;

    QByteArray out;
    out.append(char(f.station));
    out.append(char(f.read ? kModbusRead : kModbusWrite));
    appendWord(out, f.comNo);
    appendWord(out, f.read ? quint16(1) : quint16(quint32(DecimalTextToInt32(request.valueText)) & 0xFFFF));
    appendCrc(out, Crc16Modbus(out));
    f.bytes = out;
    // A read reply is station, function, byte count, two data bytes and CRC; a write is answered
    // by its eight-byte echo.
    f.replyLength = f.read ? 7 : 8;
    return f;
}

Frame BuildFrame(Protocol protocol, const FrameRequest& request, const Addressing& addressing)
{
    return protocol == Protocol::Modbus ? BuildModbusFrame(request, addressing)
                                        : BuildMakerFrame(request, addressing);
}

// Identification frames carry no address byte or long mark and always expect the fixed
// identification reply length; headerless drops the header byte as well.
Frame BuildIdentMakerFrame(const QString& comNo, const QString& valueText, const QString& command, bool headerless)
{
    Frame f = startFrame(Protocol::Maker, comNo, command);
    if (f.error != FrameError::None)
        return f;
    f.identification = true;
    QByteArray out;
    if (!headerless)
        out.append(char(kFrameHeader));
    out.append(char(f.command));
    appendWord(out, f.comNo);
    if (!f.read)
        appendWord(out, quint16(quint32(DecimalTextToInt32(valueText)) & 0xFFFF));
    out.append(char(Checksum8(out)));
    f.bytes = out;
    f.replyLength = kIdentReplyLength;
    return f;
}

Frame BuildIdentModbusFrame(const QString& comNo, const QString& valueText, const QString& command, bool headerless)
{
    Frame f = startFrame(Protocol::Modbus, comNo, command);
    if (f.error != FrameError::None)
        return f;
    f.identification = true;
    // Identification always goes to the default station, whatever addressing is configured.
    f.station = kDefaultStation;
    QByteArray body;
    body.append(char(f.read ? kModbusRead : kModbusWrite));
    appendWord(body, f.comNo);
    appendWord(body, f.read ? quint16(1) : quint16(quint32(DecimalTextToInt32(valueText)) & 0xFFFF));
    QByteArray out;
    if (headerless) {
        // The receiver sees a frame shifted by one byte; the CRC still spans six bytes,
        // the missing station being made up by a trailing zero.
        out = body;
        appendCrc(out, Crc16Modbus(body + QByteArray(1, '\0')));
    } else {
        out.append(char(kDefaultStation));
        out.append(body);
        appendCrc(out, Crc16Modbus(out));
    }
    f.bytes = out;
    // A write is answered by its 8-byte echo; waiting for 7 would cut its CRC.
    f.replyLength = f.read ? kIdentReplyLength : 8;
    return f;
}

Frame BuildIdentFrame(Protocol protocol, const QString& comNo, const QString& valueText, const QString& command,
                      bool headerless)
{
    return protocol == Protocol::Modbus ? BuildIdentModbusFrame(comNo, valueText, command, headerless)
                                        : BuildIdentMakerFrame(comNo, valueText, command, headerless);
}

Frame BuildDisplayReadMakerFrame(const Addressing& addressing)
{
    Frame f = startFrame(Protocol::Maker, kDisplayComNo, QStringLiteral("R"));
    f.display = true;
    f.addressBytes = addressing.addressed() ? 1 : 0;
    f.broadcast = !addressing.setNumber && addressing.broadcast;
    QByteArray out;
    appendMakerHeader(out, addressing);
    out.append('R');
    appendWord(out, f.comNo);
    out.append(char(Checksum8(out)));
    f.bytes = out;
    // Header, optional address, letter, two number bytes, eight display and two status bytes and
    // the sum: 15 plus the address byte.
    f.replyLength = 15 + f.addressBytes;
    return f;
}

Frame BuildDisplayReadModbusFrame(const Addressing& addressing)
{
    Frame f = startFrame(Protocol::Modbus, kDisplayComNo, QStringLiteral("R"));
    f.display = true;
    f.station = modbusStation(addressing);
    f.broadcast = !addressing.setNumber && addressing.broadcast;
    QByteArray out;
    out.append(char(f.station));
    out.append(char(kModbusRead));
    appendWord(out, f.comNo);
    appendWord(out, 5); // eight display bytes and two status bytes
    appendCrc(out, Crc16Modbus(out));
    f.bytes = out;
    // Station, function, byte count, ten data bytes and two CRC bytes.
    f.replyLength = 15;
    return f;
}

Frame BuildDisplayReadFrame(Protocol protocol, const Addressing& addressing)
{
    return protocol == Protocol::Modbus ? BuildDisplayReadModbusFrame(addressing)
                                        : BuildDisplayReadMakerFrame(addressing);
}

// A Modbus reader first waits for no more than an exception reply's length, so a short exception
// is seen without running into the deadline; maker replies are awaited whole.
int FirstReplyWait(const Frame& request)
{
    return request.protocol == Protocol::Modbus ? std::min(kModbusExceptionLength, request.replyLength)
                                                : request.replyLength;
}

bool IsModbusExceptionReply(QByteArrayView reply, const Frame& request)
{
    if (!request.isValid() || request.protocol != Protocol::Modbus || reply.size() < kModbusExceptionLength)
        return false;
    const quint8 asked = request.read ? kModbusRead : kModbusWrite;
    const QByteArrayView r = reply.first(kModbusExceptionLength);
    // A broadcast accepts an exception from any station; only the first exception-length bytes are
    // checked, so anything after them is ignored.
    return at(r, 1) == (asked | kModbusExceptionFlag) && (request.broadcast || at(r, 0) == request.station)
        && crcMatches(r);
}

ReplyResult ParseMakerReply(QByteArrayView reply, const Frame& request)
{
    // Too few bytes count as Timeout, since the reader stopped before the whole reply arrived.
    const int n = request.replyLength;
    if (!request.isValid() || n < 7 || reply.size() < n)
        return {FrameError::Timeout, 0};
    const QByteArrayView r = reply.first(n);

    // The identification reply is always the short form: header, letter, number, value, sum.
    const int sumOver = request.identification ? 6 : n - 1;
    // For identification the sum covers the first six bytes and sits at index 6, even when more
    // bytes were awaited. For "FC10" a wrong sum is let through and the reply is still read.
    if (Checksum8(r.first(sumOver)) != at(r, sumOver) && !request.fc10)
        return {FrameError::Checksum, 0};

    // With one address byte and the long mark the letter sits at index 3, so the value starts at
    // index 6.
    const int letterAt = request.identification ? 1 : 1 + request.addressBytes + (request.longValue ? 1 : 0);
    if (upper(at(r, letterAt)) != upper(request.command) || word(r, letterAt + 1) != request.comNo)
        return {FrameError::Mismatch, 0};

    const int valueAt = letterAt + 3;
    quint32 value = word(r, valueAt);
    // The two words combine high first: 0x0001 and 0x86A0 give 100000. Identification replies
    // carry only one value word.
    if (request.longValue && !request.identification)
        value = (value << 16) | word(r, valueAt + 2);
    return {FrameError::None, value};
}

ReplyResult ParseModbusReply(QByteArrayView reply, const Frame& request)
{
    // Tested before the length check so that a reply shorter than the full one is still recognised
    // as an exception.
    if (IsModbusExceptionReply(reply, request))
        return {FrameError::Exception, 0};
    const int n = request.replyLength;
    if (!request.isValid() || n < 7 || reply.size() < n)
        return {FrameError::Timeout, 0};
    const QByteArrayView r = reply.first(n);

    // A wrong CRC passes for "FC10", as a wrong sum does in the maker format.
    if (!crcMatches(r) && !request.fc10)
        return {FrameError::Checksum, 0};

    const quint8 function = at(r, 1);
    // Any other function code counts as an exception when its top bit is set, and as a mismatch
    // otherwise.
    if (function != kModbusRead && function != kModbusWrite)
        return {(function & 0x80) ? FrameError::Exception : FrameError::Mismatch, 0};
    const quint8 asked = request.read ? kModbusRead : kModbusWrite;
    // A broadcast may be answered by any station on the line.
    if (function != asked || (!request.broadcast && at(r, 0) != request.station))
        return {FrameError::Mismatch, 0};

    if (function == kModbusRead) {
        // "FC10" answers with its long form; its byte count is not one register's.
        if (at(r, 2) != 2 && !request.fc10)
            return {FrameError::Mismatch, 0};
        // The register value sits in bytes 3 and 4, after station, function and byte count.
        return {FrameError::None, word(r, 3)};
    }
    // A write echo must name the same register; the value it echoes in bytes 4 and 5 is returned.
    if (word(r, 2) != request.comNo)
        return {FrameError::Mismatch, 0};
    return {FrameError::None, word(r, 4)};
}

ReplyResult ParseReply(QByteArrayView reply, const Frame& request)
{
    return request.protocol == Protocol::Modbus ? ParseModbusReply(reply, request)
                                                : ParseMakerReply(reply, request);
}

DisplayReply ParseDisplayReply(QByteArrayView reply, const Frame& request)
{
    DisplayReply result;
    // Only display requests are tested for an exception, and the test itself rejects anything but
    // Modbus.
    if (request.display && IsModbusExceptionReply(reply, request)) {
        result.error = FrameError::Exception;
        return result;
    }
    const int n = request.replyLength;
    if (!request.isValid() || !request.display || reply.size() < n) {
        result.error = FrameError::Timeout;
        return result;
    }
    const QByteArrayView r = reply.first(n);
    int dataAt;
    if (request.protocol == Protocol::Modbus) {
        if (!crcMatches(r)) {
            result.error = FrameError::Checksum;
            return result;
        }
        const quint8 function = at(r, 1);
        if (function != kModbusRead) {
            result.error = (function & 0x80) ? FrameError::Exception : FrameError::Mismatch;
            return result;
        }
        if ((!request.broadcast && at(r, 0) != request.station)
            || at(r, 2) != kDisplayDataBytes + kDisplayStatusBytes) {
            result.error = FrameError::Mismatch;
            return result;
        }
        dataAt = 3;
    } else {
        // Unlike ParseMakerReply, the sum is enforced here even for "FC10".
        if (Checksum8(r.first(n - 1)) != at(r, n - 1)) {
            result.error = FrameError::Checksum;
            return result;
        }
        const int letterAt = 1 + request.addressBytes;
        if (upper(at(r, letterAt)) != 'R' || word(r, letterAt + 1) != request.comNo) {
            result.error = FrameError::Mismatch;
            return result;
        }
        dataAt = letterAt + 3;
    }
    // The display bytes and then the status bytes follow the byte count (Modbus) or the number
    // (maker).
    for (int i = 0; i < kDisplayDataBytes; ++i)
        result.data.display[size_t(i)] = at(r, dataAt + i);
    for (int i = 0; i < kDisplayStatusBytes; ++i)
        result.data.status[size_t(i)] = at(r, dataAt + kDisplayDataBytes + i);
    return result;
}

// Upper-case hex with single spaces: bytes 0x01, 0xAB give "01 AB"; empty input gives an empty
// string.
QString HexBytes(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes.toByteArray().toHex(' ').toUpper());
}

} // namespace tarvel
