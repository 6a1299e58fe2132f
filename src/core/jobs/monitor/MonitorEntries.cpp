/*
 * Checks the text typed into the monitoring window's numeric fields. Each check gives a verdict,
 * the value the field takes and the text it then shows. Integer fields use the shared option-entry
 * rule. The multiplier and the sweep time parse the text as a double themselves, reject text that
 * is not a finite number, and take the violated bound when the value is out of range.
 */
#include "jobs/monitor/MonitorEntries.h"

#include "settings/NumericEntry.h"

#include <cmath>
#include <optional>

namespace tarvel {

namespace {

std::optional<double> numberOf(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Truncation of a typed decimal: 2.3 x 10 is 22.999... in binary, yet the
// user typed 23 tenths.
qint64 truncTyped(double v)
{
    // Nudging by 1e-9 before truncation keeps typed decimals whole: 2.3 times 10 becomes 23, and
    // -2.3 times 10 becomes -23.
    return qint64(std::trunc(v + (v >= 0 ? 1e-9 : -1e-9)));
}

} // namespace

MonitorEntry ValidateIntegerEntry(const QString& text, int minimum, int maximum, bool showValue)
{
    const EntryResult r =
        ValidateOptionEntry(text, {minimum, maximum, QString::number(minimum), QString::number(maximum)});
    MonitorEntry e;
    e.check = r.check == EntryCheck::Ok          ? MonitorEntry::Ok
        : r.check == EntryCheck::NotNumber       ? MonitorEntry::NotNumber
                                                 : MonitorEntry::OutOfRange;
    e.value = r.value;
    // Only with showValue and an accepted entry is the text normalised; for example, " 007" is
    // shown as "7".
    e.shownText = showValue && e.ok() ? QString::number(e.value) : r.shownText;
    return e;
}

MonitorEntry ValidateMultiplierEntry(const QString& text)
{
    MonitorEntry e;
    const std::optional<double> v = numberOf(text);
    if (!v) {
        e.check = MonitorEntry::NotNumber;
        e.shownText = text;
        return e;
    }
    // The 1e-9 margin lets a typed "0.1" or "10" pass. Below range takes position 1 and above
    // range takes position 100.
    if (*v < 0.1 - 1e-9 || *v > 10.0 + 1e-9) {
        e.check = MonitorEntry::OutOfRange;
        e.value = *v < 0.1 ? 1 : 100;
    } else {
        // The value is truncated to tenths: "2.35" becomes 23.5, then 23, shown as "2.3".
        e.value = int(qBound(qint64(1), truncTyped(*v * 10), qint64(100)));
    }
    e.shownText = QString::number(e.value / 10.0, 'f', 1);
    return e;
}

MonitorEntry ValidateSweepTime(const QString& text, int minimumMs)
{
    MonitorEntry e;
    const std::optional<double> v = numberOf(text);
    if (!v) {
        e.check = MonitorEntry::NotNumber;
        e.shownText = text;
        return e;
    }
    // The range test uses rounded milliseconds while the taken value is truncated. For example,
    // "1.2345" is tested as 1235, taken as 1234 and shown as "1.2".
    const double ms = std::round(*v * 1000);
    if (ms < minimumMs || ms > kMaxSweepMs) {
        e.check = MonitorEntry::OutOfRange;
        e.value = ms < minimumMs ? minimumMs : kMaxSweepMs;
        e.shownText = QString::number(e.value / 1000.0, 'f', 1);
        return e;
    }
    e.value = int(truncTyped(*v * 1000));
    e.shownText = QString::number(*v, 'f', 1);
    return e;
}

} // namespace tarvel
