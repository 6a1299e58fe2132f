/*
 * Checks the page-setup entries and moves PageSettings to and from the "Page" section of the
 * settings file. Each check returns a PageEntryCheck. An accepted check carries the trimmed text;
 * a refused one carries a message number and the text to show. load runs every stored text through
 * the same checks, so a stored margin or height out of range becomes its bound and an unreadable
 * one becomes the default. save writes each field back. The font size goes out as a list index,
 * and it is also written as a number only when it is not one of kFontSizes.
 */
#include "settings/PageSettings.h"

#include "settings/IniFile.h"

#include <cmath>

namespace tarvel {

namespace {

const QString kPage = QStringLiteral("Page");

PageEntryCheck refused(int message, const QString& text)
{
    return {false, message, text};
}

// Integer check shared by cell height and font size. Empty or non-integer text gives 67 and keeps
// the text. A value out of range gives 41 with the nearer bound as its text, so a cell height of
// 35 shows "30".
PageEntryCheck checkInteger(const QString& text, int low, int high)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return refused(67, text);
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        return refused(67, text);
    if (v < low)
        return refused(41, QString::number(low));
    if (v > high)
        return refused(41, QString::number(high));
    return {true, -1, t};
}

// A stored entry as its check leaves it: a bound for a value beyond it, the default for no value.
QString storedEntry(const PageEntryCheck& c, const QString& def)
{
    if (c.accepted || c.message == 41)
        return c.text;
    return def;
}

} // namespace

PageEntryCheck CheckMarginEntry(const QString& text, bool decimalComma)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return refused(67, text);
    if (decimalComma)
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return refused(67, text);
    if (v < 0)
        return refused(41, QStringLiteral("0"));
    if (v > 30)
        return refused(41, QStringLiteral("30"));
    return {true, -1, t};
}

PageEntryCheck CheckCellHeightEntry(const QString& text)
{
    return checkInteger(text, 10, 30);
}

PageEntryCheck CheckFontSizeEntry(const QString& text)
{
    return checkInteger(text, 5, 22);
}

// The text is compared whole and case-sensitively, without trimming. notListed lets each list
// refuse with its own message.
PageEntryCheck CheckListEntry(const QString& text, const QStringList& entries, int notListed)
{
    if (text.isEmpty())
        return refused(67, text);
    if (!entries.contains(text))
        return refused(notListed, text);
    return {true, -1, text};
}

void PageSettings::load(const IniFile& s)
{
    *this = PageSettings();
    const auto flag = [&](const char* key, bool def) { return s.readBool(kPage, QLatin1String(key), def); };
    printDate = flag("Item1", true);
    printTime = flag("Item2", false);
    printModel = flag("Item3", true);
    printPageNumber = flag("Item4", true);
    printComment = flag("Item5", false);
    printDefault = flag("Item6", false);
    // ValCol is clamped to 0..0xFFFFFF, the largest packed blue/green/red value; a negative number
    // becomes 0.
    valueColor = qBound(0, s.readInteger(kPage, QStringLiteral("ValCol"), 0), 0xFFFFFF);
    portrait = flag("PSet1", true);
    fontIndex = s.readInteger(kPage, QStringLiteral("PSet2"), -1);
    fontName = s.readString(kPage, QStringLiteral("FontName"));
    const int p = s.readInteger(kPage, QStringLiteral("PSet3"), 1);
    // A paper index outside the five names falls back to 1, the "A4" entry of paperNames().
    paper = p >= 0 && p < paperNames().size() ? p : 1;
    const auto margin = [&](const char* key) {
        // Stored margins are checked with a point as the decimal mark, so a stored 45 loads as
        // "30" and "abc" loads as "10".
        return storedEntry(CheckMarginEntry(s.readString(kPage, QLatin1String(key), QStringLiteral("10")), false),
                           QStringLiteral("10"));
    };
    topMargin = margin("PSetT");
    bottomMargin = margin("PSetB");
    leftMargin = margin("PSetL");
    rightMargin = margin("PSetR");
    cellHeight = storedEntry(CheckCellHeightEntry(s.readString(kPage, QStringLiteral("PSet4"), QStringLiteral("15"))),
                             QStringLiteral("15"));
    // A PSet5 outside 0..12 means the size was not one of kFontSizes; save writes -1 there in that
    // case.
    const int sizeIndex = s.readInteger(kPage, QStringLiteral("PSet5"), 3);
    if (sizeIndex >= 0 && sizeIndex < int(kFontSizes.size())) {
        fontSize = kFontSizes[size_t(sizeIndex)];
    } else {
        // A size typed into the list's entry has no index; it is kept beside it.
        const PageEntryCheck typed = CheckFontSizeEntry(s.readString(kPage, QStringLiteral("FontSize"), QStringLiteral("8")));
        // A stored FontSize of 40 becomes 22 through its bound, and an unreadable one becomes 8.
        fontSize = storedEntry(typed, QStringLiteral("8")).toInt();
    }
}

void PageSettings::save(IniFile& s) const
{
    const auto flag = [&](const char* key, bool v) { s.writeBool(kPage, QLatin1String(key), v); };
    flag("Item1", printDate);
    flag("Item2", printTime);
    flag("Item3", printModel);
    flag("Item4", printPageNumber);
    flag("Item5", printComment);
    flag("Item6", printDefault);
    s.writeInteger(kPage, QStringLiteral("ValCol"), valueColor);
    flag("PSet1", portrait);
    s.writeInteger(kPage, QStringLiteral("PSet2"), fontIndex);
    if (fontName.isEmpty())
        s.removeKey(kPage, QStringLiteral("FontName"));
    else
        s.writeString(kPage, QStringLiteral("FontName"), fontName);
    s.writeInteger(kPage, QStringLiteral("PSet3"), paper);
    s.writeString(kPage, QStringLiteral("PSetT"), topMargin);
    s.writeString(kPage, QStringLiteral("PSetB"), bottomMargin);
    s.writeString(kPage, QStringLiteral("PSetL"), leftMargin);
    s.writeString(kPage, QStringLiteral("PSetR"), rightMargin);
    s.writeString(kPage, QStringLiteral("PSet4"), cellHeight);
    // fontSizeIndex gives -1 for a size missing from kFontSizes, such as 13. That -1 is what makes
    // load read FontSize.
    const int index = fontSizeIndex(fontSize);
    s.writeInteger(kPage, QStringLiteral("PSet5"), index);
    // For a listed size FontSize is removed, so the file holds FontSize only next to a PSet5 of
    // -1.
    if (index >= 0)
        s.removeKey(kPage, QStringLiteral("FontSize"));
    else
        s.writeInteger(kPage, QStringLiteral("FontSize"), fontSize);
}

} // namespace tarvel
