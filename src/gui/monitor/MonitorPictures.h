#pragma once

#include "jobs/monitor/MonitorFileNames.h"
#include "text/TextFile.h"

#include <QStringList>
#include <array>

namespace tarvel::gui {

class MonitorChart;

// A picture of the chart as shown, at its size, with a legend at its left:
// one line per recorded trace with its item name. `names` is empty for a
// channel that is not ticked (its trace is left out). The chart is as before
// afterwards. Bitmap, JPEG (quality 100) or the vector picture (SVG).
WriteResult WriteChartPicture(MonitorChart& chart, const QString& path, MonitorFileKind kind,
                              const std::array<QString, 10>& names);

// How much wider than the chart a picture is: the legend and its margins.
int PictureLegendWidth(MonitorChart& chart, const std::array<QString, 10>& names);

} // namespace tarvel::gui
