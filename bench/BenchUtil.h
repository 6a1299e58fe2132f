#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>
#include <sys/resource.h>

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

// CPU time of this process so far, user and system, in seconds.
inline double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// One line per figure: name, value, the goal and the ratio to it (at most 1 meets the goal).
inline void report(const char* name, double value, const char* unit, double goal, double ratioToGoal)
{
    std::printf("%-52s %12.3f %-4s goal %-8.3g ratio-to-goal %.3f %s\n", name, value, unit, goal, ratioToGoal,
                ratioToGoal <= 1.0 ? "ok" : "MISSED");
}

} // namespace tarvel::bench
