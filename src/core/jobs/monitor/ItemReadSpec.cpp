/*
 * Describes how a monitor item is read from its parameter row and turns raw replies into decimal
 * text by width and sign. MakeItemReadSpec fills the slot and ReadChannelText uses it for one "R"
 * exchange.
 */
#include "jobs/monitor/ItemReadSpec.h"

#include "jobs/monitor/MonitorItems.h"
#include "link/CommLink.h"
#include "store/ParameterStore.h"
#include "store/ValueEncoding.h"

namespace tarvel {

ItemReadSpec MakeItemReadSpec(const ParameterStore& store, const MonitorItemKey& key)
{
    ItemReadSpec slot;
    slot.comNo = key.comNo;
    slot.bitNumber = key.bitNumber;
    // For a missing number the row is -1, and width, limit and scale keep their defaults: 16-bit,
    // unsigned, scale 1.
    slot.row = store.FindComNoRow(key.comNo);
    if (slot.row >= 0) {
        const ParameterDefinition& d = store.definition(slot.row);
        // A "Byte" that is not an integer gives 0, which counts as 16-bit.
        slot.width = d.Byte.trimmed().toInt();
        // A "Low" that is no integer counts as 0: the value is read unsigned.
        slot.lowerLimit = d.Low.trimmed().toLongLong();
        slot.scale = MulOf(d);
        slot.mulText = d.Mul;
    }
    return slot;
}

QString ReadingText(quint32 reply, bool longValue, bool isSigned)
{
    if (longValue)
        return isSigned ? QString::number(qint32(reply)) : QString::number(reply);
    // Short values drop the high half. For example, reply 0x0001FFFF gives "-1" when signed and
    // "65535" when unsigned.
    return isSigned ? QString::number(qint16(reply & 0xFFFF)) : QString::number(reply & 0xFFFF);
}

ChannelReading ReadChannelText(CommLink& link, const ItemReadSpec& slot)
{
    const ExchangeResult r = link.ComTransact(slot.row, QString(), QStringLiteral("R"));
    ChannelReading reading;
    reading.error = r.error;
    // On a failed exchange the text stays "0" and the error field carries the reason, so callers
    // must check ok() before trusting the number.
    if (r.ok())
        reading.text = ReadingText(r.value, slot.isLong(), slot.isSigned());
    return reading;
}

} // namespace tarvel
