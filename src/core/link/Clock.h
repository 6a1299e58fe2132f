#pragma once

#include <QtGlobal>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tarvel {

// Ends a Clock::sleepUntilMs early: another thread calls notify() (a Stop
// button, a run command). A notification given while nobody sleeps is kept
// until the next sleep, so none is lost between a check and the sleep.
class WakeUp {
public:
    void notify();
    // Takes a pending notification; true when there was one.
    bool consume();
    // Blocks until notified (true, the notification taken) or until `timeout` has passed.
    bool waitFor(std::chrono::nanoseconds timeout);

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_notified = false;
};

// Millisecond tick of the exchanges. Tests drive a manual clock; the program
// uses the monotonic clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() const = 0;
    virtual void sleepMs(int ms) = 0;
    // Blocks until the tick reaches deadlineMs (true) or `wake` is notified
    // (false). It never polls: the thread sleeps until one of the two.
    virtual bool sleepUntilMs(qint64 deadlineMs, WakeUp* wake = nullptr);
};

class SystemClock final : public Clock {
public:
    qint64 nowMs() const override;
    void sleepMs(int ms) override;
    bool sleepUntilMs(qint64 deadlineMs, WakeUp* wake = nullptr) override;
    // The same time base as nowMs, in nanoseconds.
    static qint64 nowNs();
};

} // namespace tarvel
