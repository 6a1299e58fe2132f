#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace tarvel {

class IniFile;

// The page setup of the printed reports, stored in section "Page" of the
// settings file. Margins and the cell height stay text, as their entries show them.
struct PageSettings {
    bool printDate = true;        // "Item1"
    bool printTime = false;       // "Item2"
    bool printModel = true;       // "Item3": type and capacity names
    bool printPageNumber = true;  // "Item4"
    bool printComment = false;    // "Item5"
    bool printDefault = false;    // "Item6": the "Default" column is filled
    int valueColor = 0;           // "ValCol": blue x 65536 + green x 256 + red
    bool portrait = true;         // "PSet1"
    int fontIndex = -1;           // "PSet2": position in the installed fonts; -1 none
    QString fontName;             // "FontName": the family that position meant when it was stored
    int paper = 1;                // "PSet3": index into paperNames()
    QString topMargin = QStringLiteral("10");    // "PSetT", millimetres
    QString bottomMargin = QStringLiteral("10"); // "PSetB"
    QString leftMargin = QStringLiteral("10");   // "PSetL"
    QString rightMargin = QStringLiteral("10");  // "PSetR"
    QString cellHeight = QStringLiteral("15");   // "PSet4", points
    int fontSize = 8;             // points; stored as its index "PSet5" ("FontSize" for a typed size)

    static const QStringList& paperNames() // "A3", "A4", "A5", "B4", "B5"
    {
        static const QStringList names = {QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("A5"),
                                          QStringLiteral("B4"), QStringLiteral("B5")};
        return names;
    }
    static constexpr std::array<int, 13> kFontSizes = {5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22};
    static QStringList fontSizeTexts()
    {
        QStringList out;
        for (int s : kFontSizes)
            out << QString::number(s);
        return out;
    }
    static int fontSizeIndex(int points)
    {
        for (size_t i = 0; i < kFontSizes.size(); ++i)
            if (kFontSizes[i] == points)
                return int(i);
        return -1;
    }

    // The platform's paper-size number of a paper index: A3 8, A4 9, A5 11, B4 12, B5 13.
    static int paperCode(int paper)
    {
        static constexpr int codes[] = {8, 9, 11, 12, 13};
        return paper >= 0 && paper < 5 ? codes[paper] : 9;
    }

    double marginMm(const QString& text) const { return text.toDouble(); }
    int cellHeightPt() const { return cellHeight.toInt(); }

    // A settings file edited by hand cannot put a field outside what its entry allows.
    void load(const IniFile& settings);
    void save(IniFile& settings) const;
};

// The check of one entry of the page setup: what it shows afterwards and the
// message to show (-1 none, 41 out of range, 67 no number). A refused entry
// keeps the focus and keeps the window open.
struct PageEntryCheck {
    bool accepted = true;
    int message = -1;
    QString text;
};

// Margins: a real number from 0 to 30 (a decimal comma when the language uses one).
PageEntryCheck CheckMarginEntry(const QString& text, bool decimalComma);
// Height of cells: an integer from 10 to 30.
PageEntryCheck CheckCellHeightEntry(const QString& text);
// Font size: an integer from 5 to 22.
PageEntryCheck CheckFontSizeEntry(const QString& text);
// Paper and font: an entry of their list; `notListed` is the message for any other text.
PageEntryCheck CheckListEntry(const QString& text, const QStringList& entries, int notListed);

} // namespace tarvel
