#pragma once

#include "jobs/monitor/MonitorSetup.h"

#include <functional>

namespace tarvel {

class IniFile;
struct ModelSelection;

// Section "Monitor" of the settings file: the channel set-up, the sweep
// time, the vertical range, the zoom and the trigger.
void EraseMonitorSettings(IniFile& settings);

// Reads the section into the set-up. Settings saved for another type (as
// NormaliseTypeName compares) or another CPU version are erased first, so
// every key takes its default. Entries that fail their validation take the
// bound (out of range) or the default (no number), without a message.
// `measureLinkCycle` runs after the sweep time is read, before the counters
// need the link cycle.
void LoadMonitorSettings(IniFile& settings, const ModelSelection& selection, const MonitorCatalog& catalog,
                         const ParameterStore& store, MonitorSetup& setup,
                         const std::function<void(MonitorSetup&)>& measureLinkCycle = {});

void SaveMonitorSettings(IniFile& settings, const ModelSelection& selection, const MonitorSetup& setup);

} // namespace tarvel
