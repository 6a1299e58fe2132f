#pragma once

#include "jobs/LinkDetector.h"
#include "jobs/StartSelection.h"

namespace tarvel {

class AppContext;

// The start window's creation: the language preselected, then either the
// stored model (no serial traffic) or a search of the ports and the
// identification of the inverter found, with the lists of `lists` selected.
// Before a search the port entries are mapped afresh from section "Ports" and
// the devices `listDevices` finds (by default those of this machine). A search
// called off through `cancel` ends with the stored choice, as if none had run.
StartWindowResult PrepareStartWindow(AppContext& ctx, CommLink& link, StartSelection& lists, const Catalog& catalog,
                                     const DeviceLister& listDevices = {},
                                     const std::atomic<bool>* cancel = nullptr);

// Closing the start window: the language, type, capacity and CPU version become
// the model selection (paths and decimal comma follow), "Default" keeps their
// positions, and after a search on a machine with a usable port "Comms" keeps
// the link that answered (or the defaults on the first usable port). The
// settings are changed in memory; the caller saves them and reloads the link
// settings from them.
ModelSelection StoreStartSelection(AppContext& ctx, const StartSelection& lists, const StartWindowResult& result);

} // namespace tarvel
