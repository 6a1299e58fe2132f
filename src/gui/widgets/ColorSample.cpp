/*
 * Shows a colour stored as a packed int, red in the low byte and blue in the high byte, and
 * converts it to and from QColor. A double click lets the user pick a new colour and emits the new
 * value.
 */
#include "widgets/ColorSample.h"

#include <QColorDialog>

namespace tarvel::gui {

ColorSample::ColorSample(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setFixedSize(48, 18);
    setAutoFillBackground(true);
    setToolTip(tr("Double-click to choose a colour"));
    setValue(m_value);
}

QColor ColorSample::toColor(int bgr)
{
    // Example: 0x123456 gives red 0x56, green 0x34 and blue 0x12.
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int ColorSample::fromColor(const QColor& c)
{
    return (c.blue() << 16) | (c.green() << 8) | c.red();
}

void ColorSample::setValue(int bgr)
{
    // Bits above the low 24 are dropped, so the stored value always fits in three bytes.
    m_value = bgr & 0xFFFFFF;
    QPalette p = palette();
    p.setColor(QPalette::Window, toColor(m_value));
    setPalette(p);
}

void ColorSample::mouseDoubleClickEvent(QMouseEvent*)
{
    if (!isEnabled())
        return;
    const QColor chosen = QColorDialog::getColor(toColor(m_value), this);
    if (!chosen.isValid())
        return;
    setValue(fromColor(chosen));
    Q_EMIT valueChanged(m_value);
}

} // namespace tarvel::gui
