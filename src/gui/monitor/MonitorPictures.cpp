/*
 * Writes the monitor chart to a picture file with a legend strip on its left. legendLines gathers
 * each named channel's name and trace colour, and legendWidth sizes the strip from the widest
 * name. paintPicture fills the strip, draws the boxed legend, then shifts the painter and renders
 * the chart beside it. WriteChartPicture hides unnamed traces only while painting, then restores
 * them and replots. It writes to a hidden file beside the target and renames it over the target
 * only when every step succeeded.
 */
#include "monitor/MonitorPictures.h"

#include "monitor/MonitorChart.h"

#include <QFileInfo>
#include <QSvgGenerator>

namespace tarvel::gui {

namespace {

constexpr int kMargin = 10;    // around the legend and between it and the chart
constexpr int kSwatch = 16;    // the colour line before each name

struct LegendLine {
    QString name;
    QColor colour;
};

// Channels are taken in order 0..9 and an empty name skips one, so legend line i is not
// necessarily channel i.
QList<LegendLine> legendLines(MonitorChart& chart, const std::array<QString, 10>& names)
{
    QList<LegendLine> lines;
    for (int c = 0; c < 10; ++c)
        if (!names[size_t(c)].isEmpty())
            lines.append({names[size_t(c)], chart.trace(c)->pen().color()});
    return lines;
}

// Worked number: a widest name of 80 pixels gives 10 + 16 + 6 + 80 + 10 + 10 = 132 pixels.
int legendWidth(MonitorChart& chart, const QList<LegendLine>& lines)
{
    const QFontMetrics metrics(chart.font());
    int widest = 0;
    for (const LegendLine& l : lines)
        widest = qMax(widest, metrics.horizontalAdvance(l.name));
    // The legend's box, its margin, the colour line and the gap to the chart.
    return kMargin + kSwatch + 6 + widest + kMargin + kMargin;
}

// The legend at the left, one line per recorded trace, then the chart at its own size.
void paintPicture(MonitorChart& chart, QCPPainter& painter, const QList<LegendLine>& lines, int legend)
{
    const QFontMetrics metrics(chart.font());
    const int lineHeight = metrics.height() + 4;
    // The strip uses the plot's background brush, or white when the plot has none, over the
    // chart's full height.
    painter.fillRect(QRect(0, 0, legend, chart.height()), chart.axisRect()->backgroundBrush().style() == Qt::NoBrush
                                                               ? QBrush(Qt::white)
                                                               : chart.axisRect()->backgroundBrush());
    if (!lines.isEmpty()) {
        // The box starts 5 pixels in and 10 down. It is 10 pixels narrower than the strip and 10 +
        // n × lineHeight high, e.g. 70 for three lines of 20.
        const QRect box(kMargin / 2, kMargin, legend - kMargin, kMargin + lines.size() * lineHeight);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::white);
        painter.drawRect(box);
        painter.setFont(chart.font());
        for (int i = 0; i < lines.size(); ++i) {
            // The vertical centre of line i; the swatch and the text are both placed on it.
            const int y = box.top() + kMargin / 2 + i * lineHeight + lineHeight / 2;
            painter.setPen(QPen(lines.at(i).colour, 2));
            painter.drawLine(QLineF(box.left() + kMargin / 2, y, box.left() + kMargin / 2 + kSwatch, y));
            painter.setPen(Qt::black);
            painter.drawText(QRect(box.left() + kMargin / 2 + kSwatch + 6, y - lineHeight / 2, legend, lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, lines.at(i).name);
        }
    }
    // Everything after this is drawn right of the strip, so the picture is chart.width() + legend
    // wide.
    painter.translate(legend, 0);
    chart.toPainter(&painter, chart.width(), chart.height());
}

} // namespace

int PictureLegendWidth(MonitorChart& chart, const std::array<QString, 10>& names)
{
    return legendWidth(chart, legendLines(chart, names));
}

WriteResult WriteChartPicture(MonitorChart& chart, const QString& path, MonitorFileKind kind,
                              const std::array<QString, 10>& names)
{
    const QList<LegendLine> lines = legendLines(chart, names);
    const int legend = legendWidth(chart, lines);
    // Only the recorded traces are in the picture.
    std::array<bool, 10> visible{};
    for (int c = 0; c < 10; ++c) {
        visible[size_t(c)] = chart.trace(c)->visible();
        chart.trace(c)->setVisible(visible[size_t(c)] && !names[size_t(c)].isEmpty());
    }
    const int width = chart.width() + legend;
    const int height = chart.height();
    const QFileInfo info(path);
    // Written beside the target and renamed: a failed picture never replaces a good one.
    const QString temporary = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part");
    bool ok = false;
    // The SVG's size and view box are both the picture's pixel size, so one unit is one screen
    // pixel.
    if (kind == MonitorFileKind::Vector) {
        QSvgGenerator svg;
        svg.setFileName(temporary);
        svg.setSize(QSize(width, height));
        svg.setViewBox(QRect(0, 0, width, height));
        svg.setTitle(QStringLiteral("Monitoring"));
        QCPPainter painter;
        ok = painter.begin(&svg);
        if (ok) {
            paintPicture(chart, painter, lines, legend);
            ok = painter.end();
        }
    } else if (kind == MonitorFileKind::Bitmap || kind == MonitorFileKind::Jpeg) {
        QImage image(width, height, QImage::Format_RGB888);
        image.fill(Qt::white);
        QCPPainter painter;
        ok = painter.begin(&image);
        if (ok) {
            paintPicture(chart, painter, lines, legend);
            ok = painter.end();
        }
        // The file is saved only if painting succeeded.
        ok = ok && (kind == MonitorFileKind::Bitmap ? image.save(temporary, "BMP") : image.save(temporary, "JPG", 100));
    }
    // Visibility is restored before the outcome is checked, so a failed write still leaves the
    // chart as it was.
    for (int c = 0; c < 10; ++c)
        chart.trace(c)->setVisible(visible[size_t(c)]);
    chart.replot();

    WriteResult result;
    if (ok) {
        // QFile::rename fails when the target exists, so the old picture is removed first.
        QFile::remove(path);
        ok = QFile::rename(temporary, path);
    }
    // On any failure the temporary file is removed and the error names the target path.
    if (!ok) {
        QFile::remove(temporary);
        result.error = QStringLiteral("The picture could not be written: ") + path;
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace tarvel::gui
