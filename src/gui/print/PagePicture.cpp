/*
 * Draws a scaled sketch of the paper with its margins as dashed lines, from the size and margins
 * that setPage stores before it asks for a repaint.
 */
#include "print/PagePicture.h"

#include <QPainter>

namespace tarvel::gui {

PagePicture::PagePicture(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(96, 96);
}

void PagePicture::setPage(const QSizeF& paper, const QMarginsF& margins)
{
    m_paper = paper;
    m_margins = margins;
    update();
}

void PagePicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 6-pixel border keeps the sheet and its 3-pixel shadow clear of the widget edge. An empty
    // paper size draws nothing, which also keeps the division below from a zero width.
    const QRectF room = QRectF(rect()).adjusted(6, 6, -6, -6);
    if (m_paper.isEmpty() || room.isEmpty())
        return;
    // One scale for both axes keeps the proportions. In a 132×132 widget, A4 at 210×297 gets
    // min(0.571, 0.404) and becomes about 85×120, centred.
    const double scale = qMin(room.width() / m_paper.width(), room.height() / m_paper.height());
    const QSizeF size = m_paper * scale;
    const QRectF page(room.center().x() - size.width() / 2, room.center().y() - size.height() / 2, size.width(),
                      size.height());
    p.fillRect(page.translated(3, 3), palette().color(QPalette::Mid));
    p.fillRect(page, Qt::white);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawRect(page);
    const QRectF inner = page.adjusted(m_margins.left() * scale, m_margins.top() * scale, -m_margins.right() * scale,
                                       -m_margins.bottom() * scale);
    p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
    // Each margin line runs across the whole sheet, not just along the printable area.
    p.drawLine(QPointF(page.left(), inner.top()), QPointF(page.right(), inner.top()));
    p.drawLine(QPointF(page.left(), inner.bottom()), QPointF(page.right(), inner.bottom()));
    p.drawLine(QPointF(inner.left(), page.top()), QPointF(inner.left(), page.bottom()));
    p.drawLine(QPointF(inner.right(), page.top()), QPointF(inner.right(), page.bottom()));
}

} // namespace tarvel::gui
