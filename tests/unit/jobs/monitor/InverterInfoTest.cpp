// The inverter information report and the trip report.

#include "MonitorFixture.h"

#include "catalog/Catalog.h"
#include "jobs/TransferResult.h"
#include "jobs/monitor/InverterInfo.h"

using namespace tarvel;
using namespace tarvel::test;

class InverterInfoTest : public MonitorFixture {
protected:
    // Loads the full catalog and seeds the readings; FD08 holds the 16-bit form of -200, so a
    // signed read gives -2.00, and FD01 0x0400 sets bit 10.
    void SetUp() override
    {
        MonitorFixture::SetUp();
        inverterCatalog = Catalog::load(app.catalogFile(), app.codec);
        inverter.set(0xFB07, 47);  // RVE40
        inverter.set(0xFE08, 120);
        inverter.set(0xFB05, 4);   // -1K5-2
        inverter.set(0xFD00, 1234);
        inverter.set(0xFE10, 0);
        inverter.set(0xFE11, 99);
        inverter.set(0xFE12, 16);
        inverter.set(0xFE14, 37);
        inverter.set(0xFD08, quint16(-200));
        inverter.set(0xFD01, 0x0400);
    }

    void useLanguage(const QString& section)
    {
        // Each key is a label and each value a com number to read; Head and HeadTrip are headings,
        // and cr keys with no value give empty lines.
        app.language = IniFile::fromText(QStringLiteral("[InverterInfo]\n") + section);
    }

    Catalog inverterCatalog;
    TransferResult result;
};

TEST_F(InverterInfoTest, EveryLineWithItsOwnNumbers)
{
    useLanguage("Head=== Info ==\nHeadTrip=== Trip ==\nType:=FB07\nCapacity:=FB05\ncr1=\nFreq:=FD00\n"
                "Trip1:=FE10\nTrip2:=FE11\nTrip3:=FE12\nHours:=FE14\nMissing:=FF77\ncr2=\nTorque:=FD08\n");
    // FD00 1234 shows as 12.34 and FE14 37 as 3700, while FE10 0 and FE12 16 are turned into trip
    // names through the catalog.
    ASSERT_TRUE(ReadInverterInfo(app, link, inverterCatalog, catalog, result));
    EXPECT_EQ(result.ResultDisp, QStringList({"== Info ==", "Type:RVE40", "Capacity:-1K5-2", "", "Freq:12.34",
                                              "Trip1:No trip", "Trip2:-", "Trip3:OH Overheat", "Hours:3700",
                                              "Missing:-", "", "Torque:-2.00"}))
        << "the first trip key names a trip here; an unknown code and an absent number show \"-\"";
    ASSERT_FALSE(inverter.requests().empty());
    EXPECT_EQ(inverter.requests().front().comNo, 0xFB91) << "the unlock goes out before any read";
    EXPECT_EQ(inverter.writes().first(), "FB91=762");

    // Replaces ResultDisp with the trip heading and eleven more lines, an empty line, then one
    // line per catalog item, 13 + itemCount in all.
    ReadTripSnapshot(app, link, catalog, result);
    const QStringList& l = result.ResultDisp;
    EXPECT_EQ(l.first(), "== Trip ==");
    EXPECT_EQ(l.at(12), "") << "an empty line before the items";
    EXPECT_EQ(l.at(13), "Output frequency : 12.34");
    EXPECT_TRUE(l.contains("Torque : -2.00"));
    EXPECT_TRUE(l.contains("Running : ON")) << "FD01 bit 10";
    EXPECT_TRUE(l.contains("Trip state : OFF"));
    EXPECT_EQ(l.size(), 13 + catalog.itemCount());
}

TEST_F(InverterInfoTest, HeadingsOnlyOrNoSection)
{
    useLanguage("Head=== Info ==\nHeadTrip=== Trip ==\n");
    ASSERT_TRUE(ReadInverterInfo(app, link, inverterCatalog, catalog, result));
    EXPECT_EQ(result.ResultDisp, QStringList({"== Info =="}));
    // Even with no items to read, the unlock write still goes out.
    EXPECT_EQ(inverter.writes(), QStringList({"FB91=762"}));

    useLanguage("");
    // Without an [InverterInfo] section the read prompts and fails, leaving ResultDisp empty.
    prompter.expect("No data for this function");
    EXPECT_FALSE(ReadInverterInfo(app, link, inverterCatalog, catalog, result));
    EXPECT_TRUE(result.ResultDisp.isEmpty());
}

TEST_F(InverterInfoTest, TheCommandChecksTheLinkFirst)
{
    useLanguage("Head=== Info ==\nHeadTrip=== Trip ==\nFreq:=FD00\n");
    ASSERT_TRUE(InverterInfoCommand(app, link, inverterCatalog, catalog, result));
    // The command records the Info transfer mode before reading.
    EXPECT_EQ(app.flags.mode, TransferMode::Info);
    EXPECT_EQ(result.ResultDisp.last(), "Freq:12.34");

    // A port that will not open gives these two prompts in this order, and then false.
    port.setOpenResult(false);
    prompter.expect("Usable serial port");
    prompter.expect("Communication with the inverter failed.");
    EXPECT_FALSE(InverterInfoCommand(app, link, inverterCatalog, catalog, result));
}
