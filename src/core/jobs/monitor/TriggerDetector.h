#pragma once

#include <QtGlobal>

namespace tarvel {

// The level trigger of a sweep. Values are compared in fixed point with four
// decimals, as the chart shows them: value x multiplier + offset against the
// level. The first value only tells on which side of the level the signal
// starts; a crossing needs a later value on the other side.
class TriggerDetector {
public:
    TriggerDetector(int level, int slope, double multiplier, int offset);

    // The fixed-point chart height of a base value.
    qint64 scaled(double value) const;
    // Feeds one sample's value of the trigger channel; true when it fires.
    bool feed(double value);

    bool seen() const { return m_seen; }
    bool wasBelow() const { return m_wasBelow; }
    bool wasAbove() const { return m_wasAbove; }

private:
    qint64 m_level;
    int m_slope;
    qint64 m_multiplier; // multiplier x 10000
    int m_offset;
    bool m_seen = false;
    bool m_wasBelow = true;
    bool m_wasAbove = true;
};

} // namespace tarvel
