/*
 * Drives InverterIdentity against an in-process inverter that answers over a fake serial port on a
 * manual clock, through the same CommLink the job uses. The fixture gives the store two-byte
 * definitions for the com numbers the job touches, a message table whose entry 0 is "Tarvel" and
 * whose entry i is "M<i>", and a small catalog text. It then seeds the inverter so that it reads
 * as RVE40 with capacity -2S0004. Each test changes single values with inverter.set and checks the
 * names or the CheckInverterIdentity result. Any message box must be queued with prompter.expect
 * before the call that shows it.
 */
#include "FakeSerialPort.h"
#include "InProcessInverter.h"
#include "ManualClock.h"
#include "ReplyBytes.h"
#include "ScriptedPrompter.h"
#include "catalog/Catalog.h"
#include "link/CommLink.h"
#include "jobs/InverterIdentity.h"
#include "settings/IniFile.h"
#include "store/ParameterStore.h"

#include <gtest/gtest.h>

using namespace tarvel;
using namespace tarvel::test;

namespace {

const QString kDevice = QStringLiteral("/dev/ttyS2");

// RVE402 and RVE402(A) share type code 2, and 0.75 and 0.75C share capacity code 20, so the tests
// can show how FE08, FB10 and FB72 pick between names that have one code; under [Type_Ident_2],
// FB10 is read for code 2 and a value of 1 adds (A).
const char* kCatalog =
    "[Type]\r\nRVE40=1\r\nRVE402=2\r\nRVE402(A)=2\r\n"
    "[RVE40]\r\n-2S0004=10\r\n0.75=20\r\n0.75C=20\r\n"
    "[RVE402]\r\n-4T0015=30\r\n"
    "[Type_Ident_2]\r\nIdent=FB10\r\nTyp_1=(A)\r\n";

class IdentityTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* comNo : {"0000", "FB91", "FB07", "FB05", "FE08"}) {
            ParameterDefinition r;
            r.ComNo = QString::fromLatin1(comNo);
            r.Byte = "2";
            store.appendDefinition(r);
        }
        // Rebuilt once after all the appends, so that lookups by ComNo find the new definitions.
        store.rebuildComNoIndex();
        // Entries 0 to 80 exist, so message numbers 74 to 78 can be shown; entry 0 is the caption
        // of the warning box.
        for (int i = 0; i <= 80; ++i)
            store.messages.Messages << (i == 0 ? QStringLiteral("Tarvel") : QStringLiteral("M%1").arg(i));

        CommSettings s;
        s.protocol = 0;
        link.setSettings(s);
        link.setPortDevices({kDevice});
        // The inverter answers only on this device, line rate, parity and protocol;
        // NoLinkEndsInErr moves it to another device to cut the link.
        inverter.onDevice(kDevice);
        inverter.onLine(19200, Parity::Even);
        inverter.speaks(Protocol::Maker);
        inverter.setReplyDelay(8);
        for (const quint16 comNo : {0xFB58, 0xFB72})
            inverter.setIdentity(comNo, 0);
        inverter.attach(port);
        ASSERT_TRUE(link.openPort());

        // FB07 1 is RVE40's code and FB05 10 its -2S0004, and FE08 181 stays below the 182 at
        // which code 1 turns into RVE402.
        inverter.setIdentity(0xFB07, 1);
        inverter.setIdentity(0xFB05, 10);
        inverter.setIdentity(0xFE08, 181);
    }

    // Transfer mode 0 is the ordinary check, which warns; mode 1 asks with OK and Cancel, as in
    // ExportAsksAndOkConfirms.
    IdentityCheckResult check(const char* type, const char* capacity, int transferMode = 0)
    {
        return identity.CheckInverterIdentity(QString::fromLatin1(type), QString::fromLatin1(capacity), transferMode,
                                              language);
    }

    // Declaration order is construction order: the port, inverter, link and identity take
    // references to members declared above them.
    ManualClock clock;
    FakeSerialPort port{clock};
    InProcessInverter inverter{clock};
    ParameterStore store;
    ScriptedPrompter prompter;
    CommLink link{port, clock, store, prompter};
    Catalog catalog{IniFile::fromText(kCatalog)};
    InverterIdentity identity{link, store, catalog, prompter};
    // Empty unless a test assigns it, which only the export case does.
    IniFile language;
};

TEST_F(IdentityTest, SeriesFollowsFe08)
{
    EXPECT_EQ(identity.IdentifyInverterType("1"), "RVE40");
    inverter.set(0xFE08, 182);
    EXPECT_EQ(identity.IdentifyInverterType("1"), "RVE402");
    const int before = inverter.received();
    EXPECT_EQ(identity.IdentifyInverterType("7"), "Err");
    EXPECT_EQ(inverter.received(), before); // an unknown code is not asked about
}

TEST_F(IdentityTest, ExtendedNameAddsTheSubSeries)
{
    inverter.set(0xFE08, 200);
    inverter.set(0xFB10, 1);
    // FE08 200 makes code 2 an RVE402, and with the extended flag FB10 1 appends (A); FB10 5 has
    // no Typ_5 entry and gives "-".
    EXPECT_EQ(identity.IdentifyInverterType("2", true), "RVE402(A)");
    inverter.set(0xFB10, 5);
    EXPECT_EQ(identity.ReadTypeIdent("2"), "-");
    EXPECT_EQ(identity.ReadTypeIdent("1"), ""); // no sub-series number for this code
    EXPECT_EQ(port.writes().last(), hex("2F52FB108C")); // read with the identification frame
}

TEST_F(IdentityTest, CapacityNamesAndTheCSuffix)
{
    EXPECT_EQ(identity.IdentifyCapacity("RVE40", "10"), "-2S0004");
    EXPECT_EQ(identity.IdentifyCapacity("RVE40", "11"), "Err");
    EXPECT_EQ(identity.IdentifyCapacity("Err", "10"), "Err");
    inverter.set(0xFB72, 432);
    // Code 20 fits both 0.75 and 0.75C; FB72 432 picks the C form, while 431 gives no suffix.
    EXPECT_EQ(identity.IdentifyCapacity("RVE40", "20"), "0.75C");
    inverter.set(0xFB72, 431);
    EXPECT_EQ(identity.ReadCapacitySuffix(), "");
}

TEST_F(IdentityTest, MatchingInverterIsConfirmedSilently)
{
    IdentityCheckResult r = check("RVE40", "-2S0004");
    EXPECT_TRUE(r.IdentityConfirmed);
    EXPECT_EQ(r.firstComplaint, 0);
    EXPECT_EQ(port.writes().first(), hex("2F50FB9102FA07")); // 762 to FB91 first

    // A selected "RVE402" with a parenthesised suffix matches the series.
    inverter.set(0xFE08, 190);
    inverter.set(0xFB07, 2);
    inverter.set(0xFB05, 30);
    // FE08 190 with FB07 2 reads as RVE402, and typeName holds the series without the selected
    // suffix.
    r = check("RVE402(XYZ)", "-4T0015");
    EXPECT_TRUE(r.IdentityConfirmed);
    EXPECT_EQ(r.typeName, "RVE402");
    EXPECT_TRUE(prompter.asked().empty());
}

TEST_F(IdentityTest, MismatchOutsideAnExportIsAWarning)
{
    // The text is message 78 with the names read back, an empty line, then one line per complaint,
    // here 74 and 75.
    prompter.expect("M78RVE40-2S0004\n\nM74\nM75");
    const IdentityCheckResult r = check("RVE402", "-4T0015");
    EXPECT_FALSE(r.IdentityConfirmed);
    EXPECT_EQ(r.firstComplaint, 74);
    EXPECT_EQ(r.secondComplaint, 75);
    EXPECT_EQ(prompter.asked().back().caption, "Tarvel");
    EXPECT_EQ(prompter.asked().back().icon, MessageIcon::Warning);
}

TEST_F(IdentityTest, UnknownCodesComplainWith76And77)
{
    inverter.set(0xFB07, 9);
    prompter.expect("M78ErrErr\n\nM76\nM77");
    const IdentityCheckResult r = check("RVE40", "-2S0004");
    EXPECT_EQ(r.firstComplaint, 76);
    EXPECT_EQ(r.secondComplaint, 77);

    // Only the capacity is wrong: its complaint comes first.
    inverter.set(0xFB07, 1);
    inverter.set(0xFB05, 20);
    // FB05 20 reads as 0.75, without C, because FB72 is still 0.
    prompter.expect("M78RVE400.75\n\nM75");
    EXPECT_EQ(check("RVE40", "-2S0004").firstComplaint, 75);
}

TEST_F(IdentityTest, ExportAsksAndOkConfirms)
{
    language = IniFile::fromText("[Download_M]\r\nMemo1=Careful:\r\nMemo2=Another inverter\r\n");
    // In export mode the caption and text come from Memo1 and Memo2 of [Download_M]; OK confirms
    // even though the inverter is an RVE40.
    prompter.expect("Another inverter\n-\n-\n-\n-\n-", Answer::Ok);
    EXPECT_TRUE(check("RVE402", "-4T0015", 1).IdentityConfirmed);
    EXPECT_EQ(prompter.asked().back().caption, "Careful:");
    EXPECT_EQ(prompter.asked().back().buttons, MessageButtons::OkCancel);
    prompter.expect("Another inverter", Answer::Cancel);
    EXPECT_FALSE(check("RVE402", "-4T0015", 1).IdentityConfirmed);
}

TEST_F(IdentityTest, NoLinkEndsInErr)
{
    // No reply reaches the link, so both names read back as Err and the complaints are those for
    // unknown codes.
    inverter.onDevice("/dev/elsewhere");
    prompter.expect("M78ErrErr\n\nM76\nM77");
    const IdentityCheckResult r = check("RVE40", "-2S0004");
    EXPECT_FALSE(r.IdentityConfirmed);
}

} // namespace
