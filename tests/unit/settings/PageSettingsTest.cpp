/*
 * Tests PageSettings, the print page options kept in the [Page] section. It covers their defaults,
 * saving and reloading through the file text, clamping of hand-edited values, the mapping from
 * paper index to paper code, and the entry checks for typed margins, cell height, font size and
 * list choices. Each check returns whether the text is accepted, a message number (-1 when
 * accepted) and the text to show, which is the nearest bound when the value is out of range.
 */
#include "settings/IniFile.h"
#include "settings/PageSettings.h"

#include <gtest/gtest.h>

using namespace tarvel;

TEST(PageSettings, DefaultsWithoutPageSection)
{
    PageSettings s;
    s.printTime = true; // whatever was there before goes
    s.load(IniFile::fromText("[Options]\nCheckPrt=1\n"));
    EXPECT_TRUE(s.printDate);
    EXPECT_FALSE(s.printTime);
    EXPECT_TRUE(s.printModel);
    EXPECT_TRUE(s.printPageNumber);
    EXPECT_FALSE(s.printComment);
    EXPECT_FALSE(s.printDefault);
    EXPECT_EQ(s.valueColor, 0);
    EXPECT_TRUE(s.portrait);
    EXPECT_EQ(s.fontIndex, -1);
    EXPECT_EQ(s.paper, 1);
    // paper is an index into paperNames(), and the default index 1 is A4.
    EXPECT_EQ(PageSettings::paperNames().at(s.paper), "A4");
    for (const QString* m : {&s.topMargin, &s.bottomMargin, &s.leftMargin, &s.rightMargin})
        EXPECT_EQ(*m, "10");
    EXPECT_EQ(s.cellHeight, "15");
    EXPECT_EQ(s.fontSize, 8);
}

TEST(PageSettings, RoundTripThroughTheSettingsFile)
{
    PageSettings s;
    s.printDate = false;
    s.printTime = true;
    s.printModel = false;
    s.printPageNumber = false;
    s.printComment = true;
    s.printDefault = true;
    s.valueColor = 0x0000FF; // red
    s.portrait = false;
    s.fontIndex = 4;
    s.fontName = QStringLiteral("DejaVu Serif");
    s.paper = 3;
    s.topMargin = QStringLiteral("12.5");
    s.bottomMargin = QStringLiteral("0");
    s.leftMargin = QStringLiteral("30");
    s.rightMargin = QStringLiteral("7");
    s.cellHeight = QStringLiteral("20");
    s.fontSize = 13; // typed: not in the list

    IniFile ini = IniFile::fromText("[Page]\r\nPSet5=3\r\n");
    s.save(ini);
    // A font size missing from the list is saved as PSet5=-1, with the size itself in FontSize.
    // printDate false is saved as PSet1=0, and the colour as the decimal 255.
    EXPECT_EQ(ini.readString("Page", "PSet5"), "-1");
    EXPECT_EQ(ini.readString("Page", "FontSize"), "13");
    EXPECT_EQ(ini.readString("Page", "PSet1"), "0");
    EXPECT_EQ(ini.readString("Page", "ValCol"), "255");

    // Through the text of the file, as the next start reads it.
    PageSettings back;
    // The round trip goes through toText and fromText, so it checks exactly what a later start
    // would read.
    back.load(IniFile::fromText(ini.toText()));
    EXPECT_FALSE(back.printDate);
    EXPECT_TRUE(back.printTime);
    EXPECT_FALSE(back.printModel);
    EXPECT_FALSE(back.printPageNumber);
    EXPECT_TRUE(back.printComment);
    EXPECT_TRUE(back.printDefault);
    EXPECT_EQ(back.valueColor, 0x0000FF);
    EXPECT_FALSE(back.portrait);
    EXPECT_EQ(back.fontIndex, 4);
    EXPECT_EQ(back.fontName, "DejaVu Serif");
    EXPECT_EQ(back.paper, 3);
    EXPECT_EQ(back.topMargin, "12.5");
    EXPECT_EQ(back.bottomMargin, "0");
    EXPECT_EQ(back.leftMargin, "30");
    EXPECT_EQ(back.rightMargin, "7");
    EXPECT_EQ(back.cellHeight, "20");
    EXPECT_EQ(back.fontSize, 13);

    // A size of the list is stored as its index alone.
    back.fontSize = 14;
    back.save(ini);
    EXPECT_EQ(ini.readString("Page", "PSet5"), "8");
    // Saving a size from the list removes the FontSize key that the earlier save wrote.
    EXPECT_FALSE(ini.hasKey("Page", "FontSize"));
}

TEST(PageSettings, HandEditedValuesStayWithinWhatTheEntriesAllow)
{
    PageSettings s;
    // Margins clamp to 0–30, and no number or an empty value gives the default 10. Cell height 9
    // rises to 10 and paper 7 falls back to 1. List index 40 is out of range, so FontSize 99 is
    // used and clamped to 22. ValCol -5 becomes 0.
    s.load(IniFile::fromText("[Page]\nPSetT=31\nPSetB=-2\nPSetL=abc\nPSetR=\nPSet4=9\nPSet3=7\nPSet5=40\n"
                             "FontSize=99\nValCol=-5\n"));
    EXPECT_EQ(s.topMargin, "30");
    EXPECT_EQ(s.bottomMargin, "0");
    EXPECT_EQ(s.leftMargin, "10") << "no number: the default";
    EXPECT_EQ(s.rightMargin, "10");
    EXPECT_EQ(s.cellHeight, "10");
    EXPECT_EQ(s.paper, 1);
    EXPECT_EQ(s.fontSize, 22);
    EXPECT_EQ(s.valueColor, 0);
}

TEST(PageSettings, EntryChecks)
{
    struct Case {
        const char* what;
        PageEntryCheck (*check)(const QString&);
        const char* typed;
        bool accepted;
        int message;
        const char* text;
    };
    // The lambdas capture nothing, so the unary + in the table turns them into plain function
    // pointers matching Case::check.
    const auto margin = [](const QString& t) { return CheckMarginEntry(t, false); };
    const auto commaMargin = [](const QString& t) { return CheckMarginEntry(t, true); };
    // Margins accept decimals from 0 to 30 after trimming spaces. Cell height accepts only
    // integers from 10 to 30, and font size only integers from 5 to 22. A decimal comma is
    // accepted only when the flag is true, and is shown as a dot.
    const Case cases[] = {
        {"margin", +margin, "12.5", true, -1, "12.5"},
        {"margin", +margin, " 30 ", true, -1, "30"},
        {"margin", +margin, "31", false, 41, "30"},
        {"margin", +margin, "-0.5", false, 41, "0"},
        {"margin", +margin, "abc", false, 67, "abc"},
        {"margin", +margin, "", false, 67, ""},
        {"margin", +margin, "inf", false, 67, "inf"},
        {"margin", +margin, "7,5", false, 67, "7,5"},
        {"margin with a decimal comma", +commaMargin, "7,5", true, -1, "7.5"},
        {"cell height", &CheckCellHeightEntry, "20", true, -1, "20"},
        {"cell height", &CheckCellHeightEntry, "9", false, 41, "10"},
        {"cell height", &CheckCellHeightEntry, "31", false, 41, "30"},
        {"cell height", &CheckCellHeightEntry, "12.5", false, 67, "12.5"},
        {"cell height", &CheckCellHeightEntry, "", false, 67, ""},
        {"font size", &CheckFontSizeEntry, "13", true, -1, "13"},
        {"font size", &CheckFontSizeEntry, "4", false, 41, "5"},
        {"font size", &CheckFontSizeEntry, "23", false, 41, "22"},
        {"font size", &CheckFontSizeEntry, "x", false, 67, "x"},
    };
    for (const Case& c : cases) {
        const PageEntryCheck r = c.check(QLatin1String(c.typed));
        EXPECT_EQ(r.accepted, c.accepted) << c.what << " \"" << c.typed << '"';
        EXPECT_EQ(r.message, c.message) << c.what << " \"" << c.typed << '"';
        EXPECT_EQ(r.text, QLatin1String(c.text)) << c.what << " \"" << c.typed << '"';
    }
    const QStringList papers = PageSettings::paperNames();
    // CheckListEntry accepts text found in the list and otherwise returns the message number it
    // was given, except that empty text gives 67.
    EXPECT_TRUE(CheckListEntry("B4", papers, 17).accepted);
    EXPECT_EQ(CheckListEntry("Letter", papers, 17).message, 17);
    EXPECT_EQ(CheckListEntry("", papers, 18).message, 67);
}

TEST(PageSettings, PaperCodes)
{
    const int expected[] = {8, 9, 11, 12, 13};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(PageSettings::paperCode(i), expected[i]) << PageSettings::paperNames().at(i).toStdString();
    // Indexes outside 0–4 give the same code as index 1.
    EXPECT_EQ(PageSettings::paperCode(7), 9);
    EXPECT_EQ(PageSettings::paperCode(-1), 9);
}
