#pragma once

// Test-side frame helpers: checksummed byte strings and well-formed replies
// written out field by field, independent of the parser under test.

#include "protocol/Frames.h"

#include <QByteArray>

namespace tarvel::test {

inline QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text));
}

inline QByteArray withSum(QByteArray b)
{
    b.append(char(Checksum8(b)));
    return b;
}

inline QByteArray withCrc(QByteArray b)
{
    const quint16 crc = Crc16Modbus(b);
    b.append(char(crc & 0xFF));
    b.append(char(crc >> 8));
    return b;
}

inline QByteArray corrupt(QByteArray b)
{
    b[b.size() - 1] = char(b.at(b.size() - 1) ^ 0x5A);
    return b;
}

// What a well-behaved inverter answers to `request`.
inline QByteArray replyTo(const Frame& request, quint32 value, quint8 address = 1)
{
    QByteArray b;
    const auto word = [&b](quint16 w) {
        b.append(char(w >> 8));
        b.append(char(w & 0xFF));
    };
    if (request.protocol == Protocol::Maker) {
        b.append(char(kFrameHeader));
        if (!request.identification && request.addressBytes)
            b.append(char(address));
        if (request.longValue && !request.identification)
            b.append(char(kLongMark));
        b.append(char(request.command));
        word(request.comNo);
        if (request.longValue && !request.identification)
            word(quint16(value >> 16));
        word(quint16(value & 0xFFFF));
        while (b.size() < request.replyLength - 1)
            b.append('\0'); // the rest of the long "FC10" form
        return withSum(b);
    }
    b.append(char(request.broadcast ? address : request.station));
    if (request.read) {
        b.append(char(kModbusRead));
        b.append(char(2));
    } else {
        b.append(char(kModbusWrite));
        word(request.comNo);
    }
    word(quint16(value & 0xFFFF));
    return withCrc(b);
}

} // namespace tarvel::test
