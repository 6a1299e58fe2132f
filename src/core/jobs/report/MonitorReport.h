#pragma once

#include "jobs/report/ReportFrame.h"

#include <QList>
#include <QString>

#include <array>

namespace tarvel {

class MonitorTraces;
struct MonitorCatalog;
struct MonitorSetup;

// The printed monitor report: the recording's settings as caption and value,
// then one line per channel row of the monitoring window in the channel's
// trace colour. Texts only; the desktop program draws it below the chart.
struct MonitorReport {
    enum Column { Channel, Monitor, Title, Multi, Offset, Min, Max, Start, Stop };
    static constexpr int kColumns = 9;

    struct Setting {
        QString caption;
        QString value; // ": " and the value, or ": -"
    };
    struct Line {
        std::array<QString, kColumns> cells;
        int colour = 0; // blue x 65536 + green x 256 + red
    };

    ReportFrame frame;
    QList<Setting> settings;
    std::array<QString, kColumns> headers;
    QList<Line> lines;
};

// What the monitoring window shows that the set-up does not hold: its entries'
// texts as they stand, and the sample count "Print" hands over.
struct MonitorReportView {
    QString timeText;  // the time per division of the current mode
    QString zoomText;  // the scope in per cent
    QString levelText; // the trigger marker's hint
    QString delayText;
    std::array<QString, 10> multiplierTexts;
    std::array<QString, 10> offsetTexts;
    int pointCount = 0;
};

// Lines for 10 channel rows less one for each status display; the four
// value columns are filled for a ticked channel whose trace holds the point
// they name, "-" otherwise.
MonitorReport BuildMonitorReport(const Workspace& ws, const PageSettings& page, const QString& comment,
                                 const QDateTime& printedAt, const MonitorSetup& setup, const MonitorCatalog& catalog,
                                 const MonitorTraces& traces, const MonitorReportView& view);

} // namespace tarvel
