/*
 * Moves the manual clock for the sleeps and deadline waits of the code under test, recording each;
 * time never goes backwards, and a negative sleep is recorded but passes no time.
 */
#include "ManualClock.h"

#include <algorithm>

namespace tarvel::test {

void ManualClock::sleepMs(int ms)
{
    m_sleeps.push_back(ms);
    advance(std::max(ms, 0));
}

bool ManualClock::sleepUntilMs(qint64 deadlineMs, WakeUp* wake)
{
    if (wake && wake->consume())
        return false;
    m_deadlines.push_back(deadlineMs);
    setNow(deadlineMs);
    return true;
}

void ManualClock::advance(qint64 ms)
{
    m_now += std::max<qint64>(ms, 0);
}

void ManualClock::setNow(qint64 ms)
{
    m_now = std::max(m_now, ms);
}

} // namespace tarvel::test
