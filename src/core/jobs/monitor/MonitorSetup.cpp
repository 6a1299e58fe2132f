/*
 * Builds the default set-up and keeps the fields derived from it in step: each channel's read
 * description and unit label from the catalogue, the counters and minimum sweep, and the alarm and
 * trip slots from the options. It also turns base values into shown values. ApplyItemChoice ends
 * by calling ApplyUnitChoice, and AssignStatusSlots ends by calling RecountChannels, so the
 * counters take the slots into account.
 */
#include "jobs/monitor/MonitorSetup.h"

#include "jobs/monitor/MonitorItems.h"
#include "settings/EnvironmentOptions.h"
#include "store/ParameterStore.h"

namespace tarvel {

MonitorSetup DefaultMonitorSetup()
{
    MonitorSetup s;
    for (int c = 0; c < kMonitorChannels; ++c) {
        MonitorChannel& ch = s.channels[size_t(c)];
        ch.enabled = c < 5;
        ch.item = c;
        ch.colour = kDefaultChannelColours[size_t(c)];
    }
    return s;
}

void ApplyItemChoice(MonitorSetup& setup, const MonitorCatalog& catalog, const ParameterStore& store, int channel)
{
    MonitorChannel& ch = setup.channels[size_t(channel)];
    // Each channel's read description sits in the slot with the same index as the channel.
    setup.slots[size_t(channel)] = MakeItemReadSpec(store, ParseMonitorItemKey(catalog.AryMonNo.value(ch.item)));
    ch.unitChangeAvailable = catalog.unitChangeAvailable(ch.item);
    // A tick left over from a previous item cannot stay set on an item that has no converted unit.
    if (!ch.unitChangeAvailable)
        ch.unitChange = false;
    ApplyUnitChoice(setup, catalog, channel);
}

void ApplyUnitChoice(MonitorSetup& setup, const MonitorCatalog& catalog, int channel)
{
    MonitorChannel& ch = setup.channels[size_t(channel)];
    ch.unitLabel = ch.unitChange ? catalog.convertedUnit(ch.item) : catalog.nativeUnit(ch.item);
}

void RecountChannels(MonitorSetup& setup)
{
    // Each status slot in use takes one of the ten slots; with both on, SlotCount is 8.
    setup.SlotCount = kMonitorChannels - (setup.AlarmChk ? 1 : 0) - (setup.TripChk ? 1 : 0);
    int active = 0;
    for (int c = 0; c < kMonitorChannels; ++c)
        active += setup.isActive(c) ? 1 : 0;
    // Status slots count as active. For example, five ticked channels plus the alarm slot give 6.
    setup.ActiveCount = active + (setup.AlarmChk ? 1 : 0) + (setup.TripChk ? 1 : 0);
    // With nothing active, the previous counters are kept, and the division below never sees zero.
    if (setup.ActiveCount > 0) {
        // Integer division: 1250 / 6 gives 208 points per channel.
        setup.PointsPerChannel = kMonitorPointBudget / setup.ActiveCount;
        // With LinkCycleTime 500 and 6 active, the minimum is 500 × 6 × 5 = 15000 ms, and
        // sweepText becomes "15.0".
        setup.sweepMinimumMs = setup.LinkCycleTime * setup.ActiveCount * 5;
        setup.sweepPositionMs = setup.sweepMinimumMs;
        setup.sweepText = QString::number(setup.sweepMinimumMs / 1000.0, 'f', 1);
    }
}

bool AlarmDisplayOn(const MonitorCatalog& catalog, const EnvironmentOptions& options)
{
    return options.MonAlrmDisp && catalog.hasAlarms();
}

bool TripDisplayOn(const MonitorCatalog& catalog, const EnvironmentOptions& options)
{
    return options.MonTripDisp && catalog.hasTrips();
}

bool TripDataDisplayOn(const MonitorCatalog& catalog, const EnvironmentOptions& options)
{
    return options.MonTripDataDisp && catalog.hasTrips();
}

void AssignStatusSlots(MonitorSetup& setup, const MonitorCatalog& catalog, const ParameterStore& store,
                       const EnvironmentOptions& options)
{
    const bool alarm = AlarmDisplayOn(catalog, options);
    const bool trip = TripDisplayOn(catalog, options);
    // The slots take rows from the bottom: either slot hides CH10's row, and both together hide
    // CH9's row as well.
    setup.channels[9].rowShown = !(alarm || trip);
    setup.channels[8].rowShown = !(alarm && trip);
    setup.AlarmChk = alarm;
    if (alarm)
        setup.slots[kAlarmSlot] = MakeItemReadSpec(store, {QStringLiteral("FC91"), QString()});
    setup.TripChk = trip;
    if (trip)
        setup.slots[kTripSlot] = MakeItemReadSpec(store, {QStringLiteral("FC90"), QString()});
    RecountChannels(setup);
    // This does not depend on TripChk: it needs only its own option and a model with trips.
    setup.TripDatas = TripDataDisplayOn(catalog, options);
}

double DisplayValue(const MonitorSetup& setup, const MonitorCatalog& catalog, const EnvironmentOptions& options,
                    int channel, double value)
{
    // The free unit factor applies to every channel, ticked or not; a ValMulti of 150 gives value
    // × 1.5.
    if (options.FreeUnitMon)
        return value * (options.ValMulti / 100.0);
    const MonitorChannel& ch = setup.channels[size_t(channel)];
    // Only an enabled channel with the unit change ticked is converted, from a percentage of the
    // rated value. Value 50 with a RatedCurrent of 20 gives 10 A; any other converted unit leaves
    // the value unchanged.
    if (ch.enabled && ch.unitChange) {
        const QString unit = catalog.convertedUnit(ch.item);
        if (unit == QLatin1String("(A)"))
            return value * catalog.RatedCurrent * 0.01;
        if (unit == QLatin1String("(V)"))
            return value * catalog.RatedVoltage * 0.01;
    }
    return value;
}

} // namespace tarvel
