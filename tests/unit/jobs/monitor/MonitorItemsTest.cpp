// The item catalogue, the read descriptions, decoding and display of one
// reading, the status slots and counters, and the channel settings.

#include "MonitorFixture.h"

#include "jobs/monitor/MonitorEntries.h"
#include "jobs/monitor/MonitorSettings.h"
#include "jobs/monitor/MonitorValues.h"

using namespace tarvel;
using namespace tarvel::test;

namespace {

// Item text for type T1 in language Eng with four sections: items, units, alarm bits and trip
// codes. FD06-12 carries a bit suffix. FD04 has an empty name, which the catalogue reads as "99".
// The unit section has two lines for four items, so the later items fall back to "(-)".
const char* kInfo =
    "[T1 Monitor (Eng)]\n"
    "FD00=Output frequency\n"
    "FD03=Output current\n"
    "FD06-12=Terminal\n"
    "FD04=\n"
    "[T1 Monitor Unit]\n"
    "01(Hz)=(-)\n"
    "02(%)=(A)\n"
    "[T1 Alarm (Eng)]\n"
    "Bit00=Overcurrent\n"
    "Bit01=Overvoltage\n"
    "Bit02=Overload\n"
    "[T1 Trip (Eng)]\n"
    "0=No trip\n"
    "16=OH Overheat\n";

// Builds the read description DecodeSample uses. Width 2 is a 16-bit word and 4 a 32-bit one, as
// the bit cases below show. A negative lower limit marks a signed reading. The raw value is
// divided by scale. An empty bit text makes it a value item rather than a bit item.
ItemReadSpec slot(int width, qint64 low, double scale, const char* bit = "")
{
    ItemReadSpec s;
    s.row = 0;
    s.width = width;
    s.lowerLimit = low;
    s.scale = scale;
    s.bitNumber = QString::fromLatin1(bit);
    return s;
}

} // namespace

// Each item line splits into its key (AryMonNo) and name. Each unit line splits into the text
// before '=' (UnitBuff1) and after it (UnitBuff2). Alarm names are kept in bit order and trip
// codes as their number texts. All lists keep file order.
TEST(MonitorCatalog, ReadsTheFourSectionsInFileOrderWithTheirDefaults)
{
    const MonitorCatalog c = ReadMonitorCatalog(IniFile::fromText(QString::fromLatin1(kInfo)), "T1", "Eng");
    EXPECT_EQ(c.AryMonNo, QStringList({"FD00", "FD03", "FD06-12", "FD04"}));
    EXPECT_EQ(c.itemNames, QStringList({"Output frequency", "Output current", "Terminal", "99"}));
    EXPECT_EQ(c.UnitBuff1, QStringList({"(Hz)", "(%)"}));
    EXPECT_EQ(c.UnitBuff2, QStringList({"(-)", "(A)"}));
    EXPECT_EQ(c.nativeUnit(3), "(-)") << "an item past the unit section has no unit";
    EXPECT_EQ(c.fc91Buff, QStringList({"Overcurrent", "Overvoltage", "Overload"}));
    EXPECT_EQ(c.fc90BuffNo, QStringList({"0", "16"}));

    // The key splits at the hyphen: the part before it is the communication number and the part
    // after it is the bit. A key without a hyphen is a value item.
    const MonitorItemKey bit = ParseMonitorItemKey("FD06-12");
    EXPECT_EQ(bit.comNo, "FD06");
    EXPECT_EQ(bit.bitNumber, "12");
    EXPECT_FALSE(ParseMonitorItemKey("FD00").isBitItem());
    EXPECT_EQ(ParseMonitorItemKey("FD01-3").bitNumber, "3");

    // kInfo holds Eng sections only, so asking for Ger finds no item section and yields an empty
    // catalogue.
    EXPECT_FALSE(ReadMonitorCatalog(IniFile::fromText(QString::fromLatin1(kInfo)), "T1", "Ger").hasItems())
        << "another language has no item section here";
}

// Only a trailing bracketed variant is removed, so HV and LV builds of one type map to the same
// name. The settings test further down relies on this.
TEST(MonitorCatalog, NormaliseTypeNameDropsTheBracketedVariant)
{
    EXPECT_EQ(NormaliseTypeName("RVE402(HV)"), "RVE402");
    EXPECT_EQ(NormaliseTypeName("RVE402(LV)"), "RVE402");
    EXPECT_EQ(NormaliseTypeName("RVE40"), "RVE40");
    EXPECT_EQ(NormaliseTypeName("QLM3"), "QLM3");
}

// Value items divide the number by scale: 1234 / 100 = 12.34, and -250 / 100 = -2.5. Bit items
// return the third argument when the bit is set, else 0. 4096 is 2^12, so bit 12 is set; 4095 only
// fills bits 0 to 11. "-1" in a signed 16-bit word has bit 15 set. A bit at or past the word
// width, or a bit text that is not a number, yields 0.
TEST(MonitorValues, DecodesValueAndBitItems)
{
    EXPECT_DOUBLE_EQ(DecodeSample(slot(2, 0, 100), "1234", 15), 12.34);
    EXPECT_DOUBLE_EQ(DecodeSample(slot(2, -32768, 100), "-250", 15), -2.5);
    EXPECT_DOUBLE_EQ(DecodeSample(slot(2, 0, 1, "12"), "4096", 15), 15) << "bit 12 of 4096";
    EXPECT_DOUBLE_EQ(DecodeSample(slot(2, 0, 1, "12"), "4095", 15), 0);
    EXPECT_DOUBLE_EQ(DecodeSample(slot(2, 0, 1, "15"), "-1", 20), 20) << "a signed word's bit 15";
    EXPECT_DOUBLE_EQ(DecodeSample(slot(2, 0, 1, "16"), "65535", 15), 0) << "a 16-bit word has no bit 16";
    EXPECT_DOUBLE_EQ(DecodeSample(slot(4, 0, 1, "20"), "1048576", 15), 15) << "32-bit words test all their bits";
    EXPECT_DOUBLE_EQ(DecodeSample(slot(2, 0, 1, "x"), "65535", 15), 0);

    // Digits run from the most significant bit down and are padded to at least 16, so bit b sits
    // at index 15 - b (4096: index 3). A value above 16 bits keeps all its digits rather than
    // being cut.
    EXPECT_EQ(BitDigits16(0), QString(16, QLatin1Char('0')));
    EXPECT_EQ(BitDigits16(4096), "0001000000000000");
    EXPECT_EQ(BitDigits16(4096).at(16 - 12 - 1), QLatin1Char('1')) << "position 16 - b, counted from 1";
    EXPECT_EQ(BitDigits16(65536), "10000000000000000");

    // The second flag selects a 32-bit word and the third a signed one. Unsigned 16-bit drops the
    // bits above 16 (0x1FFFF gives 65535). Signed reads two's complement, so an all-ones word of
    // either width shows -1.
    EXPECT_EQ(ReadingText(0xFFFF, false, true), "-1");
    EXPECT_EQ(ReadingText(0x1FFFF, false, false), "65535");
    EXPECT_EQ(ReadingText(0xFFFFFFFF, true, false), "4294967295");
    EXPECT_EQ(ReadingText(0xFFFFFFFF, true, true), "-1");
}

// The multiplier text sets the decimals: "1" gives 0, "10" gives 1, "100" gives 2 and "1000" gives
// 3. "10.0" gives 0 decimals. Halves round away from zero (12.5 to 13, -12.5 to -13). 1.005 gives
// 1.01 even though the double is a little below 1.005. A result that rounds to zero shows no minus
// sign. The comma flag swaps the decimal point for a comma.
TEST(MonitorValues, FormatMonitorValueTakesItsDecimalsFromTheMulText)
{
    struct Case { const char* mul; double x; bool comma; const char* text; };
    const Case cases[] = {
        {"10", 12.5, false, "12.5"},   {"10", 12.5, true, "12,5"},     {"1", 12.5, true, "13"},
        {"1", 12.5, false, "13"},      {"1", -12.5, false, "-13"},     {"100", 1.005, false, "1.01"},
        {"100", 0.125, false, "0.13"}, {"1000", 2, false, "2.000"},    {"10.0", 3.14, false, "3"},
        {"100", -0.001, false, "0.00"}, {"100", 99.999, false, "100.00"}, {"1", 0.4, false, "0"},
        {"10", 123456.75, false, "123456.8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMonitorValue(c.mul, c.x, c.comma), c.text) << c.mul << " " << c.x;
}

// Each set bit adds its name and a trailing comma: 5 = bits 0 and 2 gives "Overcurrent,Overload,".
// A bit past the named ones, such as bit 3 in 8, shows "-". Zero and negative words give an empty
// text.
TEST(MonitorValues, AlarmAndTripCaptions)
{
    const MonitorCatalog c = ReadMonitorCatalog(IniFile::fromText(QString::fromLatin1(kInfo)), "T1", "Eng");
    EXPECT_EQ(ShowAlarmBits(5, c), "Overcurrent,Overload,");
    EXPECT_EQ(ShowAlarmBits(8, c), "-,") << "a bit without a name";
    EXPECT_EQ(ShowAlarmBits(0, c), "");
    EXPECT_EQ(ShowAlarmBits(-1, c), "");

    // Any nonzero trip code counts as tripped. The caption comes from the trip section and stays
    // empty for a code it lacks, such as 99.
    EXPECT_EQ(ShowTripCode(16, c).caption, "OH Overheat");
    EXPECT_TRUE(ShowTripCode(16, c).tripped);
    EXPECT_TRUE(ShowTripCode(99, c).tripped) << "an unknown code is still a trip";
    EXPECT_EQ(ShowTripCode(99, c).caption, "");
    EXPECT_FALSE(ShowTripCode(0, c).tripped);

    // Either '.' or ',' is accepted as the one decimal separator. A second separator or letters
    // give no value.
    EXPECT_EQ(ParseDecimalText("1.5").value_or(-1), 1.5);
    EXPECT_EQ(ParseDecimalText("1,5").value_or(-1), 1.5);
    EXPECT_FALSE(ParseDecimalText("1,5,0").has_value());
    EXPECT_FALSE(ParseDecimalText("abc").has_value());
}

// The sweep time is entered in seconds and stored in ms. 40 s is above the 30 s top, so it gets
// message 41 and 30000 ms. 1.4 s is below the 1500 ms minimum and becomes 1500. 2.25 s is accepted
// as 2250 ms but shown as "2.3". Text that is not a number gets message 67.
TEST(MonitorEntries, NumbersOutOfRangeTakeTheBound)
{
    MonitorEntry e = ValidateSweepTime("40", 1500);
    EXPECT_EQ(e.message(), 41);
    EXPECT_EQ(e.value, 30000);
    EXPECT_EQ(e.shownText, "30.0");
    e = ValidateSweepTime("1.4", 1500);
    EXPECT_EQ(e.value, 1500);
    EXPECT_EQ(e.shownText, "1.5");
    e = ValidateSweepTime("2.25", 1500);
    EXPECT_TRUE(e.ok());
    EXPECT_EQ(e.value, 2250);
    EXPECT_EQ(e.shownText, "2.3") << "the edit shows one decimal";
    EXPECT_EQ(ValidateSweepTime("x", 1500).message(), 67);

    // The multiplier is kept in tenths within 0.1 to 10.0: 11 is held at 100 and 0 at 1. 2.3
    // becomes 23, where truncating the double 2.3 x 10 could give 22. ValidateIntegerEntry holds
    // values within its bounds and drops the decimals: 50 becomes 100, and 250.7 becomes 250.
    EXPECT_EQ(ValidateMultiplierEntry("2.3").value, 23) << "2.3 x 10 is 23 tenths, not 22";
    EXPECT_EQ(ValidateMultiplierEntry("0.7").value, 7);
    EXPECT_EQ(ValidateMultiplierEntry("11").value, 100);
    EXPECT_EQ(ValidateMultiplierEntry("11").shownText, "10.0");
    EXPECT_EQ(ValidateMultiplierEntry("0").shownText, "0.1");
    EXPECT_EQ(ValidateIntegerEntry("50", 100, 500).shownText, "100");
    EXPECT_EQ(ValidateIntegerEntry("250.7", 100, 500).value, 250);
    EXPECT_EQ(ValidateIntegerEntry("12.9", 0, 500, true).shownText, "12");
}

// Lets the TEST_F cases share MonitorFixture's setup, catalog, app options, store, simulated
// inverter and link.
class MonitorSetupTest : public MonitorFixture {};

// With both status displays on, the alarm slot takes CH9's row and the trip slot CH10's. Both rows
// are hidden. CH9 keeps its enable box, but it no longer counts. ActiveCount is the enabled value
// channels plus the status slots.
TEST_F(MonitorSetupTest, StatusSlotsTakeRowsCh10ThenCh9)
{
    app.options.MonAlrmDisp = true;
    app.options.MonTripDisp = true;
    for (int c = 0; c < kMonitorChannels; ++c)
        setup.channels[size_t(c)].enabled = c < 2 || c == 8;
    AssignStatusSlots(setup, catalog, app.store, app.options);
    EXPECT_FALSE(setup.channels[9].rowShown);
    EXPECT_FALSE(setup.channels[8].rowShown);
    EXPECT_TRUE(setup.channels[8].enabled) << "the enable box keeps its state";
    EXPECT_EQ(setup.SlotCount, 8);
    EXPECT_EQ(setup.ActiveCount, 4) << "CH1, CH2, alarm, trip; CH9's row is taken";
    // RecountChannels alone rereads the enable boxes. Five active channels give 250 points each,
    // which fits 1250 points shared out as 625 for two and 416 for three.
    setup.channels[2].enabled = true;
    RecountChannels(setup);
    EXPECT_EQ(setup.ActiveCount, 5);
    EXPECT_EQ(setup.PointsPerChannel, 250);
    EXPECT_EQ(setup.slots[kAlarmSlot].comNo, "FC91");
    EXPECT_EQ(setup.slots[kTripSlot].comNo, "FC90");

    // Turning the trip display off gives CH9's row back. Only the alarm slot then takes a row
    // (CH10's), so SlotCount rises to 9.
    app.options.MonTripDisp = false;
    AssignStatusSlots(setup, catalog, app.store, app.options);
    EXPECT_TRUE(setup.channels[8].rowShown);
    EXPECT_FALSE(setup.channels[9].rowShown);
    EXPECT_EQ(setup.SlotCount, 9);
}

// The minimum sweep and its one-decimal text come from LinkCycleTime and the three enabled
// channels. The points per channel are 1250 / 3 truncated.
TEST_F(MonitorSetupTest, RecountSetsTheMinimumSweepTime)
{
    // A mean exchange of 37 ms and a margin of 50: 100 ms per read.
    EXPECT_EQ(LinkCycleFromMean(37, 50), 100);
    setup.LinkCycleTime = 100;
    for (int c = 0; c < kMonitorChannels; ++c)
        setup.channels[size_t(c)].enabled = c < 3;
    RecountChannels(setup);
    EXPECT_EQ(setup.sweepMinimumMs, 1500);
    EXPECT_EQ(setup.sweepText, "1.5");
    EXPECT_EQ(setup.PointsPerChannel, 416);
}

// Each slot's read description comes from the store row of its key: FD03 scales by 100, FD08 is
// signed, and FD06-1 keeps bit "1". A unit change is offered only where the catalogue has a second
// unit, as "(A)" for FD03.
TEST_F(MonitorSetupTest, ReadDescriptionsAndDisplayValues)
{
    useChannels({"FD03", "FD08", "FD06-1"});
    EXPECT_EQ(setup.slots[0].comNo, "FD03");
    EXPECT_EQ(setup.slots[0].scale, 100);
    EXPECT_TRUE(setup.slots[1].isSigned()) << "FD08's lower limit is negative";
    EXPECT_EQ(setup.slots[2].bitNumber, "1");
    EXPECT_TRUE(setup.channels[0].unitChangeAvailable) << "FD03 converts to (A)";
    EXPECT_FALSE(setup.channels[2].unitChangeAvailable);

    // With a rated current of 8 A, the converted unit turns a reading of 50 into 4.0 A. The free
    // unit option then takes over with ValMulti 250 and turns the same 50 into 125.
    catalog.RatedCurrent = 8.0f;
    setup.channels[0].unitChange = true;
    ApplyUnitChoice(setup, catalog, 0);
    EXPECT_EQ(setup.channels[0].unitLabel, "(A)");
    EXPECT_DOUBLE_EQ(DisplayValue(setup, catalog, app.options, 0, 50), 4.0);
    app.options.FreeUnitMon = true;
    app.options.ValMulti = 250;
    EXPECT_DOUBLE_EQ(DisplayValue(setup, catalog, app.options, 0, 50), 125.0) << "the free unit wins";
}

// FE71 gives the rated voltage and FE70 the current in tenths (75 gives 7.5 A), both read over the
// link.
TEST_F(MonitorSetupTest, RatedValuesFromTheLinkOrTheirFallBacks)
{
    inverter.set(0xFE71, 400);
    inverter.set(0xFE70, 75); // 7.5 A
    ComputeRatedValues(catalog, app.store, "-1K5-2", &link);
    EXPECT_FLOAT_EQ(catalog.RatedVoltage, 400);
    EXPECT_FLOAT_EQ(catalog.RatedCurrent, 7.5f);

    // silentOn's second argument is the read number, so read 1 is this call's read; the first was
    // in the call above. On failure the voltage becomes 100 V times the class digit at the end of
    // the capacity text. The current becomes the stored FE70 value / 10, and the failed read
    // leaves the store untouched.
    inverter.silentOn(0xFE71, 1);
    inverter.silentOn(0xFE70, 1);
    ComputeRatedValues(catalog, app.store, "-1K5-2", &link);
    EXPECT_FLOAT_EQ(catalog.RatedVoltage, 200) << "a failed read: 100 V per class";
    const int fe70 = app.store.FindComNoRow("FE70");
    EXPECT_FLOAT_EQ(catalog.RatedCurrent, float(app.store.state(fe70).Value.toDouble() / 10))
        << "a failed read: the stored value / Mul";
    EXPECT_NE(app.store.state(fe70).Value, "75");

    ComputeRatedValues(catalog, app.store, "-2K2-3", nullptr);
    EXPECT_FLOAT_EQ(catalog.RatedVoltage, 200) << "class 3 counts as 2, and no link reads nothing";
    ComputeRatedValues(catalog, app.store, "-2K2-4", nullptr);
    EXPECT_FLOAT_EQ(catalog.RatedVoltage, 400);
}

// Saving writes section "Monitor". The multiplier position 7 is stored as tenths text "0.7".
// Loading restores enables, items (found by key, bit suffix included), multiplier, offset, colour,
// maximum and trigger.
TEST_F(MonitorSetupTest, SettingsRoundTripAndAnotherModelStartsFromTheDefaults)
{
    IniFile settings;
    useChannels({"FD00", "FD06-1"});
    setup.channels[1].multiplierPosition = 7;
    setup.channels[1].offset = 25;
    setup.channels[1].colour = 123;
    setup.trigger = {true, 1, TriggerSetting::Down, 40, 30};
    setup.maxValue = 250;
    SaveMonitorSettings(settings, app.selection, setup);
    EXPECT_EQ(settings.readString("Monitor", "Bi2"), "0.7");

    MonitorSetup loaded = DefaultMonitorSetup();
    LoadMonitorSettings(settings, app.selection, catalog, app.store, loaded);
    EXPECT_TRUE(loaded.channels[0].enabled);
    EXPECT_TRUE(loaded.channels[1].enabled);
    EXPECT_FALSE(loaded.channels[2].enabled);
    EXPECT_EQ(loaded.channels[1].item, catalog.itemIndex("FD06-1"));
    EXPECT_EQ(loaded.slots[1].bitNumber, "1");
    EXPECT_EQ(loaded.channels[1].multiplierPosition, 7);
    EXPECT_EQ(loaded.channels[1].offset, 25);
    EXPECT_EQ(loaded.channels[1].colour, 123);
    EXPECT_EQ(loaded.maxValue, 250);
    EXPECT_TRUE(loaded.trigger.use);
    EXPECT_EQ(loaded.trigger.slope, TriggerSetting::Down);
    EXPECT_EQ(loaded.trigger.level, 40);
    EXPECT_EQ(loaded.trigger.delayPercent, 30);

    // A different type or CPU erases the saved section and resets every channel to the defaults.
    // The first five channels come on, each channel shows item c, and CH8's manual enable is
    // overwritten.
    for (const auto& other : {std::pair<QString, QString>{"QLM3", app.selection.cpu}, {app.selection.type, "9.99"}}) {
        IniFile copy = settings;
        ModelSelection sel = app.selection;
        sel.type = other.first;
        sel.cpu = other.second;
        MonitorSetup fresh = DefaultMonitorSetup();
        fresh.channels[7].enabled = true;
        LoadMonitorSettings(copy, sel, catalog, app.store, fresh);
        for (int c = 0; c < kMonitorChannels; ++c) {
            EXPECT_EQ(fresh.channels[size_t(c)].enabled, c < 5) << c;
            EXPECT_EQ(fresh.channels[size_t(c)].item, c);
            EXPECT_EQ(fresh.channels[size_t(c)].multiplierPosition, 10);
            EXPECT_EQ(fresh.channels[size_t(c)].offset, 0);
            EXPECT_EQ(fresh.channels[size_t(c)].colour, kDefaultChannelColours[size_t(c)]);
        }
        EXPECT_FALSE(copy.hasKey("Monitor", "Bi2")) << "the section was erased";
    }

    // A saved "RVE402(HV)" set-up belongs to "RVE402(LV)" as well.
    IniFile variant;
    // Saving under HV and loading under LV keeps the set-up, because both names normalise to the
    // same type.
    ModelSelection hv = app.selection;
    hv.type = "RVE402(HV)";
    SaveMonitorSettings(variant, hv, setup);
    hv.type = "RVE402(LV)";
    MonitorSetup kept = DefaultMonitorSetup();
    LoadMonitorSettings(variant, hv, catalog, app.store, kept);
    EXPECT_EQ(kept.channels[1].multiplierPosition, 7);
}

// Item -4 and an item past the catalogue fall to 0. Bi1 "abc" takes the default 10, and Bi2 50 is
// held at 100. Plus1 900 is held at 500, and Max 7 becomes 100. TrigCh 42 becomes channel index 9,
// and slope -1 becomes 0. The section survives, so the selection matches Inv1 and Inv3.
TEST_F(MonitorSetupTest, MalformedSettingsTakeBoundsOrDefaults)
{
    IniFile settings = IniFile::fromText("[Monitor]\nInv1=RVE40\nInv3=1.20\nItem1=-4\nItem2=999\nBi1=abc\nBi2=50\n"
                                         "Plus1=900\nMax=7\nTrigCh=42\nTrigSlope=-1\n");
    LoadMonitorSettings(settings, app.selection, catalog, app.store, setup);
    EXPECT_EQ(setup.channels[0].item, 0);
    EXPECT_EQ(setup.channels[1].item, 0) << "an item the catalogue lacks";
    EXPECT_EQ(setup.channels[0].multiplierPosition, 10);
    EXPECT_EQ(setup.channels[1].multiplierPosition, 100);
    EXPECT_EQ(setup.channels[0].offset, 500);
    EXPECT_EQ(setup.maxValue, 100);
    EXPECT_EQ(setup.trigger.channel, 9);
    EXPECT_EQ(setup.trigger.slope, 0);
}
