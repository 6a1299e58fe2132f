/*
 * Scripted inverter answering requests on the fake serial port. respond ignores any frame on
 * another device, counts the rest, and drops a frame whose baud rate or parity differ. It then
 * checks framing and checksum for its protocol, stores any written value, and replies from its
 * value table. attach installs respond as the port's responder.
 */
#pragma once

// A scripted inverter behind the fake port: answers well-formed requests of
// its protocol on its line settings and device, from a table of values.

#include "FakeSerialPort.h"
#include "ReplyBytes.h"

#include <QHash>

namespace tarvel::test {

struct FakeInverter {
    QString device = QStringLiteral("/dev/ttyS2");
    Protocol protocol = Protocol::Maker;
    int baudRate = 9600;
    Parity parity = Parity::Even;
    QHash<quint16, quint16> values;
    QList<quint16> silentOn; // numbers it never answers
    int requests = 0;        // every request it saw on its device
    int answered = 0;

    void set(quint16 comNo, quint16 value) { values.insert(comNo, value); }

    FakeSerialPort::Reply respond(const QByteArray& q, const LineSettings& line, const QString& dev)
    {
        if (dev != device)
            return {};
        ++requests;
        // requests counts frames on the right device even when the line settings do not match,
        // while answered counts only the replies sent.
        if (line.baudRate != baudRate || line.parity != parity)
            return {};
        const auto u = [&q](int i) { return quint8(q.at(i)); };
        QByteArray reply;
        if (protocol == Protocol::Maker) {
            // A Maker frame is the header, a letter, a two-byte number, an optional two-byte value
            // and a trailing 8-bit sum over all the bytes before it.
            if (q.size() < 5 || u(0) != kFrameHeader || Checksum8(q.left(q.size() - 1)) != u(q.size() - 1))
                return {};
            const quint8 letter = u(1);
            const quint16 comNo = quint16(u(2) << 8 | u(3));
            if (silentOn.contains(comNo))
                return {};
            // Any letter other than R that carries a value writes it, so the reply echoes the new
            // value.
            if (letter != 'R' && q.size() >= 7)
                values.insert(comNo, quint16(u(4) << 8 | u(5)));
            // Numbers that were never set read as 0.
            const quint16 v = values.value(comNo);
            reply = withSum(QByteArray() + char(kFrameHeader) + char(letter) + char(comNo >> 8) + char(comNo & 0xFF)
                            + char(v >> 8) + char(v & 0xFF));
        } else {
            // A Modbus request is exactly 8 bytes to the default station, with its CRC stored low
            // byte first.
            if (q.size() != 8 || u(0) != kDefaultStation || Crc16Modbus(q.left(6)) != quint16(u(6) | u(7) << 8))
                return {};
            const quint16 comNo = quint16(u(2) << 8 | u(3));
            if (silentOn.contains(comNo))
                return {};
            if (u(1) == kModbusWrite) {
                values.insert(comNo, quint16(u(4) << 8 | u(5)));
                // A write is answered by echoing the request.
                reply = q;
            } else {
                const quint16 v = values.value(comNo);
                // Any function other than a write is answered as a read, with a byte count of 2
                // and the value.
                reply = withCrc(QByteArray() + char(kDefaultStation) + char(kModbusRead) + char(2) + char(v >> 8)
                                + char(v & 0xFF));
            }
        }
        ++answered;
        return {{8, reply}};
    }

    void attach(FakeSerialPort& port)
    {
        // The lambda captures this, so the inverter must not be moved or destroyed while the port
        // can still call it.
        port.setResponder([this](const QByteArray& q, const LineSettings& line, const QString& dev) {
            return respond(q, line, dev);
        });
    }
};

} // namespace tarvel::test
