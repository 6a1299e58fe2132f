/*
 * Measures and draws the bands every report page shares. The constructor reads the device's paint
 * rectangle in points, settles the cell height and font, shrinks the font to fit the cell, and
 * wraps the comment once. All later calls take points and scale them to device units by the
 * logical DPI over 72. drawText() elides in the band font, whereas drawWhole() never clips and
 * relies on fittingFont() for its size. The frame and the device are held by reference, so both
 * must outlive the object.
 */
#include "print/ReportBands.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace tarvel::gui {

namespace {

constexpr double kPadding = 3;     // points between a cell's rule and its text
constexpr double kRuleWidth = 0.5; // points

// The comment broken into lines of at most `width` device units.
QStringList wrapped(const QString& text, const QFont& font, QPaintDevice* device, double width)
{
    // An empty comment has no lines, so top() is a single cell.
    if (text.isEmpty())
        return {};
    QTextLayout layout(text, font, device);
    QTextOption option;
    // Lines break at word boundaries; a word longer than the width is broken anywhere.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // Trimmed, so the space at a break does not indent the next line.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace

ReportBands::ReportBands(const ReportFrame& frame, const QString& fontFamily, QPagedPaintDevice& device)
    : m_frame(frame), m_device(device)
{
    // Example: at 600 dpi one point is 8.33 device units.
    m_scale = device.logicalDpiY() / 72.0;
    const QRectF area = device.pageLayout().paintRect(QPageLayout::Point);
    m_width = area.width();
    m_height = area.height();
    // A cell height that is not positive falls back to 15 points.
    m_cell = frame.page.cellHeightPt() > 0 ? frame.page.cellHeightPt() : 15;
    m_font = QFont(fontFamily);
    m_font.setPointSizeF(frame.page.fontSize);
    m_metrics = QFontMetricsF(m_font, &device);
    // A font taller than its cell would be cut off at the rules: it is set as large as the cell holds.
    const double room = m_cell * m_scale;
    if (m_metrics.height() > room) {
        // Scaled by the ratio of room to height: with 125 units of room and a height of 150 at
        // size 12, the size becomes 10. The metrics are then remade so every later measurement
        // uses the smaller font.
        m_font.setPointSizeF(frame.page.fontSize * room / m_metrics.height());
        m_metrics = QFontMetricsF(m_font, &device);
    }
    // The wrap width is in device units, with the padding taken off both sides.
    m_commentLines = wrapped(frame.commentText, m_font, &device, (m_width - 2 * kPadding) * m_scale);
}

QRectF ReportBands::toDevice(const QRectF& p) const
{
    return QRectF(p.x() * m_scale, p.y() * m_scale, p.width() * m_scale, p.height() * m_scale);
}

void ReportBands::drawText(QPainter& painter, const QRectF& points, const QString& text, Qt::Alignment align,
                           const QColor& color) const
{
    const QString t = text.trimmed();
    // Blank text draws nothing; even the font and pen are left unchanged.
    if (t.isEmpty())
        return;
    const QRectF inner = toDevice(points.adjusted(kPadding, 0, -kPadding, 0));
    painter.setFont(m_font);
    painter.setPen(color);
    // Elided with the band font's metrics against the inner width in device units, which matches
    // the font just set.
    painter.drawText(inner, int(align | Qt::AlignVCenter) | Qt::TextSingleLine,
                     m_metrics.elidedText(t, Qt::ElideRight, inner.width()));
}

void ReportBands::drawWhole(QPainter& painter, const QRectF& points, const QString& text, Qt::Alignment align,
                            const QFont& font, const QColor& color) const
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return;
    painter.setFont(font);
    painter.setPen(color);
    // TextDontClip: text wider than the rectangle is still drawn in full.
    painter.drawText(toDevice(points.adjusted(kPadding, 0, -kPadding, 0)),
                     int(align | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextDontClip, t);
}

QFont ReportBands::fittingFont(const QList<QString>& texts, double widthPoints) const
{
    double widest = 0;
    // Measured with the band font, so the ratio below scales from that font's size.
    for (const QString& t : texts)
        widest = qMax(widest, m_metrics.horizontalAdvance(t.trimmed()));
    const double room = (widthPoints - 2 * kPadding) * m_scale;
    // No shrinking when all texts fit; widest <= 0 also covers an empty list or blank texts and
    // avoids dividing by zero.
    if (widest <= room || widest <= 0)
        return m_font;
    QFont smaller = m_font;
    // A little under the exact ratio: advances do not scale quite linearly with the size.
    smaller.setPointSizeF(qMax(1.0, m_font.pointSizeF() * room / widest * 0.97));
    return smaller;
}

void ReportBands::drawRule(QPainter& painter, double x1, double y1, double x2, double y2) const
{
    // The pen width is 0.5 point converted to device units.
    painter.setPen(QPen(Qt::black, kRuleWidth * m_scale));
    painter.drawLine(QPointF(x1 * m_scale, y1 * m_scale), QPointF(x2 * m_scale, y2 * m_scale));
}

void ReportBands::drawPageHeader(QPainter& painter) const
{
    const QRectF band(0, 0, m_width, m_cell);
    drawText(painter, band, m_frame.modelText, Qt::AlignLeft);
    QStringList when;
    if (!m_frame.dateText.isEmpty())
        when << m_frame.dateText;
    if (!m_frame.timeText.isEmpty())
        when << m_frame.timeText;
    // Date and time are joined by two spaces; if one is missing the other stands alone, and if
    // both are missing the text is empty and nothing is drawn.
    const QString date = when.join(QLatin1String("  "));
    drawWhole(painter, band, date, Qt::AlignRight, fittingFont({date}, m_width));
    for (int i = 0; i < m_commentLines.size(); ++i)
        drawText(painter, QRectF(0, m_cell * (1 + i), m_width, m_cell), m_commentLines.at(i), Qt::AlignLeft);
}

void ReportBands::drawFooter(QPainter& painter, int page, int pages) const
{
    // With page numbers off nothing is drawn, but bottom() still leaves the footer's cell free.
    if (!m_frame.pageNumbers)
        return;
    drawWhole(painter, QRectF(0, bottom(), m_width, m_cell), QStringLiteral("%1 / %2").arg(page).arg(pages),
              Qt::AlignHCenter, m_font);
}

} // namespace tarvel::gui
