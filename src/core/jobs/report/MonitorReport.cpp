/*
 * Builds the printed monitor report from captions in the workspace language, the set-up, the
 * window's texts and the traces. The report holds six setting rows, nine column headers, and one
 * line per channel row. Each line carries minimum, maximum, start and stop values, formatted like
 * the value boxes.
 */
#include "jobs/report/MonitorReport.h"

#include "catalog/MainWindowCaptions.h"
#include "document/Workspace.h"
#include "jobs/monitor/MonitorItems.h"
#include "jobs/monitor/MonitorSetup.h"
#include "jobs/monitor/MonitorTraces.h"
#include "jobs/monitor/MonitorValues.h"

#include <algorithm>

namespace tarvel {

namespace {

QString caption(const Workspace& ws, const char* section, const char* key, const char* english)
{
    // The English text is handed over as the caption's fallback.
    return captionText(ws.language, QLatin1String(section), QLatin1String(key), QLatin1String(english));
}

QString slopeText(const Workspace& ws, int slope)
{
    // Slope 1 is Down and 2 is Both; any other value shows as Up.
    switch (slope) {
    case 1: return caption(ws, "Monitor", "Item72", "Down");
    case 2: return caption(ws, "Monitor", "Item73", "Both");
    default: return caption(ws, "Monitor", "Item71", "Up");
    }
}

} // namespace

MonitorReport BuildMonitorReport(const Workspace& ws, const PageSettings& page, const QString& comment,
                                 const QDateTime& printedAt, const MonitorSetup& setup, const MonitorCatalog& catalog,
                                 const MonitorTraces& traces, const MonitorReportView& view)
{
    MonitorReport r;
    r.frame = BuildReportFrame(ws, page, comment, printedAt);
    const QString colon = QStringLiteral(": ");
    const QString none = QStringLiteral(": -");
    const bool trigger = setup.trigger.use;
    r.settings.append({caption(ws, "Monitor", "Label22", "Time"),
                       colon + view.timeText + caption(ws, "Monitor", "Label23", "(s/div)")});
    r.settings.append({caption(ws, "Monitor", "Label24", "Zoom"), colon + view.zoomText + QStringLiteral("(%)")});
    r.settings.append({caption(ws, "Monitor", "Label81", "Trigger Sourse"),
                       trigger ? colon + QStringLiteral("CH") + QString::number(setup.trigger.channel + 1) : none});
    r.settings.append({caption(ws, "Monitor", "Label83", "Trigger Level"), trigger ? colon + view.levelText : none});
    r.settings.append({caption(ws, "Monitor", "Label82", "Trigger Slope"),
                       trigger ? colon + slopeText(ws, setup.trigger.slope) : none});
    // The delay is shown only at full zoom, when the zoom text is exactly "100" after trimming,
    // and only with the trigger on.
    const bool fullView = view.zoomText.trimmed() == QLatin1String("100");
    r.settings.append({caption(ws, "Monitor", "Label84", "Trigger Delay"),
                       trigger && fullView ? colon + view.delayText : none});

    r.headers = {QStringLiteral("CH"),
                 caption(ws, "PrintMon", "Label2", "Monitor"),
                 caption(ws, "PrintMon", "label3", "Title"),
                 caption(ws, "PrintMon", "Label4", "Multi."),
                 caption(ws, "PrintMon", "Label5", "Offset"),
                 caption(ws, "PrintMon", "Label6", "Min."),
                 caption(ws, "PrintMon", "Label7", "Max."),
                 caption(ws, "PrintMon", "Label8", "Start"),
                 caption(ws, "PrintMon", "Label9", "Stop")};

    // With both the alarm and the trip display ticked, 8 lines are built for channels 0..7; the
    // last rows belong to the status displays.
    const int lineCount = kMonitorChannels - (setup.AlarmChk ? 1 : 0) - (setup.TripChk ? 1 : 0);
    const QString dash = QStringLiteral("-");
    for (int c = 0; c < lineCount; ++c) {
        const MonitorChannel& ch = setup.channels[size_t(c)];
        MonitorReport::Line line;
        line.colour = ch.colour;
        line.cells[MonitorReport::Channel] = QString::number(c + 1);
        line.cells[MonitorReport::Monitor] = ch.enabled ? QStringLiteral("ON") : QStringLiteral("OFF");
        line.cells[MonitorReport::Title] = catalog.itemName(ch.item);
        line.cells[MonitorReport::Multi] = view.multiplierTexts[size_t(c)];
        line.cells[MonitorReport::Offset] = view.offsetTexts[size_t(c)];
        for (int k = MonitorReport::Min; k <= MonitorReport::Stop; ++k)
            line.cells[size_t(k)] = dash;
        const int n = traces.size(c);
        // Values are given only for a ticked channel, a positive handed-over count and a non-empty
        // trace.
        if (ch.enabled && view.pointCount > 0 && n > 0) {
            // The traces keep base values: (y - offset) / multiplier without rounding.
            const auto text = [&](double v) {
                return FormatMonitorValue(setup.slots[size_t(c)].mulText, v, ws.DecimalComma);
            };
            // Minimum and maximum span the whole trace, not only the first pointCount points.
            double lo = traces.point(c, 0).value, hi = lo;
            for (int i = 1; i < n; ++i) {
                const double v = traces.point(c, i).value;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
            line.cells[MonitorReport::Min] = text(lo);
            line.cells[MonitorReport::Max] = text(hi);
            line.cells[MonitorReport::Start] = text(traces.point(c, 0).value);
            // Stop is point pointCount - 1 and stays "-" when the trace is shorter: a count of 500
            // with 300 points leaves it "-".
            if (view.pointCount - 1 < n)
                line.cells[MonitorReport::Stop] = text(traces.point(c, view.pointCount - 1).value);
        }
        r.lines.append(line);
    }
    return r;
}

} // namespace tarvel
