#include "jobs/monitor/InverterInfo.h"

#include "document/Workspace.h"
#include "interaction/Messenger.h"
#include "jobs/InverterIdentity.h"
#include "jobs/TransferResult.h"
#include "jobs/monitor/ItemReadSpec.h"
#include "jobs/monitor/MonitorItems.h"
#include "jobs/monitor/MonitorValues.h"
#include "link/CommLink.h"
#include "store/ValueEncoding.h"

namespace tarvel {

namespace {

// Both reports read their headings from this section: key 0 for the information report and key 1
// for the trip report.
const QString kSection = QStringLiteral("InverterInfo");

struct InfoReading {
    QString text;  // the reading in decimal, by width and sign
    double value;  // the reading / "Mul"
};

// Signed when the resolved lower limit is negative; a failed read gives 0
// and is shown as such.
InfoReading readInfo(const ParameterStore& store, CommLink& link, int row)
{
    const ParameterDefinition& d = store.definition(row);
    const ExchangeResult r = link.ComTransact(row, QString(), QStringLiteral("R"));
    InfoReading reading;
    // The sign comes from the resolved lower limit in the store's state, not from the definition's
    // "Low". For example, a 16-bit reply 0xFFFE reads "-2" when signed and "65534" when unsigned.
    reading.text = ReadingText(r.value, d.isLongValue(), NumberOf(store.state(row).LValue) < 0);
    // The text is parsed back and divided by the multiplier, so a reading of "1234" with a
    // multiplier of 10 gives 123.4.
    reading.value = reading.text.toDouble() / MulOf(d);
    return reading;
}

QString tripName(const MonitorCatalog& items, const QString& code)
{
    // fc90BuffNo and fc90Buff are parallel lists: the code's position in the first picks the name
    // in the second. The result is "-" when the code is absent or the name list is shorter.
    const qsizetype at = items.fc90BuffNo.indexOf(code);
    return at >= 0 ? items.fc90Buff.value(at, QStringLiteral("-")) : QStringLiteral("-");
}

} // namespace

bool ReadInverterInfo(Workspace& ws, CommLink& link, const Catalog& catalog, const MonitorCatalog& items,
                      TransferResult& result)
{
    // The display is cleared before the key check, so a refused report leaves it empty.
    result.ResultDisp.clear();
    const QStringList keys = ws.language.keys(kSection);
    if (keys.isEmpty()) {
        Messenger(ws.prompter(), ws.store.messages).show(8, MessageIcon::Warning);
        return false;
    }
    // Key 0 gives the heading. Key 1 belongs to the trip report and is skipped here.
    result.ResultDisp << ws.language.readString(kSection, keys.first(), QStringLiteral("-"));
    (void)link.writeUnlock();

    InverterIdentity identity(link, ws.store, catalog, ws.prompter());
    QString lastType;
    bool typeSeen = false;
    // The loop starts at 2 to pass over both headings.
    for (qsizetype i = 2; i < keys.size(); ++i) {
        const QString& label = keys.at(i);
        // The value of a "cr" key is never read; it only yields a blank line.
        if (label.startsWith(QLatin1String("cr"))) {
            result.ResultDisp << QString();
            continue;
        }
        // The key is the shown label and its value is the communication number to read.
        const QString comNo = ws.language.readString(kSection, label, QStringLiteral("-"));
        const int row = ws.store.FindComNoRow(comNo);
        QString text = QStringLiteral("-");
        if (row >= 0) {
            const InfoReading r = readInfo(ws.store, link, row);
            if (comNo == QLatin1String("FB07")) {
                // The FB07 reading names the inverter type. The type is remembered for a later
                // FB05 line, so FB07 must come first in the section.
                lastType = identity.IdentifyInverterType(ShortestDecimalText(r.value), true);
                typeSeen = true;
                text = lastType;
            } else if (comNo == QLatin1String("FB05")) {
                // Without a type line before it there is no type to name the capacity of.
                text = typeSeen ? identity.IdentifyCapacity(lastType, ShortestDecimalText(r.value)) : QStringLiteral("-");
            } else if (comNo == QLatin1String("FE10") || comNo == QLatin1String("FE11")
                       || comNo == QLatin1String("FE12") || comNo == QLatin1String("FE13")) {
                // FE10 to FE13 hold trip codes. Their raw decimal text, not the scaled value, is
                // looked up in the trip name list.
                text = tripName(items, r.text);
            } else if (comNo == QLatin1String("FE14")) {
                // FE14 is shown times 100, so 0.25 is shown as "25".
                text = ShortestDecimalText(r.value * 100, ws.DecimalComma);
            } else {
                // Every other line is formatted with the decimals its "Mul" text implies.
                text = FormatMonitorValue(ws.store.definition(row).Mul, r.value, ws.DecimalComma);
            }
        }
        // The label and the value are joined with no separator, so the label in the language file
        // must carry its own spacing.
        result.ResultDisp << label + text;
    }
    return true;
}

void ReadTripSnapshot(Workspace& ws, CommLink& link, const MonitorCatalog& items, TransferResult& result)
{
    const QStringList keys = ws.language.keys(kSection);
    // With fewer than two keys the heading is "-".
    const QString heading = keys.size() > 1 ? ws.language.readString(kSection, keys.at(1), QStringLiteral("-"))
                                            : QStringLiteral("-");
    // An existing report keeps every line but the first. Only the heading is swapped, and the trip
    // lines follow after a blank line.
    if (result.ResultDisp.isEmpty())
        result.ResultDisp << heading;
    else
        result.ResultDisp[0] = heading;
    result.ResultDisp << QString();
    for (int i = 0; i < items.itemCount(); ++i) {
        // The item key gives a communication number and, for a bit item, a bit number.
        const MonitorItemKey key = ParseMonitorItemKey(items.AryMonNo.at(i));
        const int row = ws.store.FindComNoRow(key.comNo);
        QString text = QStringLiteral("-");
        if (row >= 0) {
            const InfoReading r = readInfo(ws.store, link, row);
            if (key.isBitItem()) {
                ItemReadSpec slot;
                // The slot carries only the width and the bit number, which are what ReadingBitSet
                // needs to test one bit of the reading taken as an integer.
                slot.width = ws.store.definition(row).isLongValue() ? 4 : 2;
                slot.bitNumber = key.bitNumber;
                text = ReadingBitSet(slot, r.text.toLongLong()) ? QStringLiteral("ON") : QStringLiteral("OFF");
            } else {
                text = FormatMonitorValue(ws.store.definition(row).Mul, r.value, ws.DecimalComma);
            }
        }
        result.ResultDisp << items.itemName(i) + QStringLiteral(" : ") + text;
    }
}

bool InverterInfoCommand(Workspace& ws, CommLink& link, const Catalog& catalog, const MonitorCatalog& items,
                         TransferResult& result)
{
    // When the link check fails, the transfer mode and the result stay as they were.
    if (!link.CheckComLink()) {
        Messenger(ws.prompter(), ws.store.messages).show(3, MessageIcon::Warning);
        return false;
    }
    // The mode is set before the report, so code keyed on the transfer mode treats this result as
    // inverter information.
    ws.flags.mode = TransferMode::Info;
    (void)ReadInverterInfo(ws, link, catalog, items, result);
    return true;
}

} // namespace tarvel
