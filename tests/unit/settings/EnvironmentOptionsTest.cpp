/*
 * Tests the environment options: their defaults, how they load from and save to the [Options]
 * section of an IniFile, how typed entries are checked against an OptionRange, and the descriptor
 * table that ties each OptionField to its key, default, range and caption. The kExpected table
 * mirrors OptionDescriptors() row by row, so a field added or moved in one must be added or moved
 * in the other. Loading is checked for clamping numbers, resetting stored fields and leaving
 * unstored ones alone. Saving is checked for keeping an existing file's lines and order.
 */
#include "settings/EnvironmentOptions.h"

#include "settings/IniFile.h"

#include <gtest/gtest.h>

#include <iterator>

using namespace tarvel;

TEST(EnvironmentOptions, DefaultsWithoutSectionAndRoundTrip)
{
    EnvironmentOptions o;
    // The text has no [Options] section, so every field must come out at its default, and
    // EEPWriteEnable true gives the write command "W".
    o.load(IniFile::fromText("[Comms]\nBaudrate=3\n"));
    EXPECT_EQ(o.UndoMaxSet, 10);
    EXPECT_EQ(o.LedDispTime, 260);
    EXPECT_EQ(o.CntMonTime, 120);
    EXPECT_EQ(o.CntMonSmp, 10);
    EXPECT_EQ(o.ValMulti, 100);
    EXPECT_EQ(o.PCellC, 0xFFFFFF);
    EXPECT_EQ(o.PBackC, 0xE0FFFF);
    EXPECT_TRUE(o.EEPWriteEnable);
    EXPECT_EQ(o.writeCommand(), "W");

    IniFile ini;
    o.UndoMaxSet = 42;
    o.SUMode = true;
    o.EEPWriteEnable = false;
    // With maintenanceOn true the Mainte key that holds SUMode is left out, so back reads SUMode
    // at its default false until the later save with false writes it.
    o.save(ini, /*maintenanceOn=*/true);
    EXPECT_FALSE(ini.hasKey("Options", "Mainte")) << "not saved while maintenance mode is on";
    EnvironmentOptions back;
    back.load(ini);
    EXPECT_EQ(back.UndoMaxSet, 42);
    // EEPWriteEnable false switches the write command from "W" to "P".
    EXPECT_EQ(back.writeCommand(), "P");
    o.save(ini, false);
    back.load(ini);
    EXPECT_TRUE(back.SUMode);

    // Out-of-range values are clamped to the nearest bound: UndoMax 5000 becomes the maximum 100,
    // and MonMode3T -4 becomes the minimum 30.
    back.load(IniFile::fromText("[Options]\nUndoMax=5000\nMonMode3T=-4\n"));
    EXPECT_EQ(back.UndoMaxSet, 100) << "a hand-edited file cannot push a field out of its range";
    EXPECT_EQ(back.CntMonTime, 30);
}

TEST(EnvironmentOptions, EntryValidation)
{
    // The brace order is minimum, maximum, low text, high text and, for the multiplier, a scale of
    // 100. The stored integer is the typed number times 100, so "1.5" gives 150 and the bounds 1
    // and 20000 show as 0.01 and 200.00.
    const OptionRange undo{0, 100, "0", "100"};
    const OptionRange record{30, 1440, "30", "1440"};
    const OptionRange multiplier{1, 20000, "0.01", "200.00", 100};
    struct Case { const OptionRange* range; const char* text; EntryCheck check; int value; const char* shown; };
    // Each case gives the typed text, the expected check, the stored value and the text left in
    // the entry. Out-of-range input returns the bound as both value and text. Accepted input keeps
    // its text as typed, so "12.9" stays on screen while its value is 12. A non-number gives value
    // 0 and keeps its text.
    const Case cases[] = {
        {&undo, "12.9", EntryCheck::Ok, 12, "12.9"},
        {&undo, "abc", EntryCheck::NotNumber, 0, "abc"},
        {&undo, "", EntryCheck::NotNumber, 0, ""},
        {&record, "2000", EntryCheck::AboveMaximum, 1440, "1440"},
        {&record, "15", EntryCheck::BelowMinimum, 30, "30"},
        {&multiplier, "0", EntryCheck::BelowMinimum, 1, "0.01"},
        {&multiplier, "250", EntryCheck::AboveMaximum, 20000, "200.00"},
        {&multiplier, "1.5", EntryCheck::Ok, 150, "1.5"},
        {&multiplier, "0.005", EntryCheck::Ok, 1, "0.005"}, // passes the rounded test; truncated it would be 0
    };
    for (const Case& c : cases) {
        const EntryResult r = ValidateOptionEntry(QLatin1String(c.text), *c.range);
        EXPECT_EQ(r.check, c.check) << c.text;
        EXPECT_EQ(r.value, c.value) << c.text;
        EXPECT_EQ(r.shownText, QLatin1String(c.shown)) << c.text;
    }
    // message() turns the check into a message number: 67 for a non-number and 41 for a value
    // above the maximum.
    EXPECT_EQ(ValidateOptionEntry("x", undo).message(), 67);
    EXPECT_EQ(ValidateOptionEntry("101", undo).message(), 41);
}

// The fields as the options window and the settings file know them, in the
// order they are written: key (nullptr: not stored), default, range, caption key.
namespace {
// Each row stands for one descriptor. A minimum and maximum both 0 mean the field has no range,
// which must match hasRange() being false.
struct ExpectedOption {
    const char* name;
    const char* key;
    int def;
    int minimum, maximum; // both 0: no range
    const char* captionKey;
};
// Rows with a null key (MainteClear, DispBuffer, ComChkTimes) are fields the settings file never
// stores. Rows with a null caption key expect a descriptor without one.
const ExpectedOption kExpected[] = {
    {"StartLang", "CheckLang", 1, 0, 0, "Check11"},
    {"StartInv", "CheckInv", 1, 0, 0, "Check12"},
    {"PrinterChk", "CheckPrt", 0, 0, 0, "Check13"},
    {"TypCapChk", "CheckInvTyp", 1, 0, 0, "Check14"},
    {"EEPWriteEnable", "Eeprom", 1, 0, 0, "Check21"},
    {"WriteNotChgPara", "ChgPara1", 0, 0, 0, "Check22"},
    {"ParaErrDisp", "ComDisp", 1, 0, 0, "Check23"},
    {"ParaResult", "Result", 1, 0, 0, "Check24"},
    {"CompMsgDisp", "CompDisp", 0, 0, 0, "Check25"},
    {"CompResult", "ResultC", 1, 0, 0, "Check26"},
    {"SUMode", "Mainte", 0, 0, 0, "Check27"},
    {"SaveNotChgPara", "ChgPara2", 0, 0, 0, "Check31"},
    {"ParaSkipSave", "SkipFile", 1, 0, 0, "Check32"},
    {"FileRegist", "RegistFile", 1, 0, 0, "Check33"},
    {"ParaEnt", "Entkey", 1, 0, 0, "Check41"},
    {"UndoMaxSet", "UndoMax", 10, 0, 100, "Label41"},
    {"LedDispTime", "PanelTime1", 260, 0, 1000, "Label51"},
    {"MonCB", "MonBack", 0xFFFFFF, 0, 0, "Label61"},
    {"TBValSet", "MonVal", 15, 0, 100, "Label7"},
    {"FreeUnitMon", "MonMode2", 0, 0, 0, "Check8"},
    {"ValMulti", "MonMode2Multi", 100, 1, 20000, nullptr},
    {"CntMon", "MonMode3", 0, 0, 0, "Check9"},
    {"CntMonTime", "MonMode3T", 120, 30, 1440, "Label91"},
    {"CntMonSmp", "MonMode3Smp", 10, 10, 300, "Label92"},
    {"MonInvDrive", "MonMode4", 0, 0, 0, "CheckA"},
    {"MonAlrmDisp", "MonMode5", 1, 0, 0, "CheckB"},
    {"MonTripDisp", "MonMode6", 1, 0, 0, "CheckC"},
    {"MonTripDataDisp", "MonMode7", 1, 0, 0, "CheckD"},
    {"MonKeep", "MonKeep", 0, 0, 0, "CheckE"},
    {"MainteClear", nullptr, 0, 0, 0, nullptr},
    {"DispBuffer", nullptr, 0, 0, 0, nullptr},
    {"PCellC", "MCC", 0xFFFFFF, 0, 0, nullptr},
    {"PBackC", "MBC", 0xE0FFFF, 0, 0, nullptr},
    {"ComSpMarg", "MMG", 50, 0, 100, nullptr},
    {"ComChkTimes", nullptr, 5, 1, 100, nullptr},
    {"WaitMsgC", "MWC", 0x808080, 0, 0, nullptr},
    {"CTimeC", "MTC", 0x808080, 0, 0, nullptr},
    {"CErrC", "MEC", 0x808080, 0, 0, nullptr},
};

// Lets null and non-null C strings be compared and printed by one EXPECT_EQ, with null shown as
// "(none)".
QString orNothing(const char* text)
{
    return text ? QString::fromLatin1(text) : QStringLiteral("(none)");
}
} // namespace

TEST(OptionDescriptors, EveryFieldHasItsKeyDefaultRangeAndCaption)
{
    // The two tables are walked by the same index, so their lengths must match before the loop.
    ASSERT_EQ(OptionDescriptors().size(), std::size(kExpected));
    EnvironmentOptions loaded;
    // 999 is outside CntMonTime's range and the file has no MonMode3T key. Reading back the
    // default 120 shows that load resets each stored field even when its key is absent.
    loaded.CntMonTime = 999; // everything stored is read afresh
    loaded.load(IniFile::fromText("[Options]\r\nOther=1\r\n"));
    const EnvironmentOptions fresh;
    for (size_t i = 0; i < std::size(kExpected); ++i) {
        const ExpectedOption& e = kExpected[i];
        const OptionDescriptor& d = OptionDescriptors()[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(QLatin1String(d.name), QLatin1String(e.name));
        // FindOption must return the address of the table entry itself, so a name lookup and an
        // index lookup agree.
        EXPECT_EQ(FindOption(QString::fromLatin1(e.name)), &d);
        EXPECT_EQ(orNothing(d.setting.key), orNothing(e.key));
        EXPECT_EQ(orNothing(d.captionKey), orNothing(e.captionKey));
        EXPECT_NE(d.caption, nullptr);
        EXPECT_EQ(d.setting.defaultValue, e.def);
        EXPECT_EQ(d.setting.hasRange(), e.maximum != 0);
        if (d.setting.hasRange()) {
            EXPECT_EQ(d.setting.minimum, e.minimum);
            EXPECT_EQ(d.setting.maximum, e.maximum);
        }
        // Both a default-constructed object and one loaded from a file lacking these keys must
        // hold the default.
        EXPECT_EQ(fresh.value(d.field), e.def);
        EXPECT_EQ(loaded.value(d.field), e.def);
    }
    EXPECT_EQ(FindOption(u"NoSuchField"), nullptr);
}

TEST(OptionDescriptors, OutOfRangeNumbersArePulledToTheirBounds)
{
    // Only stored numeric settings are probed. Minimum-1 must clamp up, maximum+1 must clamp down,
    // and the maximum itself must pass unchanged; for UndoMax, -1 gives 0, 101 gives 100 and 100
    // stays 100.
    for (const OptionDescriptor& d : OptionDescriptors()) {
        if (!d.setting.isStored() || d.setting.kind != SettingKind::Number)
            continue;
        SCOPED_TRACE(d.name);
        const QString key = QLatin1String(d.setting.key);
        EnvironmentOptions o;
        o.load(IniFile::fromText(QStringLiteral("[Options]\r\n%1=%2\r\n").arg(key).arg(d.setting.minimum - 1)));
        EXPECT_EQ(o.value(d.field), d.setting.minimum);
        o.load(IniFile::fromText(QStringLiteral("[Options]\r\n%1=%2\r\n").arg(key).arg(d.setting.maximum + 1)));
        EXPECT_EQ(o.value(d.field), d.setting.maximum);
        o.load(IniFile::fromText(QStringLiteral("[Options]\r\n%1=%2\r\n").arg(key).arg(d.setting.maximum)));
        EXPECT_EQ(o.value(d.field), d.setting.maximum);
    }
    // Colours and flags are taken as stored; "CheckInvTyp" is never read.
    EnvironmentOptions o;
    // Settings that are not numbers are not clamped. MonBack 255 is kept and Eeprom 7 reads as
    // true. CheckInvTyp is written but not read, so TypCapChk keeps its default true.
    o.load(IniFile::fromText("[Options]\r\nMonBack=255\r\nEeprom=7\r\nCheckInvTyp=0\r\n"));
    EXPECT_EQ(o.MonCB, 255);
    EXPECT_TRUE(o.EEPWriteEnable);
    EXPECT_TRUE(o.TypCapChk);
    // Fields not stored keep what they hold.
    o.ComChkTimes = 42;
    // An empty file still resets stored fields, but ComChkTimes has no key, so the 42 set
    // beforehand survives.
    o.load(IniFile());
    EXPECT_EQ(o.ComChkTimes, 42);
}

TEST(OptionDescriptors, SavingKeepsTheFileAsItWas)
{
    IniFile fresh;
    // A fresh save writes every stored key in descriptor order, with CRLF line ends and colours as
    // decimal integers; 0xE0FFFF appears as 14745599.
    EnvironmentOptions().save(fresh, false);
    EXPECT_EQ(fresh.toText(),
              "[Options]\r\nCheckLang=1\r\nCheckInv=1\r\nCheckPrt=0\r\nCheckInvTyp=1\r\nEeprom=1\r\nChgPara1=0\r\n"
              "ComDisp=1\r\nResult=1\r\nCompDisp=0\r\nResultC=1\r\nMainte=0\r\nChgPara2=0\r\nSkipFile=1\r\n"
              "RegistFile=1\r\nEntkey=1\r\nUndoMax=10\r\nPanelTime1=260\r\nMonBack=16777215\r\nMonVal=15\r\n"
              "MonMode2=0\r\nMonMode2Multi=100\r\nMonMode3=0\r\nMonMode3T=120\r\nMonMode3Smp=10\r\nMonMode4=0\r\n"
              "MonMode5=1\r\nMonMode6=1\r\nMonMode7=1\r\nMonKeep=0\r\nMCC=16777215\r\nMBC=14745599\r\nMMG=50\r\n"
              "MWC=8421504\r\nMTC=8421504\r\nMEC=8421504\r\n");

    // The input has a foreign section, a comment line and keys out of table order, with MEC and
    // UndoMax ahead of CheckLang.
    const QString text = "[Default]\r\nLangNo=1\r\n\r\n[Options]\r\nMEC=255\r\nUndoMax=42\r\n; mine\r\nCheckLang=0\r\n"
                         "MonMode2Multi=150\r\n";
    IniFile ini = IniFile::fromText(text);
    EnvironmentOptions o;
    o.load(ini);
    o.save(ini, false);
    const QString saved = ini.toText();
    // Existing keys are updated where they stand and missing ones are appended after them, so the
    // original text stays a prefix of the result.
    EXPECT_TRUE(saved.startsWith(text)) << "keys already there keep their lines and values";
    IniFile again = IniFile::fromText(saved);
    o.load(again);
    o.save(again, false);
    // A second load and save of the saved text must change nothing.
    EXPECT_EQ(again.toText(), saved);
}

TEST(OptionDescriptors, EntryRangesForTheDialog)
{
    // Each row gives the field, its integer bounds, the bound texts the dialog shows, the scale,
    // and the step taken from the descriptor.
    const struct {
        OptionField field;
        int minimum, maximum;
        const char* low;
        const char* high;
        int scale;
        int step;
    } entries[] = {
        {OptionField::UndoMaxSet, 0, 100, "0", "100", 1, 1},
        {OptionField::TBValSet, 0, 100, "0", "100", 1, 1},
        {OptionField::CntMonTime, 30, 1440, "30", "1440", 1, 10},
        {OptionField::CntMonSmp, 10, 300, "10", "300", 1, 5},
        {OptionField::LedDispTime, 0, 1000, "0", "1000", 1, 5},
        {OptionField::ValMulti, 1, 20000, "0.01", "200.00", 100, 10},
        {OptionField::ComSpMarg, 0, 100, "0", "100", 1, 1},
        {OptionField::ComChkTimes, 1, 100, "1", "100", 1, 1},
    };
    for (const auto& e : entries) {
        const OptionRange r = OptionRangeOf(e.field);
        SCOPED_TRACE(DescribeOption(e.field).name);
        EXPECT_EQ(r.minimum, e.minimum);
        EXPECT_EQ(r.maximum, e.maximum);
        EXPECT_EQ(r.lowText, QLatin1String(e.low));
        EXPECT_EQ(r.highText, QLatin1String(e.high));
        EXPECT_EQ(r.scale, e.scale);
        EXPECT_EQ(DescribeOption(e.field).setting.step, e.step);
    }
    // The multiplier typed as 0 is pulled to 0.01.
    const EntryResult r = ValidateOptionEntry("0", OptionRangeOf(OptionField::ValMulti));
    EXPECT_EQ(r.check, EntryCheck::BelowMinimum);
    EXPECT_EQ(r.shownText, "0.01");
    EXPECT_EQ(r.value, 1);
}
