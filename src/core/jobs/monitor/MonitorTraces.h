#pragma once

#include <QList>
#include <QPointF>

#include <array>
#include <deque>
#include <mutex>
#include <vector>

namespace tarvel {

// The ten traces and the sample store of the monitoring window, the data a
// chart observes. A point keeps the base value; its height on the chart is
// value x multiplier + offset of its channel, so a new multiplier or offset
// moves every existing point with it and the base values stay exact.
//
// The recording appends from its own thread while a window reads: every
// access takes the model's lock. Observers are told on the thread that made
// the change, after the lock is released; add and remove them only while
// no recording runs.
class MonitorTraces {
public:
    static constexpr int kChannels = 10;
    // Time stamps of samples 0..1250.
    static constexpr int kSampleSlots = 1251;
    // A continuous recording scrolls on without end; each trace keeps this
    // many points at most, dropping the oldest.
    static constexpr int kDefaultMaxPoints = 20000;

    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void tracesCleared() {}
        // `count` points were added at index `first` (later points moved up).
        virtual void pointsAdded(int channel, int first, int count) { (void)channel, (void)first, (void)count; }
        // The oldest `count` points of the trace were dropped.
        virtual void pointsDropped(int channel, int count) { (void)channel, (void)count; }
        // The multiplier or offset changed: every point has a new height.
        virtual void traceRescaled(int channel) { (void)channel; }
    };

    struct Point {
        double x = 0;     // sample index
        double value = 0; // base value
    };

    explicit MonitorTraces(int maxPointsPerChannel = kDefaultMaxPoints);
    MonitorTraces(const MonitorTraces&) = delete;
    MonitorTraces& operator=(const MonitorTraces&) = delete;

    void addObserver(Observer* observer);
    void removeObserver(Observer* observer);

    // Every trace emptied; the sample store stays.
    void clear();
    void setScale(int channel, double multiplier, int offset);
    double multiplier(int channel) const;
    int offset(int channel) const;

    // Points are kept in x order: one with a smaller x than the last goes
    // before it (the pre-trigger history is added after the trigger).
    void append(int channel, double x, double value);

    int size(int channel) const;
    Point point(int channel, int index) const;
    // Height on the chart of a point.
    double y(int channel, int index) const;
    // Chart points (x, height) of a range of the trace.
    QList<QPointF> chartPoints(int channel, int first, int count) const;
    // The largest x of the trace, or -1 when it is empty.
    double lastX(int channel) const;

    // The sample store: time stamps in ms and the number of samples of the
    // last sweep or loaded file.
    void setSampleTime(int sample, qint32 ms);
    qint32 sampleTime(int sample) const;
    std::vector<qint32> sampleTimes() const;
    void setSampleCount(int count);
    int sampleCount() const;

private:
    struct Trace {
        std::deque<Point> points;
        double multiplier = 1.0;
        int offset = 0;
    };
    std::vector<Observer*> observers() const;
    static bool valid(int channel) { return channel >= 0 && channel < kChannels; }

    mutable std::mutex m_mutex;
    std::array<Trace, kChannels> m_traces;
    std::vector<qint32> m_sampleTimes;
    int m_sampleCount = 0;
    int m_maxPoints;
    std::vector<Observer*> m_observers;
};

} // namespace tarvel
