#pragma once

#include "link/Clock.h"

#include <vector>

namespace tarvel::test {

// A clock that moves only when told to: by the test, by a sleep or a deadline
// wait of the code under test, or by the fake port jumping to its next
// scripted arrival.
class ManualClock : public Clock {
public:
    explicit ManualClock(qint64 startMs = 10000) : m_now(startMs) {}

    qint64 nowMs() const override { return m_now; }
    void sleepMs(int ms) override;
    // Jumps to the deadline at once, unless a notification is pending (then
    // no time passes). Every deadline waited for is kept, in order.
    bool sleepUntilMs(qint64 deadlineMs, WakeUp* wake = nullptr) override;

    void advance(qint64 ms);
    void setNow(qint64 ms); // never goes back
    // Every sleep of the code under test, in order.
    const std::vector<int>& sleeps() const { return m_sleeps; }
    const std::vector<qint64>& deadlines() const { return m_deadlines; }

private:
    qint64 m_now;
    std::vector<int> m_sleeps;
    std::vector<qint64> m_deadlines;
};

} // namespace tarvel::test
