#pragma once

#include <QString>

namespace tarvel {

// The range of a numeric entry and the texts it shows at the bounds.
struct OptionRange {
    int minimum = 0;
    int maximum = 0;
    QString lowText;
    QString highText;
    int scale = 1; // typed as value / scale: the free-unit multiplier is typed as value / 100
};

enum class EntryCheck { Ok, NotNumber, BelowMinimum, AboveMaximum };
struct EntryResult {
    EntryCheck check = EntryCheck::Ok;
    int value = 0;         // what the field takes
    QString shownText;     // what the entry shows afterwards
    int message() const { return check == EntryCheck::NotNumber ? 67 : check == EntryCheck::Ok ? -1 : 41; }
};
// The one validation of a numeric entry: message 67 for no number, 41 with the
// bound for a value out of range, else the value truncated.
EntryResult ValidateOptionEntry(const QString& text, const OptionRange& range);

} // namespace tarvel
