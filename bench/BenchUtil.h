#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace tarvel::bench {

// Median wall time of `runs` calls, in microseconds.
inline double medianMicros(int runs, const std::function<void()>& fn)
{
    std::vector<double> times;
    times.reserve(size_t(runs));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        times.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// One line per figure: name, value, the goal and the ratio to it (at most 1 meets the goal).
inline void report(const char* name, double value, const char* unit, double goal, double ratioToGoal)
{
    std::printf("%-52s %12.3f %-4s goal %-8.3g ratio-to-goal %.3f %s\n", name, value, unit, goal, ratioToGoal,
                ratioToGoal <= 1.0 ? "ok" : "MISSED");
}

} // namespace tarvel::bench
