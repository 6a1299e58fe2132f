#include "link/Clock.h"

#include <QElapsedTimer>
#include <QThread>

namespace tarvel {

qint64 SystemClock::nowMs() const
{
    static QElapsedTimer timer = [] { QElapsedTimer t; t.start(); return t; }();
    return timer.elapsed();
}

void SystemClock::sleepMs(int ms)
{
    if (ms > 0)
        QThread::msleep(ulong(ms));
}

} // namespace tarvel
