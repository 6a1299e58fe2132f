#include "link/LinkIndicator.h"

#include "link/Clock.h"

#include <QCoreApplication>

namespace tarvel {

LinkIndicator::LinkIndicator(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock)
{
    // A child, so that the timer follows the indicator onto the link thread.
    m_eventTimer.setParent(this);
    m_eventTimer.setSingleShot(true);
    m_eventTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_eventTimer, &QTimer::timeout, this, [this] { onTimer(); });
}

void LinkIndicator::setImage(int image)
{
    if (image == m_image)
        return;
    m_image = image;
    Q_EMIT imageChanged(image);
}

void LinkIndicator::stopTimer()
{
    m_timerActive = false;
    m_eventTimer.stop();
}

void LinkIndicator::beginExchange()
{
    setImage(Exchanging);
    m_timerActive = true;
    m_dueMs = m_clock.nowMs() + kTimerMs;
    // Without an application object (unit tests) nothing runs timers; the clock decides alone.
    if (QCoreApplication::instance())
        m_eventTimer.start(kTimerMs);
}

void LinkIndicator::exchangeFailed()
{
    stopTimer();
    setImage(NoLink);
}

void LinkIndicator::showExchanging()
{
    setImage(Exchanging);
}

void LinkIndicator::showGood()
{
    setImage(Good);
}

void LinkIndicator::showNoLink()
{
    // A timer left running would later claim a good link on a port that is gone.
    exchangeFailed();
}

bool LinkIndicator::onTimer()
{
    if (!m_timerActive)
        return false;
    const qint64 left = m_dueMs - m_clock.nowMs();
    if (left > 0) {
        if (QCoreApplication::instance())
            m_eventTimer.start(int(left));
        return false;
    }
    stopTimer();
    setImage(Good);
    return true;
}

} // namespace tarvel
