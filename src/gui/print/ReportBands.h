#pragma once

#include "jobs/report/ReportFrame.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QStringList>

class QColor;
class QPagedPaintDevice;
class QPainter;

namespace tarvel::gui {

// The bands every report page has, measured in points on one device: the page
// header (model on the left, date and time on the right), the comment band
// below it (as many lines as the comment needs), and the footer with the page
// number at the bottom. Bands are the cell height high.
class ReportBands {
public:
    ReportBands(const ReportFrame& frame, const QString& fontFamily, QPagedPaintDevice& device);

    double width() const { return m_width; }   // of the paint area
    double height() const { return m_height; }
    double cell() const { return m_cell; }
    const QFont& font() const { return m_font; }
    const QStringList& commentLines() const { return m_commentLines; }
    // Page header and comment bands together; the body begins below them.
    double top() const { return m_cell * (1 + m_commentLines.size()); }
    // The body ends above the footer.
    double bottom() const { return m_height - m_cell; }

    // Page header and comment; the footer with "page / pages" when page numbers are on.
    void drawPageHeader(QPainter& painter) const;
    void drawFooter(QPainter& painter, int page, int pages) const;

    // What a text too wide for its cell gives up: words are cut with "…"; a
    // number is never cut, it is set smaller.
    enum class Fit { Cut, Shrink };
    // One line of text in a rectangle given in points.
    void drawText(QPainter& painter, const QRectF& points, const QString& text, Qt::Alignment align,
                  Fit fit = Fit::Cut) const;
    void drawText(QPainter& painter, const QRectF& points, const QString& text, Qt::Alignment align, Fit fit,
                  const QColor& color) const;
    void drawRule(QPainter& painter, double x1, double y1, double x2, double y2) const;

private:
    QRectF toDevice(const QRectF& points) const;

    const ReportFrame& m_frame;
    QPagedPaintDevice& m_device;
    double m_scale = 1;  // device units per point
    double m_width = 0;
    double m_height = 0;
    double m_cell = 15;
    QFont m_font;
    QFontMetricsF m_metrics{QFont()};
    QStringList m_commentLines;
};

} // namespace tarvel::gui
