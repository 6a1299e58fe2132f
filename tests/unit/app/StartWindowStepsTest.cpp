// The start window's steps: the stored choice, the link search, and what is kept.

#include "DetectionFixture.h"

#include "app/AppContext.h"
#include "app/StartWindowSteps.h"

using namespace tarvel;
using namespace tarvel::test;

namespace {

// Each test starts from a settings file holding only two languages. A test that needs stored
// choices rebuilds the context through writeSettings.
class StartWindowStepsTest : public DetectionFixture {
protected:
    void SetUp() override
    {
        DetectionFixture::SetUp();
        writeSettings("");
    }

    void writeSettings(const QString& extra)
    {
        // The file uses CRLF line ends and lists English as 0 and Deutsch as 1. The AppContext is
        // rebuilt after writing so it reads the new file, and the lists are reloaded with its
        // codec.
        MiniModel::writeFile(dir.path() + "/Tarvel.ini", ("[Language]\r\nEnglish=0\r\nDeutsch=1\r\n" + extra).toLatin1());
        ctx.reset(new AppContext(dir.path(), prompter));
        loadLists(ctx->codec);
    }

    StartWindowResult prepare()
    {
        // The device lister always returns kDetectionDevices, so every search sees the same fixed
        // set of serial devices.
        return PrepareStartWindow(*ctx, prompter, link, *lists, catalog, [] { return kDetectionDevices; });
    }

    // Keeps only the open and configure entries of the port trace, which shows the order in which
    // ports and settings were tried.
    QStringList configured() const
    {
        QStringList out;
        for (const QString& t : port.trace())
            if (t.startsWith("open ") || t.startsWith("configure "))
                out << t;
        return out;
    }

    std::unique_ptr<AppContext> ctx;
};

TEST_F(StartWindowStepsTest, StoredModelNeedsNoPort)
{
    // CheckInv and CheckLang together with a stored [Default] let the start window take the stored
    // model and language without touching any port.
    writeSettings("[Options]\r\nCheckInv=1\r\nCheckLang=1\r\n[Default]\r\nLangNo=1\r\nInvType=3\r\nInvForm=1\r\nInvCpu=0\r\n");
    const StartWindowResult r = prepare();
    EXPECT_TRUE(port.trace().isEmpty());
    EXPECT_FALSE(r.detectionRan);
    EXPECT_EQ(lists->typeName(), "OLD");
    EXPECT_EQ(lists->capacityName(), "-2A");
    EXPECT_EQ(r.languageIndex, 1);

    // Storing writes the selection into ctx->selection and settings. Since no detection ran, no
    // [Comms] section is written.
    const ModelSelection s = StoreStartSelection(*ctx, *lists, r);
    EXPECT_EQ(s.language, "Deutsch");
    EXPECT_EQ(s.cpuNumber, "181");
    EXPECT_EQ(ctx->selection.type, "OLD");
    EXPECT_EQ(ctx->settings.readInteger("Default", "InvForm", -1), 1);
    EXPECT_FALSE(ctx->settings.hasSection("Comms"));
}

TEST_F(StartWindowStepsTest, StoredPortAnsweringOnStoredSettingsNeedsOneProbe)
{
    // Here Commport=2 opens /dev/ttyS2, and Baudrate=4 with Parity=2 configure 19200 8O1, which
    // matches the simulated inverter, so the first probe already answers.
    const QString comms = "[Comms]\r\nCommport=2\r\nBaudrate=4\r\nParity=2\r\nPrtocol=1\r\n";
    writeSettings(comms);
    inverter.speaks(Protocol::Modbus);
    inverter.onLine(19200, Parity::Odd);
    inverter.set(0xFB07, 1);
    inverter.set(0xFE08, 181);
    inverter.set(0xFB05, 10);

    const StartWindowResult r = prepare();
    EXPECT_EQ(r.usablePorts, QStringList({"COM1", "COM2", "COM3"}));
    // The probe, then the link reopened for the identification: nothing else.
    EXPECT_EQ(configured().mid(3), QStringList({"open /dev/ttyS2", "configure 19200 8O1", "open /dev/ttyS2",
                                         "configure 19200 8O1"}));
    EXPECT_EQ(port.writes().first(), hex("FB03000000019050"));
    EXPECT_EQ(lists->typeName(), "RVE40");
    EXPECT_EQ(lists->capacityName(), "-2S0004");

    StoreStartSelection(*ctx, *lists, r);
    // The four stored link values are written back unchanged.
    for (const char* key : {"Commport=2", "Baudrate=4", "Parity=2", "Prtocol=1"})
        EXPECT_TRUE(ctx->settings.toText().contains(key)) << key;
}

TEST_F(StartWindowStepsTest, InverterOnCom3AnsweringOnlyCandidate13)
{
    // The first two devices fail to open, so only COM3 is usable.
    port.setOpenResult("/dev/ttyS0", false);
    port.setOpenResult("/dev/ttyS1", false);
    inverter.speaks(Protocol::Modbus);
    inverter.onLine(9600, Parity::None);
    inverter.set(0xFB07, 1);
    inverter.set(0xFE08, 181);
    inverter.set(0xFB05, 20);

    const StartWindowResult r = prepare();
    EXPECT_EQ(r.usablePorts, QStringList({"COM3"}));
    QStringList expected;
    // Candidates 0 to 13 each reopen /dev/ttyS2 and then configure that candidate's settings.
    for (int i = 0; i <= 13; ++i)
        expected << "open /dev/ttyS2" << describe(ScanTable()[size_t(i)]);
    EXPECT_EQ(configured().mid(3, expected.size()), expected); // after the three open attempts of the port list
    // Each failed probe is followed by its header-less twin.
    EXPECT_EQ(port.writes().at(0), hex("2F52000081"));
    EXPECT_EQ(port.writes().at(1), hex("52000052"));
    EXPECT_EQ(port.writes().at(2), hex("FB03000000019050"));
    EXPECT_EQ(port.writes().at(3), hex("030000000101B8"));
    EXPECT_EQ(port.writes().at(26), hex("FB03000000019050")); // candidate 13 answers
    // foundPort indexes usablePorts, so 0 here means COM3.
    EXPECT_EQ(r.foundPort, 0);
    EXPECT_EQ(lists->capacityName(), "0.75");

    StoreStartSelection(*ctx, *lists, r);
    const IniFile& ini = ctx->settings;
    // The settings that answered are stored: port 2, baud index 3, parity 0, protocol 1.
    EXPECT_EQ(ini.readInteger("Comms", "Commport", -1), 2);
    EXPECT_EQ(ini.readInteger("Comms", "Baudrate", -1), 3);
    EXPECT_EQ(ini.readInteger("Comms", "Parity", -1), 0);
    EXPECT_EQ(ini.readInteger("Comms", "Prtocol", -1), 1);
}

TEST_F(StartWindowStepsTest, StoredPortIsSearchedFirst)
{
    // Commport=1 makes COM2 the first port searched, but the inverter only answers on /dev/ttyS0,
    // which is COM1.
    writeSettings("[Comms]\r\nCommport=1\r\nBaudrate=5\r\nParity=0\r\nPrtocol=0\r\n");
    inverter.onDevice("/dev/ttyS0");
    inverter.set(0xFB07, 1);

    const StartWindowResult r = prepare();
    const QStringList c = configured().mid(3);
    // The stored settings, the 18 candidates, all on COM2; then COM1 from its first candidate.
    ASSERT_GE(c.size(), 2 * 21);
    EXPECT_EQ(c.at(1), "configure 38400 8N1");
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(c.at(2 * i), "open /dev/ttyS1") << i;
    EXPECT_EQ(c.at(38), "open /dev/ttyS0");
    EXPECT_EQ(c.at(39), describe(ScanTable()[0]));
    EXPECT_EQ(r.foundPort, 0);
    // The first scan candidate on COM1 answers, giving baud index 3.
    EXPECT_EQ(r.baudIndex, 3);
}

TEST_F(StartWindowStepsTest, NoUsablePortWarnsAndKeepsTheLinkSettings)
{
    // Every open fails, so no port is usable and the warning is shown under the Confirmation
    // caption.
    port.setOpenResult(false);
    prompter.expect("Usable serial port is not found.");
    const StartWindowResult r = prepare();
    EXPECT_EQ(prompter.asked().back().caption, "Confirmation");
    EXPECT_TRUE(r.usablePorts.isEmpty());
    EXPECT_EQ(lists->typeIndex(), 0);
    StoreStartSelection(*ctx, *lists, r);
    EXPECT_FALSE(ctx->settings.hasSection("Comms"));
}

TEST_F(StartWindowStepsTest, NothingAnsweringStoresTheDefaultsOnTheFirstUsablePort)
{
    port.setOpenResult("/dev/ttyS0", false);
    inverter.onDevice("/dev/none");
    const StartWindowResult r = prepare();
    EXPECT_EQ(r.usablePorts, QStringList({"COM2", "COM3"}));
    // 2 usable ports × 18 candidates × 2 writes (probe and header-less twin).
    EXPECT_EQ(port.writes().size(), 2 * 18 * 2);
    EXPECT_EQ(r.foundPort, kNotFound);
    StoreStartSelection(*ctx, *lists, r);
    // With nothing found, the defaults go to the first usable port, COM2, stored as Commport 1.
    EXPECT_EQ(ctx->settings.readInteger("Comms", "Commport", -1), 1);
    EXPECT_EQ(ctx->settings.readInteger("Comms", "Baudrate", -1), 3);
    EXPECT_EQ(ctx->settings.readInteger("Comms", "Parity", -1), 1);
    EXPECT_EQ(ctx->settings.readInteger("Comms", "Prtocol", -1), 0);
}

TEST_F(StartWindowStepsTest, ACancelledSearchProbesNoMoreAndKeepsTheStoredChoice)
{
    writeSettings("[Default]\r\nInvType=1\r\nInvForm=0\r\nInvCpu=0\r\n");
    // Cancel is already set before the search starts, so nothing is written, the link stays closed
    // and the stored type is kept.
    std::atomic<bool> cancel{true};
    const StartWindowResult r = PrepareStartWindow(*ctx, prompter, link, *lists, catalog, [] { return kDetectionDevices; }, &cancel);
    EXPECT_TRUE(port.writes().isEmpty());
    EXPECT_FALSE(r.detectionRan);
    EXPECT_FALSE(link.isPortOpen());
    EXPECT_EQ(lists->typeName(), "RVE402");
    StoreStartSelection(*ctx, *lists, r);
    EXPECT_FALSE(ctx->settings.hasSection("Comms")) << "nothing found, nothing stored";
}

} // namespace
