/*
 * feed scales each value to fixed point, notes which side of the level the signal has been on, and
 * fires on a crossing that matches the slope.
 */
#include "jobs/monitor/TriggerDetector.h"

#include "jobs/monitor/MonitorSetup.h"

#include <cmath>

namespace tarvel {

// The multiplier is rounded to four decimals: 1.5 becomes 15000.
TriggerDetector::TriggerDetector(int level, int slope, double multiplier, int offset)
    : m_level(qint64(level) * 10000), m_slope(slope), m_multiplier(std::llround(multiplier * 10000)), m_offset(offset)
{
}

qint64 TriggerDetector::scaled(double value) const
{
    // Readings are at most 32 bits, so value x 10000 x multiplier stays far inside 64 bits.
    const qint64 v = std::isfinite(value) ? std::llround(value * 10000) : 0;
    // Value 2.5 with multiplier 15000 and offset 1: 25000 x 15000 / 10000 + 10000 = 47500, that is
    // 4.75.
    return v * m_multiplier / 10000 + qint64(m_offset) * 10000;
}

bool TriggerDetector::feed(double value)
{
    const qint64 s = scaled(value);
    // Both flags start true. The first value off the level clears the opposite flag, so it cannot
    // fire alone. A value equal to the level changes nothing, and once a flag is set it stays set.
    if (s > m_level) {
        if (m_seen)
            m_wasAbove = true;
        else
            m_wasBelow = false;
        m_seen = true;
    } else if (s < m_level) {
        if (m_seen)
            m_wasBelow = true;
        else
            m_wasAbove = false;
        m_seen = true;
    }
    const bool up = m_slope == TriggerSetting::Up || m_slope == TriggerSetting::Both;
    const bool down = m_slope == TriggerSetting::Down || m_slope == TriggerSetting::Both;
    return (m_wasBelow && s > m_level && up) || (m_wasAbove && s < m_level && down);
}

} // namespace tarvel
