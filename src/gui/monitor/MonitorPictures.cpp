#include "monitor/MonitorPictures.h"

#include "monitor/MonitorChart.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QSvgGenerator>

namespace tarvel::gui {

namespace {

// Shows the legend in a column of its own left of the plot, with the ticked
// traces only, while it lives.
class LegendShown {
public:
    LegendShown(MonitorChart& chart, const std::array<QString, 10>& names) : m_chart(chart)
    {
        QCPLegend* legend = chart.legend;
        for (int c = 0; c < 10; ++c) {
            QCPGraph* g = chart.trace(c);
            m_names[size_t(c)] = g->name();
            m_visible[size_t(c)] = g->visible();
            const bool ticked = !names[size_t(c)].isEmpty();
            g->setVisible(ticked && m_visible[size_t(c)]);
            if (ticked) {
                g->setName(names[size_t(c)]);
                g->addToLegend();
            }
        }
        legend->setBorderPen(QPen(Qt::black));
        legend->setBrush(QBrush(Qt::white));
        legend->setMargins(QMargins(10, 10, 10, 10));
        chart.axisRect()->insetLayout()->take(legend);
        chart.plotLayout()->insertColumn(0);
        chart.plotLayout()->addElement(0, 0, legend);
        chart.plotLayout()->setColumnStretchFactor(0, 0.0001);
        legend->setVisible(true);
        legend->setLayer(QStringLiteral("legend"));
    }
    ~LegendShown()
    {
        QCPLegend* legend = m_chart.legend;
        m_chart.plotLayout()->take(legend);
        m_chart.plotLayout()->simplify();
        m_chart.axisRect()->insetLayout()->addElement(legend, Qt::AlignRight | Qt::AlignTop);
        legend->setVisible(false);
        for (int c = 0; c < 10; ++c) {
            QCPGraph* g = m_chart.trace(c);
            g->removeFromLegend();
            g->setName(m_names[size_t(c)]);
            g->setVisible(m_visible[size_t(c)]);
        }
        m_chart.replot();
    }
    int width() const { return m_chart.legend->minimumOuterSizeHint().width(); }

private:
    MonitorChart& m_chart;
    std::array<QString, 10> m_names;
    std::array<bool, 10> m_visible{};
};

} // namespace

int PictureLegendWidth(MonitorChart& chart, const std::array<QString, 10>& names)
{
    LegendShown shown(chart, names);
    return shown.width() + 10;
}

WriteResult WriteChartPicture(MonitorChart& chart, const QString& path, MonitorFileKind kind,
                              const std::array<QString, 10>& names)
{
    const QSize size = chart.size();
    LegendShown shown(chart, names);
    // The plot keeps its own width; the legend comes in addition.
    const int width = size.width() + shown.width() + 10;
    const int height = size.height();
    const QFileInfo info(path);
    // Written beside the target and renamed: a failed picture never replaces a good one.
    const QString temporary = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part");
    bool ok = false;
    switch (kind) {
    case MonitorFileKind::Bitmap:
        ok = chart.toPixmap(width, height).toImage().convertToFormat(QImage::Format_RGB888).save(temporary, "BMP");
        break;
    case MonitorFileKind::Jpeg:
        ok = chart.toPixmap(width, height).toImage().convertToFormat(QImage::Format_RGB888).save(temporary, "JPG", 100);
        break;
    case MonitorFileKind::Vector: {
        QSvgGenerator svg;
        svg.setFileName(temporary);
        svg.setSize(QSize(width, height));
        svg.setViewBox(QRect(0, 0, width, height));
        svg.setTitle(QStringLiteral("Monitoring"));
        QCPPainter painter;
        ok = painter.begin(&svg);
        if (ok) {
            chart.toPainter(&painter, width, height);
            ok = painter.end();
        }
        break;
    }
    default:
        break;
    }
    WriteResult result;
    if (!ok) {
        QFile::remove(temporary);
        result.error = QStringLiteral("The picture could not be written: ") + path;
        return result;
    }
    QFile::remove(path);
    if (!QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        result.error = QStringLiteral("The picture could not be written: ") + path;
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace tarvel::gui
