#pragma once

#include "jobs/report/ReportFrame.h"

#include <QList>
#include <QString>

#include <array>

namespace tarvel {

enum class TableView;

enum class ReportAlign { Left, Centre, Right };

struct ReportColumn {
    QString header;
    double start = 0; // fraction of the band width where the column and its rule begin
    ReportAlign align = ReportAlign::Left;
};

constexpr int kReportColumns = 9;
using ReportLine = std::array<QString, kReportColumns>;

// The printed parameter table: one line per parameter the table's view shows,
// in store order. Texts only; the desktop program and the command line draw it.
struct ParameterReport {
    // Title, number, function, default, set value, lower and upper limit, unit, notes.
    enum Column { Title, ComNo, Function, Default, Value, Low, High, Unit, Notes };

    ReportFrame frame;
    std::array<ReportColumn, kReportColumns> columns;
    QList<ReportLine> lines;
    int valueColor = 0; // of the set value column: blue x 65536 + green x 256 + red
};

// The report of the parameters 0..ShownLastIndex that `view` shows. Limits that
// name another parameter follow its current value, as the table shows them.
ParameterReport BuildParameterReport(const Workspace& ws, const PageSettings& page, TableView view,
                                     const QString& comment, const QDateTime& printedAt);

} // namespace tarvel
