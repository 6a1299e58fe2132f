/*
 * Runs each posted job at once on the caller's thread and passes the link queries straight to the
 * CommLink.
 */
#include "link/LinkAccess.h"

#include "link/CommLink.h"

namespace tarvel {

void DirectLinkAccess::post(std::function<void(CommLink&)> job, QObject* context, std::function<void()> then)
{
    // Taken before the job, which may destroy the context; a null context always gets its
    // follow-up.
    const QPointer<QObject> alive = context;
    job(m_link);
    if (then && (!context || alive))
        then();
}

bool DirectLinkAccess::monitoringActive() const
{
    return m_link.monitoringActive();
}

bool DirectLinkAccess::portOpen() const
{
    return m_link.isPortOpen();
}

QString DirectLinkAccess::deviceForPort(int portIndex) const
{
    return m_link.deviceForPort(portIndex);
}

QStringList DirectLinkAccess::portWarnings() const
{
    return m_link.portWarnings();
}

} // namespace tarvel
