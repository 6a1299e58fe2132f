/*
 * Draws the monitor report on a single page through ReportBands: the page header, the chart scaled
 * to fit, the settings in two columns, a ruled table with a header band and one coloured row per
 * line, and a page 1 of 1 footer. A running y in band units stacks each part under the last. The
 * chart gets only the height that the parts below it leave free.
 */
#include "print/MonitorReportPages.h"

#include "print/ReportBands.h"
#include "print/ReportPage.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <cmath>

namespace tarvel::gui {

const std::array<double, MonitorReport::kColumns> MonitorReportPages::kColumnStarts = {0.0,  0.06, 0.14, 0.43, 0.51,
                                                                                        0.59, 0.69, 0.79, 0.89};

MonitorReportPages::MonitorReportPages(MonitorReport report, QImage chart, QString fontFamily)
    : m_report(std::move(report)), m_chart(std::move(chart)), m_fontFamily(std::move(fontFamily))
{
}

QPageLayout MonitorReportPages::pageLayout() const
{
    return ReportPageLayout(m_report.frame.page);
}

int MonitorReportPages::paint(QPagedPaintDevice& device, QPainter& painter) const
{
    const ReportBands bands(m_report.frame, m_fontFamily, device);
    const double cell = bands.cell();
    const double width = bands.width();
    // Only the chart is drawn straight with the painter, so its band coordinates are turned into
    // device units by the logical dpi divided by 72.
    const double scale = device.logicalDpiY() / 72.0;
    bands.drawPageHeader(painter);
    double y = bands.top() + cell / 2;

    // The settings and the channel lines need their room; the picture takes what is left, up to its own shape.
    const int settingRows = int((m_report.settings.size() + 1) / 2);
    // This is the height kept under the chart: the settings rows plus their gap, the header band
    // (cell + 3), one cell per line and one spare cell. With five settings, four lines and a cell
    // of 12, that is 48 + 15 + 48 + 12 = 123.
    const double below = cell * (settingRows + 1) + cell + 3 + cell * m_report.lines.size() + cell;
    if (!m_chart.isNull()) {
        double w = width;
        // The chart starts at full width with the image's own aspect ratio. When that is taller
        // than the room, the height drops to the room and the width follows, so a 1000×600 image
        // on a 500 band with 200 of room becomes about 333×200.
        double h = w * m_chart.height() / qMax(1, m_chart.width());
        const double room = bands.bottom() - y - below;
        if (h > room && room > 0) {
            h = room;
            w = h * m_chart.width() / qMax(1, m_chart.height());
        }
        painter.drawImage(QRectF(0, y * scale, w * scale, h * scale), m_chart);
        y += h + cell / 2;
    }

    // Settings in two columns: caption, then its value.
    for (int i = 0; i < m_report.settings.size(); ++i) {
        // Even entries take the left half and odd ones the right, two per row.
        const double x = (i % 2) * width / 2;
        const double row = y + (i / 2) * cell;
        const MonitorReport::Setting& s = m_report.settings.at(i);
        bands.drawText(painter, QRectF(x, row, width * 0.2, cell), s.caption, Qt::AlignLeft);
        bands.drawText(painter, QRectF(x + width * 0.2, row, width * 0.3, cell), s.value, Qt::AlignLeft);
    }
    y += settingRows * cell + cell;

    std::array<double, MonitorReport::kColumns + 1> x{};
    for (int c = 0; c < MonitorReport::kColumns; ++c)
        x[size_t(c)] = std::trunc(kColumnStarts[size_t(c)] * width);
    x[MonitorReport::kColumns] = width;
    const auto columnWidth = [&](int c) { return x[size_t(c) + 1] - x[size_t(c)]; };
    const double headerTop = y;
    bands.drawRule(painter, 0, headerTop, width, headerTop);
    for (int c = 0; c < MonitorReport::kColumns; ++c) {
        const QString& h = m_report.headers[size_t(c)];
        bands.drawWhole(painter, QRectF(x[size_t(c)], headerTop, columnWidth(c), cell - 1), h, Qt::AlignHCenter,
                        bands.fittingFont({h}, columnWidth(c)));
    }
    bands.drawRule(painter, 0, headerTop + cell - 1, width, headerTop + cell - 1);
    y = headerTop + cell + 3;
    bands.drawRule(painter, 0, y, width, y);
    for (const MonitorReport::Line& line : m_report.lines) {
        const QColor colour = ReportColor(line.colour);
        for (int c = 0; c < MonitorReport::kColumns; ++c) {
            const QRectF rect(x[size_t(c)], y, columnWidth(c), cell);
            const QString& text = line.cells[size_t(c)];
            // The title cell is left aligned in the standard font. Columns up to Monitor are
            // centred and later ones right aligned, each with a font fitted to its column width.
            if (c == MonitorReport::Title)
                bands.drawText(painter, rect, text, Qt::AlignLeft, colour);
            else
                bands.drawWhole(painter, rect, text, c <= MonitorReport::Monitor ? Qt::AlignHCenter : Qt::AlignRight,
                                bands.fittingFont({text}, columnWidth(c)), colour);
        }
        y += cell;
        bands.drawRule(painter, 0, y, width, y);
    }
    // Vertical rules go at every column edge, the right border included, from the header top down
    // to the last row.
    for (double rule : x)
        bands.drawRule(painter, rule, headerTop, rule, y);
    bands.drawFooter(painter, 1, 1);
    return 1;
}

} // namespace tarvel::gui
