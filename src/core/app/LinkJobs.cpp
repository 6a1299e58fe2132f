/*
 * Passes the windows' link queries straight to the CommLink and queues every exchange on the
 * LinkThread. postOnCopy hands a job its own copy of the workspace with the threaded prompter, and
 * counts the running copy jobs to drive documentBusyChanged. When such a job completes, its store
 * and flags are copied back into the home workspace before the caller's follow-up runs.
 */
#include "app/LinkJobs.h"

#include "document/Workspace.h"
#include "interaction/ThreadedPrompter.h"
#include "link/CommLink.h"
#include "link/LinkThread.h"

namespace tarvel {

LinkJobs::LinkJobs(Workspace& home, CommLink& link, LinkThread& thread, ThreadedPrompter& prompter, QObject* parent)
    : QObject(parent), m_home(home), m_link(link), m_thread(thread), m_prompter(prompter)
{
    connect(&m_thread, &LinkThread::busyChanged, this, &LinkJobs::busyChanged);
}

void LinkJobs::post(std::function<void(CommLink&)> job, QObject* context, std::function<void()> then)
{
    CommLink* link = &m_link;
    // The job reaches the link through a raw pointer, so the CommLink must outlive every queued
    // job.
    m_thread.post([link, job = std::move(job)] { job(*link); }, context, std::move(then));
}

bool LinkJobs::monitoringActive() const
{
    return m_link.monitoringActive();
}

bool LinkJobs::portOpen() const
{
    return m_link.isPortOpen();
}

QString LinkJobs::deviceForPort(int portIndex) const
{
    return m_link.deviceForPort(portIndex);
}

QStringList LinkJobs::portWarnings() const
{
    return m_link.portWarnings();
}

bool LinkJobs::busy() const
{
    return m_thread.busy();
}

void LinkJobs::postOnCopy(std::function<void(Workspace&, CommLink&)> job, QObject* context,
                          std::function<void(Workspace&)> then)
{
    auto copy = std::make_shared<Workspace>(m_home);
    copy->setPrompter(m_prompter);
    // Only the steps from no copy job to one and from one back to none emit, so two overlapping
    // jobs give one true and one false.
    if (m_documentJobs++ == 0)
        Q_EMIT documentBusyChanged(true);
    CommLink* link = &m_link;
    const QPointer<QObject> alive = context;
    // Tells a follow-up posted without a context, which always runs, from one whose context has
    // since been destroyed, which is skipped after the results are taken back.
    const bool hasContext = context != nullptr;
    // The follow-up runs with this object as its context: the results come back
    // even when the window that asked is gone.
    m_thread.post([link, copy, job = std::move(job)] { job(*copy, *link); }, this,
                  [this, copy, alive, hasContext, then = std::move(then)] {
                      // The store and flags are taken back first, so the home workspace is updated
                      // before the counter drops and before the follow-up sees the copy.
                      m_home.store = copy->store;
                      m_home.flags = copy->flags;
                      if (--m_documentJobs == 0)
                          Q_EMIT documentBusyChanged(false);
                      if (then && (!hasContext || alive))
                          then(*copy);
                  });
}

} // namespace tarvel
