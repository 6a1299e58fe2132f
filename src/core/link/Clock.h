#pragma once

#include <QtGlobal>

namespace tarvel {

// Millisecond tick of the exchanges. Tests drive a manual clock; the program
// uses the monotonic clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 nowMs() const = 0;
    virtual void sleepMs(int ms) = 0;
};

class SystemClock final : public Clock {
public:
    qint64 nowMs() const override;
    void sleepMs(int ms) override;
};

} // namespace tarvel
