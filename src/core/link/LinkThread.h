#pragma once

#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <functional>

namespace tarvel {

// The thread that owns the serial link. The windows hand it jobs: each runs
// there after the ones before it, so exchanges never overlap, and its end is
// reported back on the windows' thread. Between jobs the thread runs its own
// event loop, which drives the link indicator's timer.
class LinkThread : public QObject {
    Q_OBJECT
public:
    explicit LinkThread(QObject* parent = nullptr);
    ~LinkThread() override;

    // Moves `object` (a CommLink with its indicator) onto the link thread; stop()
    // hands it back to the thread that created this LinkThread.
    void adopt(QObject* object);

    // Runs `job` on the link thread; afterwards `done` runs on the thread of
    // `context`, unless `context` is gone by then.
    void post(std::function<void()> job, QObject* context = nullptr, std::function<void()> done = {});

    // A job is queued or running.
    bool busy() const { return m_pending > 0; }
    QThread* linkThread() { return &m_thread; }

    // Waits for the running job to end, then ends the thread. Jobs that have not
    // begun by then are dropped, and no follow-up runs any more.
    void stop();

Q_SIGNALS:
    // On the windows' thread, when the first job is posted and when the last one has ended.
    void busyChanged(bool busy);

private:
    void jobEnded();

    QThread m_thread;
    QObject* m_worker = nullptr; // lives on m_thread
    QList<QPointer<QObject>> m_adopted;
    std::atomic<bool> m_stopping{false};
    int m_pending = 0; // touched on the windows' thread only
};

} // namespace tarvel
