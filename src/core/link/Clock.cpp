/*
 * Implements the wake-up flag and the clocks the link waits on. WakeUp keeps a notified flag under
 * its mutex: notify sets it and wakes waiters, while consume and waitFor take it and clear it, so
 * a notify with nobody waiting ends the next wait. Clock::sleepUntilMs loops on nowMs until the
 * deadline, waiting on the WakeUp when one is given and otherwise calling sleepMs. SystemClock
 * does the same in nanoseconds.
 */
#include "link/Clock.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <climits>

namespace tarvel {

void WakeUp::notify()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notified = true;
    }
    m_changed.notify_all();
}

bool WakeUp::consume()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool was = m_notified;
    m_notified = false;
    return was;
}

bool WakeUp::waitFor(std::chrono::nanoseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait_for(lock, timeout, [this] { return m_notified; });
    const bool was = m_notified;
    m_notified = false;
    return was;
}

bool Clock::sleepUntilMs(qint64 deadlineMs, WakeUp* wake)
{
    // Each pass re-reads the time, so a wait or sleep that returns early just goes round again.
    for (;;) {
        const qint64 left = deadlineMs - nowMs();
        if (left <= 0)
            return true;
        if (wake) {
            if (wake->waitFor(std::chrono::milliseconds(left)))
                return false;
        } else {
            sleepMs(int(std::min<qint64>(left, INT_MAX)));
        }
    }
}

qint64 SystemClock::nowNs()
{
    // Started on the first call; every time it reports counts from then.
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    return timer.nsecsElapsed();
}

qint64 SystemClock::nowMs() const
{
    return nowNs() / 1'000'000;
}

void SystemClock::sleepMs(int ms)
{
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

bool SystemClock::sleepUntilMs(qint64 deadlineMs, WakeUp* wake)
{
    // Wakes at the deadline's first nanosecond, not at the next whole tick after it.
    for (;;) {
        const qint64 left = deadlineMs * 1'000'000 - nowNs();
        if (left <= 0)
            return true;
        if (wake) {
            if (wake->waitFor(std::chrono::nanoseconds(left)))
                return false;
        } else {
            // Rounds up to whole microseconds, e.g. 1500 ns left sleeps 2 µs, so rounding never
            // wakes it before the deadline.
            QThread::usleep(ulong((left + 999) / 1000));
        }
    }
}

} // namespace tarvel
