#pragma once

#include "protocol/Frames.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tarvel::sim {

// A request as the inverter receives it.
struct SimRequest {
    Protocol protocol = Protocol::Maker;
    bool headerless = false;
    bool hasAddress = false;  // maker's address byte present
    quint8 address = 0;       // maker's address byte, or the MODBUS-RTU station
    bool longValue = false;   // maker's 'L'
    quint8 command = 0;       // maker's letter, or the MODBUS-RTU function
    quint16 comNo = 0;        // communication number = register
    quint32 value = 0;        // the value of a write
    quint16 count = 1;        // registers of a MODBUS-RTU read
    QByteArray bytes;         // the frame as received

    bool isWrite() const
    {
        return protocol == Protocol::Maker ? command != 'R' : command == kModbusWrite;
    }
};

struct ScanResult {
    enum Kind { NeedMore, Request, Skip };
    Kind kind = NeedMore;
    int length = 0;  // bytes the request takes, or bytes to skip
    SimRequest request;
};

// Looks for a request at the start of the received bytes. Frames are told
// apart by their content (the maker's '/' or command letter, the MODBUS-RTU
// function) and accepted only with a right checksum or CRC; a byte that
// cannot start one is skipped so that the scan finds its way back into step.
ScanResult scanRequest(QByteArrayView received, bool maker, bool modbus);

// Replies. The maker's reply repeats the request's header, address byte, 'L',
// command letter and communication number; the header-less request gets the
// full reply.
QByteArray makerValueReply(const SimRequest& request, quint32 value);
QByteArray makerDisplayReply(const SimRequest& request, const DisplayData& data);
QByteArray modbusReadReply(quint8 station, const QByteArray& registerBytes);
QByteArray modbusWriteReply(quint8 station, quint16 reg, quint16 value);
QByteArray modbusExceptionReply(quint8 station, quint8 function, quint8 code);

// The ten bytes of the display read: eight display bytes, two status bytes.
QByteArray displayBytes(const DisplayData& data);

} // namespace tarvel::sim
