/*
 * Decides, for each decoded request, whether this inverter answers, and builds the reply bytes by
 * reading or writing the SimInverter. It records in ReplyShape where the address and communication
 * number sit, and SimServer hands that shape to the fault plan.
 */
#include "SimResponder.h"

namespace tarvel::sim {

namespace {

QString comNoText(quint16 comNo)
{
    return QStringLiteral("%1").arg(comNo, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

SimResponder::SimResponder(SimInverter& inverter, int number, bool station1)
    : m_inverter(inverter), m_number(number), m_station1(station1)
{
}

QByteArray SimResponder::answer(const SimRequest& r, ReplyShape* shape, QString* silence)
{
    shape->isModbus = r.protocol == Protocol::Modbus;
    if (r.protocol == Protocol::Maker) {
        // A maker request without an address, or with the broadcast address, is taken as meant for
        // this inverter.
        if (r.hasAddress && r.address != kMakerBroadcast && r.address != m_number) {
            *silence = QStringLiteral("for inverter number %1").arg(r.address);
            return {};
        }
        shape->addressOffset = r.hasAddress ? 1 : -1;
        // Offset of the communication number in the reply: past the first byte, the address byte
        // if any, one more byte when longValue, and one further byte. An addressed short request
        // gives 3.
        shape->comNoOffset = 1 + (r.hasAddress ? 1 : 0) + (r.longValue ? 1 : 0) + 1;
        // The display read is answered from the panel's rendering rather than SimInverter::read,
        // and its layout has no longValue byte.
        if (r.command == 'R' && r.comNo == comno::Display) {
            shape->comNoOffset = 1 + (r.hasAddress ? 1 : 0) + 1;
            return makerDisplayReply(r, m_inverter.display());
        }
        const SimInverter::Result res =
            r.isWrite() ? m_inverter.write(r.comNo, r.value, r.command == 'W') : m_inverter.read(r.comNo);
        if (res.access == SimInverter::Access::Unknown) {
            *silence = QStringLiteral("unknown communication number %1").arg(comNoText(r.comNo));
            return {};
        }
        return makerValueReply(r, res.value);
    }

    const quint8 station = r.address;
    // Besides the inverter's own number, kDefaultStation and the broadcast station are always
    // accepted.
    const bool ours = station == kDefaultStation || station == kModbusBroadcast || station == m_number
        || (m_station1 && station == 1);
    if (!ours) {
        *silence = QStringLiteral("for station %1").arg(station);
        return {};
    }
    shape->addressOffset = 0;
    if (r.command == kModbusRead) {
        // A count outside 1..125 gets exception 3 before any register is read.
        if (r.count < 1 || r.count > 125)
            return modbusExceptionReply(station, r.command, 0x03);
        QByteArray data;
        const DisplayData display = m_inverter.display();
        const QByteArray displayData = displayBytes(display);
        for (int i = 0; i < r.count; ++i) {
            const quint16 reg = quint16(r.comNo + i);
            const int displayWord = int(reg) - int(comno::Display);
            // The five registers from comno::Display are served from the display bytes, two bytes
            // each, so one read can mix display and inverter data.
            if (displayWord >= 0 && displayWord < 5) {
                data += displayData.mid(displayWord * 2, 2);
                continue;
            }
            const SimInverter::Result res = m_inverter.read(reg);
            // One unknown register anywhere in the range fails the whole read with exception 2.
            if (res.access == SimInverter::Access::Unknown)
                return modbusExceptionReply(station, r.command, 0x02);
            // High byte first.
            data.append(char(res.value >> 8));
            data.append(char(res.value & 0xFF));
        }
        return modbusReadReply(station, data);
    }
    // MODBUS-RTU carries no RAM/EEPROM choice: a written parameter is kept.
    shape->comNoOffset = 2;
    const SimInverter::Result res = m_inverter.write(r.comNo, r.value, true);
    if (res.access == SimInverter::Access::Unknown)
        return modbusExceptionReply(station, r.command, 0x02);
    // Echoes the value from the write's result rather than the request's.
    return modbusWriteReply(station, r.comNo, quint16(res.value));
}

} // namespace tarvel::sim
