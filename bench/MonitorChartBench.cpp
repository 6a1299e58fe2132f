// The monitoring chart on the windows' thread: its busy time per sample while
// ten traces receive points at the fastest allowed sample period, and the
// drawing of a full sweep as a loaded monitor file leaves it.

#include "BenchUtil.h"

#include "jobs/monitor/MonitorTiming.h"
#include "jobs/monitor/MonitorTraces.h"
#include "monitor/MonitorChart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <time.h>

using namespace tarvel;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication qapp(argc, argv);

    // Ten channels on the fastest link: the cycle of a 0 ms exchange with no
    // margin, times ten channels, is the shortest sample period allowed.
    constexpr int kChannels = 10;
    const int periodMs = LinkCycleFromMean(0, 0) * kChannels;
    const int samples = 24;
    {
        MonitorTraces traces;
        gui::MonitorChart chart(traces);
        chart.resize(900, 480);
        chart.show();
        // A sweep well on its way: 100 points a trace are drawn at every sample.
        for (int c = 0; c < kChannels; ++c)
            for (int k = 0; k < 100; ++k)
                traces.append(c, k, 50 + 40 * std::sin((k + c * 7) / 9.0));
        chart.sync();
        chart.replot(QCustomPlot::rpImmediateRefresh);

        // The windows' thread's own CPU time: every event it handled, the
        // chart's batches and replots included; its waits cost none.
        chart.setRecording(true);
        const auto threadCpuNs = [] {
            timespec ts{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
            return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
        };
        const qint64 cpuStart = threadCpuNs();
        std::atomic<bool> done{false};
        std::thread recorder([&] {
            const auto start = std::chrono::steady_clock::now();
            for (int s = 0; s < samples; ++s) {
                std::this_thread::sleep_until(start + std::chrono::milliseconds(periodMs) * s);
                for (int c = 0; c < kChannels; ++c)
                    traces.append(c, 100 + s, 50 + 40 * std::sin((100 + s + c * 7) / 9.0));
            }
            done = true;
        });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (done)
                qapp.quit();
        });
        poll.start(periodMs / 2);
        qapp.exec();
        recorder.join();
        const double busyMs = (threadCpuNs() - cpuStart) / 1e6 / samples;
        std::printf("sample period %d ms, %d samples, %d traces\n", periodMs, samples, kChannels);
        bench::report("GUI thread busy per sample (10 traces, fastest)", busyMs, "ms", periodMs * 0.1,
                      busyMs / (periodMs * 0.1));
    }
    {
        MonitorTraces traces;
        gui::MonitorChart chart(traces);
        chart.resize(900, 480);
        chart.show();
        // Drawing only: the sync and replot of the loaded points.
        std::vector<double> times;
        for (int run = 0; run < 7; ++run) {
            traces.clear();
            chart.sync();
            for (int c = 0; c < kChannels; ++c)
                for (int k = 0; k < 1251; ++k)
                    traces.append(c, k, 50 + 40 * std::sin((k + c * 7) / 9.0));
            QElapsedTimer t;
            t.start();
            chart.sync();
            chart.showWholeRecording();
            chart.replot(QCustomPlot::rpImmediateRefresh);
            times.push_back(t.nsecsElapsed() / 1e6);
        }
        std::sort(times.begin(), times.end());
        const double ms = times[times.size() / 2];
        bench::report("Full sweep drawn (10 x 1251 points)", ms, "ms", 30, ms / 30);
    }
    return 0;
}
