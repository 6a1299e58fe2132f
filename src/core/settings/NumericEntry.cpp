/*
 * Checks a typed numeric entry against an OptionRange: the text is parsed, multiplied by the scale
 * and tested against the bounds. A value out of range is replaced by its bound and the bound's
 * text. Otherwise the typed text stays shown and the value is truncated.
 */
#include "settings/NumericEntry.h"

#include <cmath>

namespace tarvel {

EntryResult ValidateOptionEntry(const QString& text, const OptionRange& range)
{
    EntryResult r;
    bool ok = false;
    const double typed = text.trimmed().toDouble(&ok);
    // Text that parses to infinity or NaN also counts as no number, and the entry keeps showing
    // what was typed.
    if (!ok || !std::isfinite(typed)) {
        r.check = EntryCheck::NotNumber;
        r.shownText = text;
        return r;
    }
    const double scaled = typed * range.scale;
    // With a scale the test uses the rounded product, so 0.005 with scale 100 tests as 1, not 0.5.
    const double tested = range.scale == 1 ? scaled : std::round(scaled);
    if (tested < range.minimum) {
        r.check = EntryCheck::BelowMinimum;
        r.value = range.minimum;
        r.shownText = range.lowText;
    } else if (tested > range.maximum) {
        r.check = EntryCheck::AboveMaximum;
        r.value = range.maximum;
        r.shownText = range.highText;
    } else {
        // Rounded for the test but truncated for the field, 0.005 would store 0: keep it in range.
        r.value = qBound(range.minimum, int(std::trunc(scaled)), range.maximum);
        r.shownText = text;
    }
    return r;
}

} // namespace tarvel
