#include "jobs/monitor/ItemReadSpec.h"

#include "jobs/monitor/MonitorItems.h"
#include "link/CommLink.h"
#include "store/ParameterStore.h"
#include "store/ValueEncoding.h"

namespace tarvel {

ItemReadSpec MakeItemReadSpec(const ParameterStore& store, const MonitorItemKey& key)
{
    ItemReadSpec spec;
    spec.comNo = key.comNo;
    spec.bitNumber = key.bitNumber;
    spec.row = store.FindComNoRow(key.comNo);
    if (spec.row >= 0) {
        const ParameterDefinition& d = store.definition(spec.row);
        spec.width = d.Byte.trimmed().toInt();
        // A "Low" that is no integer counts as 0: the value is read unsigned.
        spec.lowerLimit = d.Low.trimmed().toLongLong();
        spec.scale = MulOf(d);
        spec.mulText = d.Mul;
    }
    return spec;
}

QString ReadingText(quint32 reply, bool longValue, bool isSigned)
{
    if (longValue)
        return isSigned ? QString::number(qint32(reply)) : QString::number(reply);
    return isSigned ? QString::number(qint16(reply & 0xFFFF)) : QString::number(reply & 0xFFFF);
}

ChannelReading ReadChannelText(CommLink& link, const ItemReadSpec& spec)
{
    const ExchangeResult r = link.ComTransact(spec.row, QString(), QStringLiteral("R"));
    ChannelReading reading;
    reading.error = r.error;
    if (r.ok())
        reading.text = ReadingText(r.value, spec.isLong(), spec.isSigned());
    return reading;
}

} // namespace tarvel
