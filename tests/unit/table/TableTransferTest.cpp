// Selected Parameter Import and Export against an inverter behind the fake port.
#include "TableFixture.h"

#include "FakeSerialPort.h"
#include "InProcessInverter.h"
#include "ManualClock.h"
#include "link/CommLink.h"
#include "link/LinkAccess.h"


using namespace tarvel;
using namespace tarvel::test;

namespace {

// Only device offered to the link; the fake port answers for it.
const QString kDevice = QStringLiteral("/dev/ttyS0");

class TableTransferTest : public TableFixture {
protected:
    // The base SetUp runs first, since the link and the inverter both need the store the fixture
    // built.
    void SetUp() override
    {
        TableFixture::SetUp();
        link = std::make_unique<CommLink>(port, clock, app->store, prompter);
        CommSettings s;
        s.protocol = 0;
        link->setSettings(s);
        link->setPortDevices({kDevice});
        // The inverter takes its parameters from the same store, so both sides know the same
        // ComNos.
        ASSERT_TRUE(inverter.loadParameters(app->store).isEmpty());
        inverter.attach(port);
        access = std::make_unique<DirectLinkAccess>(*link);
        editor->setLinkAccess(access.get());
    }
    // Clears the editor's raw pointer to access before the fixture's members are destroyed.
    void TearDown() override { editor->setLinkAccess(nullptr); }

    // What the table asked for, without the link tests.
    QStringList transfers() const
    {
        QStringList out;
        for (const QString& l : inverter.log())
            if (l != QLatin1String("R 0000"))
                out << l;
        return out;
    }

    // Declared before port and inverter, which both take it in their initialisers.
    ManualClock clock;
    FakeSerialPort port{clock};
    InProcessInverter inverter{clock};
    std::unique_ptr<CommLink> link;
    std::unique_ptr<DirectLinkAccess> access;
};

// 0003 answers nothing, 0005 carries an earlier failure flag, 0001 has a pending typed value, 0005
// and 0006 are marked and 0001 is the edit row; the block adds 0003.
TEST_F(TableTransferTest, ImportReadsMarkedAndSelectedRowsAndMarksFailures)
{
    inverter.set(0x0001, 250);
    inverter.set(0x0003, 9);
    inverter.set(0x0005, 3);
    inverter.set(0x0006, 2);
    inverter.silentOn(0x0003);
    app->store.definition(index("0005")).Flag = "2"; // failed in an earlier batch
    enter("0001", "3"); // typed: waits to be written
    editor->Select(valueCellOf("0006"));
    editor->Select(valueCellOf("0005"));
    editor->setEditRow(row("0001"));

    editor->ImportSelected({row("0003"), row("0003"), 1, 3});

    // Edit row, block and marked rows are read once each, in table order, not in the order they
    // were chosen.
    EXPECT_EQ(transfers(), QStringList({"R 0001", "R 0003", "R 0005", "R 0006"})) << "table order";
    EXPECT_EQ(value("0006"), "2");
    // The value cell is right-aligned to eight characters.
    EXPECT_EQ(cell("0006", 3), "       2");
    EXPECT_EQ(cell("0006", 7), "Chg");
    EXPECT_EQ(value("0001"), "250");
    EXPECT_FALSE(u("0001").WriteIndex) << "read values wait for nothing";
    EXPECT_EQ(value("0003"), "5") << "a failed read keeps the value";
    EXPECT_TRUE(u("0003").CommErrIndex);
    EXPECT_EQ(value("0005"), "3");
    EXPECT_EQ(app->store.definition(index("0005")).Flag, "0") << "a good read clears the failure flag";
    EXPECT_EQ(cell("0005", 7), "Chg");
    // The single undo record comes from the enter on 0001 above.
    EXPECT_EQ(editor->UndoCount(), 1) << "reading makes no undo record";
    for (int i = 0; i < app->store.count(); ++i)
        EXPECT_FALSE(app->store.state(i).OneSelectIndex);

    inverter.clearSilence();
    editor->ImportSelected(valueCellOf("0003"));
    EXPECT_FALSE(u("0003").CommErrIndex) << "a later good read clears the mark";
    EXPECT_EQ(value("0003"), "9");
    // The definition line of 0005 names 0003 as its High with HIndex 1, so column 5 of 0005 shows
    // the 9 just read into 0003.
    EXPECT_EQ(cell("0005", 5), "       9") << "limits follow the read value";
}

TEST_F(TableTransferTest, ImportOfASignedSixteenBitValue)
{
    // 0002 has Sign 1 in its definition line, so the raw 0xFFFF is read as -1.
    inverter.set(0x0002, 0xFFFF);
    editor->ImportSelected(valueCellOf("0002"));
    EXPECT_EQ(value("0002"), "-1");
}

TEST_F(TableTransferTest, NoLinkMeansNothingIsTransferred)
{
    // With the port refusing to open, M2. and then M3. are expected in this order, and the default
    // 500 stays.
    port.setOpenResult(false);
    prompter.expect("M2.");
    prompter.expect("M3.");
    editor->ImportSelected(valueCellOf("0000"));
    EXPECT_TRUE(inverter.log().isEmpty());
    EXPECT_EQ(value("0000"), "500");
}

TEST_F(TableTransferTest, ActivationTestsOnlyALinkThatIsOpen)
{
    // Activation only tests a link that is already open; the second call, after CheckComLink
    // opened it, reads 0000 once.
    editor->activate(); // no port open yet: no message box about it either
    EXPECT_TRUE(port.writes().isEmpty());
    ASSERT_TRUE(link->CheckComLink());
    inverter.clearLog();
    editor->activate();
    EXPECT_EQ(inverter.log(), QStringList({"R 0000"}));
}

TEST_F(TableTransferTest, NothingTravelsWhileMonitoringRuns)
{
    // Import and export both send nothing while monitoring is active.
    link->setMonitoringActive(true);
    editor->ImportSelected(valueCellOf("0000"));
    editor->ExportSelected(valueCellOf("0000"));
    EXPECT_TRUE(port.writes().isEmpty());
}

TEST_F(TableTransferTest, TypedValueIsWrittenAndRecorded)
{
    // 0003 holds 5 and has High 15; the typed 9 is written, UndoVal keeps the old 5 and 0005's
    // limit column follows.
    editor->setEditRow(row("0003"));
    type("9");
    editor->ExportSelectedParameters(valueCellOf("0003"));
    EXPECT_EQ(transfers(), QStringList({"W 0003=9"}));
    EXPECT_EQ(value("0003"), "9");
    EXPECT_FALSE(u("0003").WriteIndex);
    EXPECT_TRUE(u("0003").ChangeIndex);
    EXPECT_EQ(cell("0003", 3), "       9");
    EXPECT_FALSE(editor->Editing());
    EXPECT_EQ(editor->EditRow(), row("0003")) << "the selection does not move";
    EXPECT_EQ(app->store.UndoVal, QStringList({"5"}));
    EXPECT_EQ(cell("0005", 5), "       9");
}

TEST_F(TableTransferTest, TypedValueAboveTheLimitIsNotWrittenButEnterStoresTheLimit)
{
    editor->setEditRow(row("0003"));
    // 99 is above High 15, so the export stops with M41. before any write; committing the text
    // shows M41. again and stores 15.
    type("99");
    prompter.expect("M41.");
    editor->ExportSelectedParameters(valueCellOf("0003"));
    EXPECT_TRUE(port.writes().isEmpty()) << "refused before the link is even tested";
    EXPECT_EQ(value("0003"), "5");
    EXPECT_TRUE(editor->Editing());
    EXPECT_EQ(cell("0003", 3), "99") << "the typed text stays";

    prompter.expect("M41.");
    editor->commitTyping();
    EXPECT_EQ(value("0003"), "15");
}

TEST_F(TableTransferTest, WritesUseTheEepromOptionsLetter)
{
    // With EEPWriteEnable off, writes are logged with P instead of W; the second export writes the
    // edit row 0003 again together with the block row 0006.
    app->options.EEPWriteEnable = false;
    editor->setEditRow(row("0003"));
    type("7");
    editor->ExportSelectedParameters({});
    editor->ExportSelectedParameters(valueCellOf("0006")); // the row of the cursor goes along
    EXPECT_EQ(transfers(), QStringList({"P 0003=7", "P 0003=7", "P 0006=7"}));
}

TEST_F(TableTransferTest, FailedWriteKeepsTheValueAndMarksTheRow)
{
    inverter.silentOn(0x0003);
    editor->setEditRow(row("0003"));
    // The h prefix types hexadecimal, so hC is written as 12.
    type("hC");
    editor->ExportTypedValue();
    EXPECT_EQ(transfers(), QStringList({"W 0003=12"}));
    EXPECT_EQ(value("0003"), "5");
    EXPECT_TRUE(u("0003").WriteIndex) << "still waits to be written";
    EXPECT_TRUE(u("0003").CommErrIndex);
    // Kept value 5 equals the default of 0003, so the row is not marked changed.
    EXPECT_FALSE(u("0003").ChangeIndex) << "the kept value is the default";
    EXPECT_FALSE(editor->Editing());
}

TEST_F(TableTransferTest, NeverExportedParameterIsRefused)
{
    // The write of 0004 is refused with message M46. and a Stop icon; nothing travels and the
    // default 10 stays.
    editor->setEditRow(row("0004"));
    type("2");
    prompter.expect("M46.");
    editor->ExportTypedValue();
    EXPECT_TRUE(transfers().isEmpty());
    EXPECT_EQ(prompter.asked().back().icon, MessageIcon::Stop);
    EXPECT_EQ(value("0004"), "10");
}

TEST_F(TableTransferTest, ExportSelectedWritesTheStoredValuesOfMarkedRows)
{
    inverter.silentOn(0x0006);
    // 1234.5 is written as 1234 and the inverter's echo replaces the stored value; 0000 shown in
    // hex reads h1F4, which is 500.
    u("0001").Value = "1234.5"; // typed with more decimals than the format shows
    u("0000").HexIndex = true;
    editor->FillTable();
    editor->Select(valueCellOf("0000"));
    editor->Select(valueCellOf("0004"));
    prompter.expect("M46.");
    // Marked 0000 and 0004 plus block row 0001: 0004 is refused with M46., the other two are
    // written.
    editor->ExportSelected({row("0001"), row("0001"), 3, 3});
    editor->Select(valueCellOf("0006"));
    prompter.expect("M46.");
    // 0000 is still written again, 0004 refused again, and the silent 0006 stays pending with its
    // value.
    editor->ExportSelected({});
    EXPECT_EQ(transfers(), QStringList({"W 0000=500", "W 0001=1234", "W 0000=500", "W 0006=7"}));
    EXPECT_EQ(value("0001"), "1234") << "the inverter's echo is kept";
    EXPECT_EQ(cell("0000", 3), "h1F4");
    EXPECT_TRUE(u("0006").CommErrIndex);
    EXPECT_TRUE(u("0006").WriteIndex);
    EXPECT_EQ(value("0006"), "7");
    EXPECT_FALSE(u("0000").CommErrIndex);
    EXPECT_EQ(editor->UndoCount(), 0) << "no undo record";
}

} // namespace
