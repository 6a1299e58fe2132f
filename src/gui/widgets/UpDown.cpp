/*
 * Steps the number held in m_position by m_step per arrow click, clamps it to the range, writes it
 * into the buddy entry through the formatter and then emits stepped. setPosition and setRange move
 * the position without touching the entry. The arrows auto-repeat while held and never take the
 * focus, so the entry keeps the caret.
 */
#include "widgets/UpDown.h"

#include <QEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvel::gui {

UpDown::UpDown(QLineEdit* buddy, int minimum, int maximum, int step, QWidget* parent)
    : QWidget(parent), m_buddy(buddy), m_minimum(minimum), m_maximum(maximum), m_step(step), m_position(minimum)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    m_up = new QToolButton(this);
    m_down = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
        v->addWidget(b);
    }
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
    m_formatter = [](int value) { return QString::number(value); };
}

void UpDown::setPosition(int value)
{
    m_position = qBound(m_minimum, value, m_maximum);
}

void UpDown::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    // A maximum below the minimum is raised to it: range 10 to 5 becomes 10 to 10, and the
    // position is clamped to 10.
    m_maximum = qMax(minimum, maximum);
    setPosition(m_position);
}

void UpDown::stepBy(int steps)
{
    setPosition(m_position + steps * m_step);
    if (m_buddy)
        m_buddy->setText(m_formatter(m_position));
    Q_EMIT stepped(m_position);
}

void UpDown::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange) {
        m_up->setEnabled(isEnabled());
        m_down->setEnabled(isEnabled());
    }
    QWidget::changeEvent(event);
}

} // namespace tarvel::gui
