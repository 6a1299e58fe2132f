/*
 * Builds the monitoring catalogue of the selected model from four sections of the info file, then
 * fills in the rated voltage and current the unit change converts with. LoadMonitorItems reads the
 * sections and stops with message 8 when the item section is empty. It computes rated values only
 * when a unit section exists, and it notes whether both the run and the stop command parameters
 * are present. Rated values come from live reads when a link is given, otherwise from the class
 * default or the stored parameter value.
 */
#include "jobs/monitor/MonitorItems.h"

#include "document/Workspace.h"
#include "interaction/Messenger.h"
#include "jobs/monitor/ItemReadSpec.h"
#include "link/CommLink.h"
#include "settings/IniFile.h"
#include "store/ParameterStore.h"
#include "store/ValueEncoding.h"

namespace tarvel {

namespace {

// The keys of a section in file order and their values; an empty value takes
// the default.
void readSection(const IniFile& ini, const QString& section, const QString& def, QStringList* keys,
                 QStringList* values)
{
    // Every key is appended even when its value is empty, so the key and value lists stay the same
    // length and aligned by index.
    for (const QString& key : ini.keys(section)) {
        const QString value = ini.readString(section, key);
        keys->append(key);
        values->append(value.isEmpty() ? def : value);
    }
}

// The read value of a parameter in its unit, or nothing when the read failed.
std::optional<double> readScaled(CommLink& link, const ParameterStore& store, int row)
{
    MonitorItemKey key;
    key.comNo = store.definition(row).ComNo;
    const ItemReadSpec slot = MakeItemReadSpec(store, key);
    const ChannelReading r = ReadChannelText(link, slot);
    if (!r.ok())
        return std::nullopt;
    // The link's text is in raw units, and dividing by the spec's scale gives the value in its
    // unit: "2000" with scale 10 gives 200.
    return r.text.toDouble() / slot.scale;
}

double storedScaled(const ParameterStore& store, int row)
{
    // The same conversion as a live read, applied to the stored value and the definition's
    // multiplier.
    return NumberOf(store.state(row).Value) / MulOf(store.definition(row));
}

} // namespace

MonitorItemKey ParseMonitorItemKey(const QString& key)
{
    MonitorItemKey k;
    // "FD06-1" gives comNo "FD06" and bit "1"; mid(5, 2) takes at most two digits. A fifth
    // character other than '-' leaves bitNumber empty, so the key counts as a value item.
    k.comNo = key.left(4);
    if (key.size() > 4 && key.at(4) == QLatin1Char('-'))
        k.bitNumber = key.mid(5, 2);
    return k;
}

bool MonitorCatalog::unitChangeAvailable(int item) const
{
    const QString unit = convertedUnit(item);
    if (unit == QLatin1String("(-)"))
        return false;
    // "(-)" never converts; "(A)" needs a known rated current; "(V)" and any other unit always
    // may.
    return unit != QLatin1String("(A)") || ratedCurrentKnown;
}

QString NormaliseTypeName(const QString& typeName)
{
    QString s = typeName;
    // Up to ten characters from position 6 go, so "RVE402(HV)" becomes "RVE402".
    if (s.contains(QLatin1String("RVE402(")))
        s.remove(6, 10);
    return s;
}

MonitorCatalog ReadMonitorCatalog(const IniFile& info, const QString& type, const QString& langPrefix)
{
    MonitorCatalog c;
    const QString lang = QStringLiteral(" (") + langPrefix + QLatin1Char(')');
    readSection(info, type + QStringLiteral(" Monitor") + lang, QStringLiteral("99"), &c.AryMonNo, &c.itemNames);
    readSection(info, type + QStringLiteral(" Monitor Unit"), QStringLiteral("(-)"), &c.UnitBuff0, &c.UnitBuff2);
    // Dropping the first two characters of each unit key yields the native units in the same order
    // as UnitBuff2.
    for (const QString& key : c.UnitBuff0)
        c.UnitBuff1.append(key.mid(2));
    readSection(info, type + QStringLiteral(" Alarm") + lang, QStringLiteral("-"), &c.fc91BuffNo, &c.fc91Buff);
    readSection(info, type + QStringLiteral(" Trip") + lang, QStringLiteral("-"), &c.fc90BuffNo, &c.fc90Buff);
    return c;
}

void ComputeRatedValues(MonitorCatalog& catalog, const ParameterStore& store, const QString& capacity, CommLink* link)
{
    // Character 6 of the capacity name ("-1K5-2") is the voltage class; class 3 counts as 2.
    const QChar classChar = capacity.size() > 5 ? capacity.at(5) : QChar();
    // For "-1K5-2" the character at index 5 is '2', which gives 200 V; '3' also gives 200 V. A
    // missing or non-digit character gives class 0, so the default is 0 V.
    int voltageClass = classChar.isDigit() ? classChar.digitValue() : 0;
    if (voltageClass == 3)
        voltageClass = 2;
    const double defaultVoltage = voltageClass * 100.0;

    const int voltageRow = store.FindComNoRow(QStringLiteral("FE71"));
    std::optional<double> voltage;
    if (voltageRow >= 0 && link)
        voltage = readScaled(*link, store, voltageRow);
    // A missing "FE71" row, a null link or a failed read all fall back to the class default.
    catalog.RatedVoltage = float(voltage.value_or(defaultVoltage));

    int currentRow = store.FindComNoRow(QStringLiteral("FE70"));
    if (currentRow < 0)
        currentRow = store.FindComNoRow(QStringLiteral("FB58"));
    // With no current parameter, RatedCurrent stays 0 and unitChangeAvailable refuses every "(A)"
    // item.
    catalog.ratedCurrentKnown = currentRow >= 0;
    if (currentRow < 0) {
        catalog.RatedCurrent = 0;
        return;
    }
    std::optional<double> current;
    if (link)
        current = readScaled(*link, store, currentRow);
    // A null link or a failed read falls back to the stored value.
    catalog.RatedCurrent = float(current.value_or(storedScaled(store, currentRow)));
}

MonitorCatalog LoadMonitorItems(const Workspace& ws, CommLink* link)
{
    const IniFile info = IniFile::load(ws.paths.infoFile(), ws.codec);
    MonitorCatalog catalog = ReadMonitorCatalog(info, ws.selection.type, ws.selection.langPrefix());
    if (!catalog.hasItems()) {
        Messenger(ws.prompter(), ws.store.messages).show(8, MessageIcon::Warning);
        return catalog;
    }
    // Without a unit section the rated values keep their zero defaults.
    if (catalog.hasUnits())
        ComputeRatedValues(catalog, ws.store, ws.selection.capacity, link);
    catalog.runStopAvailable = ws.store.FindComNoRow(QStringLiteral("FA10")) >= 0
        && ws.store.FindComNoRow(QStringLiteral("FA11")) >= 0;
    return catalog;
}

} // namespace tarvel
