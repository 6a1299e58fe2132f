/*
 * Exercises LinkThread, which runs posted jobs one after another on its own thread and hands each
 * done callback to the thread of a context object. busyChanged reports the change from idle to
 * busy and back, adopt moves a QObject onto the link thread, and stop waits for the running job,
 * returns adopted objects and takes no later posts. A single QCoreApplication serves all tests,
 * and each test runs a QEventLoop where done callbacks have to arrive.
 */
#include "link/LinkThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSemaphore>

#include <gtest/gtest.h>

#include <vector>

using namespace tarvel;

namespace {

// Only one QCoreApplication may exist per process; the statics keep argc and argv valid for as
// long as the application, which holds references to them.
QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "link_thread_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

TEST(LinkThread, JobsRunInOrderOffTheWindowsThreadAndReportBack)
{
    application();
    LinkThread link;
    std::vector<int> order;
    std::vector<QThread*> jobThreads, doneThreads;
    std::vector<bool> busy;
    QObject::connect(&link, &LinkThread::busyChanged, [&](bool b) { busy.push_back(b); });
    QEventLoop loop;
    // All three jobs are queued before the loop runs, so busy turns true once and false once
    // rather than once per job.
    for (int i = 0; i < 3; ++i)
        link.post([&, i] { order.push_back(i); jobThreads.push_back(QThread::currentThread()); }, &loop,
                  [&, i] {
                      doneThreads.push_back(QThread::currentThread());
                      if (i == 2)
                          loop.quit();
                  });
    EXPECT_TRUE(link.busy());
    // Done callbacks reach this thread only through the event loop, and the last one quits it.
    loop.exec();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    for (QThread* t : jobThreads)
        EXPECT_EQ(t, link.linkThread());
    for (QThread* t : doneThreads)
        EXPECT_EQ(t, QThread::currentThread());
    EXPECT_FALSE(link.busy());
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
}

TEST(LinkThread, ADoneWhoseContextIsGoneIsSkipped)
{
    application();
    LinkThread link;
    bool ran = false;
    QEventLoop loop;
    auto* context = new QObject;
    // The context is deleted before its done callback can be delivered, so that callback must be
    // dropped rather than run.
    link.post([] {}, context, [&] { ran = true; });
    delete context;
    // Jobs run in order, so by the time this second done quits the loop, the first one has had its
    // chance to run.
    link.post([] {}, &loop, [&] { loop.quit(); });
    loop.exec();
    EXPECT_FALSE(ran);
}

TEST(LinkThread, StopWaitsForTheRunningJobAndHandsAdoptedObjectsBack)
{
    application();
    LinkThread link;
    QObject device;
    link.adopt(&device);
    EXPECT_EQ(device.thread(), link.linkThread());
    QSemaphore started, release;
    bool finished = false, laterRan = false;
    // The semaphores make sure stop is called only once the job has started, so it has a running
    // job to wait for.
    link.post([&] {
        started.release();
        release.acquire();
        finished = true;
    });
    started.acquire();
    release.release();
    link.stop();
    EXPECT_TRUE(finished);
    // stop hands the adopted device back to the calling thread.
    EXPECT_EQ(device.thread(), QThread::currentThread());
    link.post([&] { laterRan = true; });
    EXPECT_FALSE(link.busy()) << "a stopped link thread takes no more jobs";
    EXPECT_FALSE(laterRan);
}

} // namespace
