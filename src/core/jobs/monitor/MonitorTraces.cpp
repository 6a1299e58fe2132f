/*
 * Keeps ten channel traces as deques of (x, base value) points with a multiplier and offset each,
 * plus a fixed table of sample time stamps and a sample count, all behind one mutex. Each change
 * is made under the lock. Observers are notified afterwards from a snapshot of the observer list.
 * Because the lock is released first, an observer may call the getters from its callbacks without
 * locking the non-recursive mutex twice on one thread. Getters return copies, or a neutral default
 * for a bad channel or index.
 */
#include "jobs/monitor/MonitorTraces.h"

#include <algorithm>

namespace tarvel {

// The time stamp table starts zero-filled, and the point limit is at least 1 whatever is passed.
MonitorTraces::MonitorTraces(int maxPointsPerChannel)
    : m_sampleTimes(size_t(kSampleSlots), 0), m_maxPoints(std::max(1, maxPointsPerChannel))
{
}

void MonitorTraces::addObserver(Observer* observer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A second add of the same observer is ignored, so each change reaches it only once.
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void MonitorTraces::removeObserver(Observer* observer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Removing an observer that was never added changes nothing.
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

std::vector<MonitorTraces::Observer*> MonitorTraces::observers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Returns a copy, so notification loops run over a snapshot taken under the lock.
    return m_observers;
}

void MonitorTraces::clear()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only the points go; scales and the sample store are kept.
        for (Trace& t : m_traces)
            t.points.clear();
    }
    for (Observer* o : observers())
        o->tracesCleared();
}

void MonitorTraces::setScale(int channel, double multiplier, int offset)
{
    if (!valid(channel))
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        Trace& t = m_traces[size_t(channel)];
        // Setting the same scale again returns without notifying anyone.
        if (t.multiplier == multiplier && t.offset == offset)
            return;
        t.multiplier = multiplier;
        t.offset = offset;
    }
    for (Observer* o : observers())
        o->traceRescaled(channel);
}

double MonitorTraces::multiplier(int channel) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return valid(channel) ? m_traces[size_t(channel)].multiplier : 1.0;
}

int MonitorTraces::offset(int channel) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return valid(channel) ? m_traces[size_t(channel)].offset : 0;
}

void MonitorTraces::append(int channel, double x, double value)
{
    if (!valid(channel))
        return;
    int at = 0;
    int dropped = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::deque<Point>& points = m_traces[size_t(channel)].points;
        // Fast path for in-order data. An equal x also goes at the end.
        if (points.empty() || points.back().x <= x) {
            points.push_back({x, value});
            at = int(points.size()) - 1;
        } else {
            // upper_bound puts the new point after every point with the same x, so equal x values
            // keep their arrival order.
            const auto it = std::upper_bound(points.begin(), points.end(), x,
                                             [](double v, const Point& p) { return v < p.x; });
            at = int(it - points.begin());
            points.insert(it, {x, value});
        }
        // The oldest points are trimmed until the trace is back within its limit.
        while (int(points.size()) > m_maxPoints) {
            points.pop_front();
            ++dropped;
        }
        // The index is shifted by the trimmed count. With a limit of 3 and points at x 5, 6 and 7,
        // appending x 4 inserts at 0 and then drops that same point, so at becomes -1 and only
        // pointsDropped is reported.
        at -= dropped;
    }
    const std::vector<Observer*> os = observers();
    for (Observer* o : os) {
        // Drops are reported before the addition, so pointsAdded's index refers to the trace after
        // trimming.
        if (dropped > 0)
            o->pointsDropped(channel, dropped);
        if (at >= 0)
            o->pointsAdded(channel, at, 1);
    }
}

int MonitorTraces::size(int channel) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return valid(channel) ? int(m_traces[size_t(channel)].points.size()) : 0;
}

MonitorTraces::Point MonitorTraces::point(int channel, int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!valid(channel) || index < 0 || index >= int(m_traces[size_t(channel)].points.size()))
        return {};
    return m_traces[size_t(channel)].points[size_t(index)];
}

double MonitorTraces::y(int channel, int index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!valid(channel))
        return 0;
    const Trace& t = m_traces[size_t(channel)];
    if (index < 0 || index >= int(t.points.size()))
        return 0;
    return t.points[size_t(index)].value * t.multiplier + t.offset;
}

QList<QPointF> MonitorTraces::chartPoints(int channel, int first, int count) const
{
    QList<QPointF> out;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!valid(channel))
        return out;
    const Trace& t = m_traces[size_t(channel)];
    // The range is clipped to the trace. A negative first still counts from first, so first -2
    // with count 5 yields indices 0 to 2.
    const int end = std::min(int(t.points.size()), first + std::max(0, count));
    for (int i = std::max(0, first); i < end; ++i)
        out.append(QPointF(t.points[size_t(i)].x, t.points[size_t(i)].value * t.multiplier + t.offset));
    return out;
}

double MonitorTraces::lastX(int channel) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!valid(channel) || m_traces[size_t(channel)].points.empty())
        return -1;
    return m_traces[size_t(channel)].points.back().x;
}

void MonitorTraces::setSampleTime(int sample, qint32 ms)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Sample numbers outside 0..1250 are ignored.
    if (sample >= 0 && sample < kSampleSlots)
        m_sampleTimes[size_t(sample)] = ms;
}

qint32 MonitorTraces::sampleTime(int sample) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return sample >= 0 && sample < kSampleSlots ? m_sampleTimes[size_t(sample)] : 0;
}

std::vector<qint32> MonitorTraces::sampleTimes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sampleTimes;
}

void MonitorTraces::setSampleCount(int count)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The count is clamped to 0..1251.
    m_sampleCount = std::clamp(count, 0, kSampleSlots);
}

int MonitorTraces::sampleCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sampleCount;
}

} // namespace tarvel
