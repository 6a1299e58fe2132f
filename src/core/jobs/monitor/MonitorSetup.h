#pragma once

#include "jobs/monitor/ItemReadSpec.h"

#include <QString>
#include <array>

namespace tarvel {

struct EnvironmentOptions;
class ParameterStore;
struct MonitorCatalog;

constexpr int kMonitorChannels = 10;
// At most this many points are stored over all channels of a sweep.
constexpr int kMonitorPointBudget = 1250;

// The default colours of CH1..CH10 as Windows colour integers (blue x 65536 + green x 256 + red).
constexpr std::array<int, kMonitorChannels> kDefaultChannelColours = {
    255, 16711680, 65280, 16711935, 16776960, 128, 8388608, 32768, 8388736, 8421376};

// One channel row of the setting page.
struct MonitorChannel {
    bool enabled = false;    // "CH1".."CH10" ticked
    int item = 0;            // index into the catalogue
    bool unitChange = false; // "Unit Chg."
    bool unitChangeAvailable = false;
    int multiplierPosition = 10; // "Multi." up-down, 1..100: multiplier = position x 0.1
    int offset = 0;              // "Offset", 0..500, chart units
    int colour = 255;
    bool rowShown = true;        // false while a status slot takes the row
    QString unitLabel = QStringLiteral("(-)");

    double multiplier() const { return multiplierPosition * 0.1; }
};

// "Use Level Trigger" and the "Trigger Setting" group.
struct TriggerSetting {
    enum Slope { Up = 0, Down = 1, Both = 2 };
    bool use = false;
    int channel = 0;      // "TrigCh", CH1..CH10 as 0..9
    int slope = Up;
    int level = 0;        // chart units, 0..500
    int delayPercent = 0; // 0..100
};

// Everything the monitoring window's set-up says, as the recording takes it.
struct MonitorSetup {
    std::array<MonitorChannel, kMonitorChannels> channels;
    std::array<ItemReadSpec, kReadSlots> slots;

    bool AlarmChk = false;
    bool TripChk = false;
    bool TripDatas = false;

    int ActiveCount = 0;
    int SlotCount = kMonitorChannels;
    int PointsPerChannel = 0;
    int TerminalLevel = 15;

    // Sweep time per division: the up-down in ms and the edit's text.
    int sweepMinimumMs = 500;
    int sweepPositionMs = 25000;
    QString sweepText = QStringLiteral("25");
    int MeanExchangeTime = 0;
    int LinkCycleTime = 500;

    int maxValue = 100; // "Max."
    bool zoom = false;
    TriggerSetting trigger;

    // Recorded: ticked and its row shown.
    bool isActive(int channel) const
    {
        return channels[size_t(channel)].enabled && channels[size_t(channel)].rowShown;
    }
    double secondsPerDivision() const { return sweepPositionMs / 1000.0; }
};

// The default set-up: CH1..CH5 ticked, items 0..9, multiplier 1, offset 0,
// the default colours.
MonitorSetup DefaultMonitorSetup();

// After the item list of a channel changed: its read description and unit
// change availability, then ApplyUnitChoice.
void ApplyItemChoice(MonitorSetup& setup, const MonitorCatalog& catalog, const ParameterStore& store, int channel);
// The unit label: the converted unit when the unit change is ticked, else the native one.
void ApplyUnitChoice(MonitorSetup& setup, const MonitorCatalog& catalog, int channel);
// Counters after a change of the enable boxes or of the status slots: the
// active count, the points per channel and the minimum sweep time (which
// the sweep time is moved to).
void RecountChannels(MonitorSetup& setup);
// The status slots from the options "Display Alarm", "Display Trip" and
// "Display Data at Trip" (each only when the model has the section): the
// rows they take are hidden, then RecountChannels.
void AssignStatusSlots(MonitorSetup& setup, const MonitorCatalog& catalog, const ParameterStore& store,
                       const EnvironmentOptions& options);

// The shown value of a base value: the free unit factor, else the unit
// change to amperes or volts of the rated value, else the value itself.
double DisplayValue(const MonitorSetup& setup, const MonitorCatalog& catalog, const EnvironmentOptions& options,
                    int channel, double value);

// The options' status displays, each only when the model has its section.
bool AlarmDisplayOn(const MonitorCatalog& catalog, const EnvironmentOptions& options);
bool TripDisplayOn(const MonitorCatalog& catalog, const EnvironmentOptions& options);
bool TripDataDisplayOn(const MonitorCatalog& catalog, const EnvironmentOptions& options);

} // namespace tarvel
