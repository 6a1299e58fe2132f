#pragma once

#include "link/LinkAccess.h"

#include <QObject>

#include <functional>
#include <memory>

namespace tarvel {

class CommLink;
class LinkThread;
class ThreadedPrompter;
class Workspace;

// The windows' way to the inverter: every exchange runs as a job on the link
// thread, in the order posted. A job that changes the document works on its
// own copy of the workspace, so the windows never read what the link thread is
// writing; when it ends, the copy's store and command flags replace the
// windows' own, and only then does its follow-up run.
class LinkJobs : public QObject, public LinkAccess {
    Q_OBJECT
public:
    // `home` is the windows' workspace; `prompter` asks the windows' questions
    // for jobs (the link itself was made with it too).
    LinkJobs(Workspace& home, CommLink& link, LinkThread& thread, ThreadedPrompter& prompter,
             QObject* parent = nullptr);

    void post(std::function<void(CommLink&)> job, QObject* context, std::function<void()> then = {}) override;
    bool monitoringActive() const override;
    bool portOpen() const override;
    QString deviceForPort(int portIndex) const override;
    QStringList portWarnings() const override;

    // A job on a copy of the workspace whose questions go through the threaded
    // prompter. `then` gets the copy after its results are taken back.
    void postOnCopy(std::function<void(Workspace&, CommLink&)> job, QObject* context,
                    std::function<void(Workspace&)> then = {});

    // A job is queued or running.
    bool busy() const;
    // A job on a copy is queued or running: the document must not change meanwhile.
    bool documentBusy() const { return m_documentJobs > 0; }

    ThreadedPrompter& prompter() { return m_prompter; }
    // For connecting to its signals and reading what CommLink lets the windows
    // read; its exchanges belong in jobs.
    CommLink& link() { return m_link; }

Q_SIGNALS:
    void busyChanged(bool busy);
    void documentBusyChanged(bool busy);

private:
    Workspace& m_home;
    CommLink& m_link;
    LinkThread& m_thread;
    ThreadedPrompter& m_prompter;
    int m_documentJobs = 0;
};

} // namespace tarvel
