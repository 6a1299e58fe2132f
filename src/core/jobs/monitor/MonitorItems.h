#pragma once

#include <QString>
#include <QStringList>

namespace tarvel {

class CommLink;
class IniFile;
class ParameterStore;
class Workspace;

// An item key of "Info.ini": four characters of communication number,
// optionally "-" and a bit number of one or two digits ("FD06-1").
struct MonitorItemKey {
    QString comNo;
    QString bitNumber; // empty for a value item
    bool isBitItem() const { return !bitNumber.isEmpty(); }
};
MonitorItemKey ParseMonitorItemKey(const QString& key);

// What the selected model can monitor: the four monitor sections of its
// "Info.ini", each in file order (the position of an entry is its index),
// and the rated values the unit change converts with.
struct MonitorCatalog {
    QStringList AryMonNo;  // item keys
    QStringList itemNames;
    QStringList UnitBuff0; // unit section keys
    QStringList UnitBuff1; // native unit: the keys without their first two characters
    QStringList UnitBuff2; // converted unit: "(A)", "(V)" or "(-)"
    QStringList fc91BuffNo, fc91Buff; // alarm bits: keys and names
    QStringList fc90BuffNo, fc90Buff; // trip codes (decimal text) and names

    float RatedVoltage = 0;
    float RatedCurrent = 0;
    // Neither "FE70" nor "FB58" is in the model: there is nothing to convert
    // a current with, so "(A)" items offer no unit change.
    bool ratedCurrentKnown = true;
    // "FA10" and "FA11" are both in the model (the run and stop commands).
    bool runStopAvailable = false;

    int itemCount() const { return int(AryMonNo.size()); }
    bool hasItems() const { return !AryMonNo.isEmpty(); }
    bool hasUnits() const { return !UnitBuff0.isEmpty(); }
    bool hasAlarms() const { return !fc91BuffNo.isEmpty(); }
    bool hasTrips() const { return !fc90BuffNo.isEmpty(); }

    QString itemName(int item) const { return itemNames.value(item, QStringLiteral("99")); }
    QString nativeUnit(int item) const { return UnitBuff1.value(item, QStringLiteral("(-)")); }
    QString convertedUnit(int item) const { return UnitBuff2.value(item, QStringLiteral("(-)")); }
    // Whether the unit change box of an item can be ticked.
    bool unitChangeAvailable(int item) const;
    // Index of an item key, or -1.
    int itemIndex(const QString& key) const { return int(AryMonNo.indexOf(key)); }
};

// The four sections for type `type` and language prefix `langPrefix`; no
// link, no rated values.
MonitorCatalog ReadMonitorCatalog(const IniFile& info, const QString& type, const QString& langPrefix);

// "RVE402(HV)" and "RVE402(LV)" compare as "RVE402".
QString NormaliseTypeName(const QString& typeName);

// The rated voltage (from "FE71", else 100 V per voltage class of the
// capacity name) and current (from "FE70", else "FB58"; the stored value
// when the read fails or the link is down). `link` null: the link is down.
void ComputeRatedValues(MonitorCatalog& catalog, const ParameterStore& store, const QString& capacity,
                        CommLink* link);

// The catalogue of the workspace's model with its rated values. An empty
// item section is told with message 8: monitoring is then unavailable.
// `link` null: the link is down (the caller's link check failed).
MonitorCatalog LoadMonitorItems(const Workspace& ws, CommLink* link);

} // namespace tarvel
