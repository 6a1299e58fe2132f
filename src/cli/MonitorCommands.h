#pragma once

#include "CliContext.h"

namespace tarvel::cli {

// monitor --channel N=KEY ... (--sweep S | --trigger CH,LEVEL,SLOPE,DELAY --sweep S
//         | --continuous MIN,SEC) --out FILE [--alarm] [--trip]
int runMonitor(CliContext& ctx);
// info: the inverter information report.
int runInfo(CliContext& ctx);

} // namespace tarvel::cli
