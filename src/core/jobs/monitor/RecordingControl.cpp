/*
 * Each request sets its flag before it notifies the wake-up, so the woken recording thread sees
 * the flag. reset clears all three flags and drains any pending wake.
 */
#include "jobs/monitor/RecordingControl.h"

namespace tarvel {

void RecordingControl::requestStop()
{
    m_stop = true;
    m_wake.notify();
}

void RecordingControl::requestRun()
{
    m_run = true;
    m_wake.notify();
}

void RecordingControl::requestHalt()
{
    m_halt = true;
    m_wake.notify();
}

void RecordingControl::reset()
{
    m_stop = false;
    m_run = false;
    m_halt = false;
    (void)m_wake.consume();
}

} // namespace tarvel
