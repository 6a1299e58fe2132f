/*
 * Runs jobs on a QThread through a worker object that lives there: each job is queued to the
 * worker, and its follow-up is queued back to this object's thread, where m_pending counts jobs
 * and busyChanged fires at 0→1 and 1→0. stop() sets m_stopping, which turns queued jobs and
 * follow-ups into no-ops.
 */
#include "link/LinkThread.h"

namespace tarvel {

LinkThread::LinkThread(QObject* parent) : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("link"));
    // Created without a parent so it can be moved to the thread; deleteLater removes it there once
    // the thread finishes.
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

LinkThread::~LinkThread()
{
    stop();
}

void LinkThread::adopt(QObject* object)
{
    object->moveToThread(&m_thread);
    m_adopted.append(object);
}

void LinkThread::post(std::function<void()> job, QObject* context, std::function<void()> done)
{
    if (m_stopping)
        return;
    if (m_pending++ == 0)
        Q_EMIT busyChanged(true);
    QPointer<QObject> target = context;
    // Kept apart from target, so a null context still gets its follow-up while a destroyed one
    // does not.
    const bool hasContext = context != nullptr;
    QMetaObject::invokeMethod(
        m_worker,
        [this, job = std::move(job), done = std::move(done), target, hasContext] {
            if (!m_stopping && job)
                job();
            // Back on the windows' thread: the job's follow-up, then the busy count.
            QMetaObject::invokeMethod(
                this,
                [this, done, target, hasContext] {
                    // After stop() nothing follows up: the windows are closing.
                    if (m_stopping)
                        return;
                    if (done && (!hasContext || target))
                        done();
                    jobEnded();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void LinkThread::jobEnded()
{
    if (--m_pending == 0)
        Q_EMIT busyChanged(false);
}

void LinkThread::stop()
{
    if (!m_thread.isRunning())
        return;
    m_stopping = true;
    QThread* home = QObject::thread();
    QList<QPointer<QObject>> adopted = m_adopted;
    // Only the link thread may give its objects away; it does so as its last act.
    QMetaObject::invokeMethod(
        m_worker,
        [adopted, home] {
            for (const QPointer<QObject>& o : adopted)
                if (o)
                    o->moveToThread(home);
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    // Follow-ups that never ran leave the count up; it is reset so listeners still see busy end.
    if (m_pending > 0) {
        m_pending = 0;
        Q_EMIT busyChanged(false);
    }
}

} // namespace tarvel
