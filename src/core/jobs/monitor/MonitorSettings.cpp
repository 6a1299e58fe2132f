/*
 * Loads, saves and erases the "Monitor" section of the settings file. Per-channel keys are a name
 * followed by the 1-based channel number, so CH1..CH10 map to Item1..Item10 and so on. Loading
 * first compares the saved model identity and erases the section on a mismatch. It then reads the
 * channel rows, the sweep time, runs the link-cycle callback, reads the enable boxes and recounts,
 * and finally reads the range and trigger keys. Saving writes the same keys along with the
 * Inv1..Inv3 identity keys that the next load compares.
 */
#include "jobs/monitor/MonitorSettings.h"

#include "catalog/ModelSelection.h"
#include "jobs/monitor/MonitorEntries.h"
#include "jobs/monitor/MonitorItems.h"
#include "settings/IniFile.h"

namespace tarvel {

namespace {

const QString kSection = QStringLiteral("Monitor");

// For example, key("Item", 3) gives "Item3".
QString key(const char* name, int n)
{
    return QLatin1String(name) + QString::number(n);
}

} // namespace

void EraseMonitorSettings(IniFile& settings)
{
    // With every key removed, each read in LoadMonitorSettings falls back to its default.
    for (const QString& k : settings.keys(kSection))
        settings.removeKey(kSection, k);
}

void LoadMonitorSettings(IniFile& settings, const ModelSelection& selection, const MonitorCatalog& catalog,
                         const ParameterStore& store, MonitorSetup& setup,
                         const std::function<void(MonitorSetup&)>& measureLinkCycle)
{
    // Missing identity keys read as "-"; only Inv1 and Inv3 are compared, and the saved capacity
    // (Inv2) plays no part.
    const QString savedType = settings.readString(kSection, QStringLiteral("Inv1"), QStringLiteral("-"));
    const QString savedCpu = settings.readString(kSection, QStringLiteral("Inv3"), QStringLiteral("-"));
    if (NormaliseTypeName(savedType) != NormaliseTypeName(selection.type) || savedCpu != selection.cpu)
        EraseMonitorSettings(settings);

    for (int c = 0; c < kMonitorChannels; ++c) {
        const int n = c + 1;
        MonitorChannel& ch = setup.channels[size_t(c)];
        // The default item is the channel index, as in DefaultMonitorSetup.
        int item = settings.readInteger(kSection, key("Item", n), c);
        // An index the catalogue does not have cannot be shown: the first item instead.
        if (item < 0 || item >= catalog.itemCount())
            item = 0;
        ch.item = item;
        // This must run before the unit key is read, because it sets unitChangeAvailable. The unit
        // choice is then applied a second time, since unitChange changes after ApplyItemChoice
        // already set the label.
        ApplyItemChoice(setup, catalog, store, c);
        ch.unitChange = ch.unitChangeAvailable && settings.readBool(kSection, key("Unit", n), false);
        ApplyUnitChoice(setup, catalog, c);
        const MonitorEntry multi =
            ValidateMultiplierEntry(settings.readString(kSection, key("Bi", n), QStringLiteral("1")));
        // No number gives position 10, which is multiplier 1.0. Saving writes multiplier() with
        // one decimal, so position 15 is stored as "1.5".
        ch.multiplierPosition = multi.check == MonitorEntry::NotNumber ? 10 : multi.value;
        const MonitorEntry offset =
            ValidateIntegerEntry(settings.readString(kSection, key("Plus", n), QStringLiteral("0")), 0, 500, true);
        ch.offset = offset.check == MonitorEntry::NotNumber ? 0 : offset.value;
        // The colour is stored as an integer and is not checked against any range.
        ch.colour = settings.readInteger(kSection, key("MonCh", n), kDefaultChannelColours[size_t(c)]);
    }

    // The entry is checked against sweepMinimumMs as the set-up holds it now, before the recount
    // below. When there is no number, the set-up keeps its current sweep time and text.
    const MonitorEntry time =
        ValidateSweepTime(settings.readString(kSection, QStringLiteral("Time"), QStringLiteral("25")),
                          setup.sweepMinimumMs);
    if (time.check != MonitorEntry::NotNumber) {
        setup.sweepPositionMs = time.value;
        setup.sweepText = time.shownText;
    }
    // Runs before the recount, so RecountChannels computes the minimum sweep from the measured
    // LinkCycleTime.
    if (measureLinkCycle)
        measureLinkCycle(setup);

    for (int c = 0; c < kMonitorChannels; ++c)
        setup.channels[size_t(c)].enabled = settings.readBool(kSection, key("Select", c + 1), c < 5);
    RecountChannels(setup);

    // The vertical maximum must lie in 100..500 and defaults to 100.
    const MonitorEntry max = ValidateIntegerEntry(settings.readString(kSection, QStringLiteral("Max"), QStringLiteral("100")), 100, 500);
    setup.maxValue = max.check == MonitorEntry::NotNumber ? 100 : max.value;
    setup.zoom = settings.readBool(kSection, QStringLiteral("Zoom"), false);
    // Channel and slope are clamped rather than validated, so a stored TrigCh of 12 becomes 9
    // (CH10) and a slope of 5 becomes 2 (Both).
    setup.trigger.channel = qBound(0, settings.readInteger(kSection, QStringLiteral("TrigCh"), 0), kMonitorChannels - 1);
    setup.trigger.slope = qBound(0, settings.readInteger(kSection, QStringLiteral("TrigSlope"), 0), 2);
    const MonitorEntry level = ValidateIntegerEntry(settings.readString(kSection, QStringLiteral("TrigLv"), QStringLiteral("0")), 0, 500);
    setup.trigger.level = level.check == MonitorEntry::NotNumber ? 0 : level.value;
    // The trigger delay is a percentage of the sweep, 0..100.
    const MonitorEntry delay = ValidateIntegerEntry(settings.readString(kSection, QStringLiteral("TrigPos"), QStringLiteral("0")), 0, 100);
    setup.trigger.delayPercent = delay.check == MonitorEntry::NotNumber ? 0 : delay.value;
    setup.trigger.use = settings.readBool(kSection, QStringLiteral("Trig"), false);
}

// Writes every key that LoadMonitorSettings reads, plus Inv2, which it does not compare.
void SaveMonitorSettings(IniFile& settings, const ModelSelection& selection, const MonitorSetup& setup)
{
    settings.writeString(kSection, QStringLiteral("Inv1"), selection.type);
    settings.writeString(kSection, QStringLiteral("Inv2"), selection.capacity);
    settings.writeString(kSection, QStringLiteral("Inv3"), selection.cpu);
    for (int c = 0; c < kMonitorChannels; ++c) {
        const int n = c + 1;
        const MonitorChannel& ch = setup.channels[size_t(c)];
        settings.writeBool(kSection, key("Select", n), ch.enabled);
        settings.writeInteger(kSection, key("Item", n), ch.item);
        settings.writeBool(kSection, key("Unit", n), ch.unitChange);
        settings.writeString(kSection, key("Bi", n), QString::number(ch.multiplier(), 'f', 1));
        settings.writeString(kSection, key("Plus", n), QString::number(ch.offset));
        settings.writeInteger(kSection, key("MonCh", n), ch.colour);
    }
    // The sweep is saved as its shown text rather than in ms; loading parses that text again
    // through ValidateSweepTime.
    settings.writeString(kSection, QStringLiteral("Time"), setup.sweepText);
    settings.writeString(kSection, QStringLiteral("Max"), QString::number(setup.maxValue));
    settings.writeBool(kSection, QStringLiteral("Zoom"), setup.zoom);
    settings.writeBool(kSection, QStringLiteral("Trig"), setup.trigger.use);
    settings.writeInteger(kSection, QStringLiteral("TrigCh"), setup.trigger.channel);
    settings.writeInteger(kSection, QStringLiteral("TrigSlope"), setup.trigger.slope);
    settings.writeString(kSection, QStringLiteral("TrigLv"), QString::number(setup.trigger.level));
    settings.writeString(kSection, QStringLiteral("TrigPos"), QString::number(setup.trigger.delayPercent));
}

} // namespace tarvel
