#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace tarvel {

class CommLink;

// How a window reaches the inverter: a job runs with the link, then its
// follow-up runs back on the window's thread. The desktop program runs jobs on
// the link thread; the command line and tests run them at once.
class LinkAccess {
public:
    virtual ~LinkAccess() = default;
    // `then` is skipped when `context` is gone by then.
    virtual void post(std::function<void(CommLink&)> job, QObject* context, std::function<void()> then = {}) = 0;
    // What a window may read of the link while jobs run.
    virtual bool monitoringActive() const = 0;
    virtual bool portOpen() const = 0;
    virtual QString deviceForPort(int portIndex) const = 0;
    virtual QStringList portWarnings() const = 0;
};

// Runs every job at once on the caller's thread.
class DirectLinkAccess : public LinkAccess {
public:
    explicit DirectLinkAccess(CommLink& link) : m_link(link) {}
    void post(std::function<void(CommLink&)> job, QObject* context, std::function<void()> then = {}) override;
    bool monitoringActive() const override;
    bool portOpen() const override;
    QString deviceForPort(int portIndex) const override;
    QStringList portWarnings() const override;

private:
    CommLink& m_link;
};

} // namespace tarvel
