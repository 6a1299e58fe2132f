/*
 * Checks that EnvironmentOptions reads its fields from an IniFile, falls back to defaults when the
 * [Options] section is missing, survives a save/load round trip and clamps hand-edited values. It
 * also checks that ValidateOptionEntry turns typed text into a check result, a stored integer and
 * the text to show back.
 */
#include "settings/EnvironmentOptions.h"

#include "settings/IniFile.h"

#include <gtest/gtest.h>

using namespace tarvel;

TEST(EnvironmentOptions, DefaultsWithoutSectionAndRoundTrip)
{
    EnvironmentOptions o;
    // Only a [Comms] section is present, so every option checked below has to come from its
    // default.
    o.load(IniFile::fromText("[Comms]\nBaudrate=3\n"));
    EXPECT_EQ(o.UndoMaxSet, 10);
    EXPECT_EQ(o.LedDispTime, 260);
    EXPECT_EQ(o.CntMonTime, 120);
    EXPECT_EQ(o.CntMonSmp, 10);
    EXPECT_EQ(o.ValMulti, 100);
    EXPECT_EQ(o.PCellC, 0xFFFFFF);
    EXPECT_EQ(o.PBackC, 0xE0FFFF);
    EXPECT_TRUE(o.EEPWriteEnable);
    // writeCommand follows EEPWriteEnable: enabled gives "W", and after it is switched off and
    // saved, the reloaded options give "P".
    EXPECT_EQ(o.writeCommand(), "W");

    IniFile ini;
    o.UndoMaxSet = 42;
    o.SUMode = true;
    o.EEPWriteEnable = false;
    // With maintenance on, the Mainte key is not written, so SUMode only reloads as true after the
    // second save with maintenance off.
    o.save(ini, /*maintenanceOn=*/true);
    EXPECT_FALSE(ini.hasKey("Options", "Mainte")) << "not saved while maintenance mode is on";
    EnvironmentOptions back;
    back.load(ini);
    EXPECT_EQ(back.UndoMaxSet, 42);
    EXPECT_EQ(back.writeCommand(), "P");
    o.save(ini, false);
    back.load(ini);
    EXPECT_TRUE(back.SUMode);

    // UndoMax=5000 reloads as 100 and MonMode3T=-4 reloads as 30, so out-of-range values end up at
    // a bound rather than being taken as they are.
    back.load(IniFile::fromText("[Options]\nUndoMax=5000\nMonMode3T=-4\n"));
    EXPECT_EQ(back.UndoMaxSet, 100) << "a hand-edited file cannot push a field out of its range";
    EXPECT_EQ(back.CntMonTime, 30);
}

TEST(EnvironmentOptions, EntryValidation)
{
    const OptionRange undo{0, 100, "0", "100"};
    const OptionRange record{30, 1440, "30", "1440"};
    // This range stores hundredths: 1 to 20000 is shown as 0.01 to 200.00, so the text "1.5" is
    // stored as 150.
    const OptionRange multiplier{1, 20000, "0.01", "200.00", 100};
    // Each case gives the range, the typed text, the expected check, the stored value and the text
    // shown back. For an out-of-range entry, the bound is shown and stored instead of the typed
    // text.
    struct Case { const OptionRange* range; const char* text; EntryCheck check; int value; const char* shown; };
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
    // message() is tied to one fixed number for text that is not a number and another for a value
    // above the maximum.
    EXPECT_EQ(ValidateOptionEntry("x", undo).message(), 67);
    EXPECT_EQ(ValidateOptionEntry("101", undo).message(), 41);
}
