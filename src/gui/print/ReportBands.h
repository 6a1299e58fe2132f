#pragma once

#include "jobs/report/ReportFrame.h"

#include <QFont>
#include <QFontMetricsF>
#include <QColor>
#include <QRectF>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;

namespace tarvel::gui {

// The bands every report page has, measured in points on one device: the page
// header (model on the left, date and time on the right), the comment band
// below it (as many lines as the comment needs), and the footer with the page
// number at the bottom. Bands are the cell height high; a font too tall for
// them is set smaller.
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

    // One line of text in a rectangle given in points, cut with "…" where it is too wide.
    void drawText(QPainter& painter, const QRectF& points, const QString& text, Qt::Alignment align,
                  const QColor& color = Qt::black) const;
    // A text that is never cut (a number, a heading): drawn in `font`, which
    // fittingFont() made small enough.
    void drawWhole(QPainter& painter, const QRectF& points, const QString& text, Qt::Alignment align, const QFont& font,
                   const QColor& color = Qt::black) const;
    // The band's font, or a smaller one where needed for each of `texts` to
    // fit across `widthPoints`: one size for a whole column.
    QFont fittingFont(const QList<QString>& texts, double widthPoints) const;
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
