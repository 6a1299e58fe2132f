#pragma once

#include <QString>

namespace tarvel {

// The numeric entries of the monitoring window. Text that is no number is
// refused with message 67 (nothing changes); a value out of range with
// message 41, the entry then taking the violated bound.
struct MonitorEntry {
    enum Check { Ok, NotNumber, OutOfRange } check = Ok;
    int value = 0;     // what the field takes (a position, ms, chart units)
    QString shownText; // what the edit shows afterwards
    bool ok() const { return check == Ok; }
    int message() const { return check == NotNumber ? 67 : check == OutOfRange ? 41 : -1; }
};

// "Max.", "Level", "Delay (%)" and "Offset": the shared numeric entry rule. In range,
// "Offset" shows the value without decimals, the others keep the text.
MonitorEntry ValidateIntegerEntry(const QString& text, int minimum, int maximum, bool showValue = false);
// "Multi.": 0.1..10.0; the value is the up-down position (tenths), shown with one decimal.
MonitorEntry ValidateMultiplierEntry(const QString& text);
// The sweep time in s/div: minimumMs..30000 ms, tested rounded, taken
// truncated, shown with one decimal.
MonitorEntry ValidateSweepTime(const QString& text, int minimumMs);

constexpr int kMaxSweepMs = 30000;

} // namespace tarvel
