#include "FakeInverter.h"
#include "MiniModel.h"
#include "ScriptedPrompter.h"
#include "app/AppContext.h"
#include "catalog/Catalog.h"
#include "link/CommLink.h"
#include "app/StartWindowSteps.h"
#include "jobs/StartSelection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvel;
using namespace tarvel::test;

namespace {

// Types in catalogue order: RVE40 0, RVE402 1, RVE402(A) 2, OLD 3, ZERO 4.
const char* kCatalog =
    "[Type]\r\nRVE40=1\r\nRVE402=2\r\nRVE402(A)=2\r\nOLD=65\r\nZERO=0\r\n"
    "[RVE40 CPU Ver]\r\n1.00=181\r\n2.00=150\r\n"
    "[RVE402 CPU Ver]\r\n1.00=182\r\n"
    "[RVE402(A) CPU Ver]\r\n1.00=190\r\n"
    "[OLD CPU Ver]\r\n1.00=181\r\n"
    "[ZERO CPU Ver]\r\n1.00=181\r\n"
    "[RVE40]\r\n-2S0004=10\r\n0.75=20\r\n0.75C=20\r\n"
    "[RVE402]\r\n-4T0015=30\r\n"
    "[RVE402(A)]\r\n-4T0015=30\r\n"
    "[OLD]\r\n-1A=5\r\n-2A=6\r\n"
    "[Type_Ident_2]\r\nIdent=FB10\r\nTyp_-1=(A)\r\n";

const QStringList kDevices = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2"};

class DetectionTest : public testing::Test {
protected:
    void SetUp() override
    {
        const QString dat = dir.path() + "/dat/";
        MiniModel::writeFile(dat + "Inverter.ini", kCatalog);
        for (const char* file : {"RVE40(1.00)/RVE40-2S0004.cap", "RVE40(1.00)/RVE400.75.cap",
                                 "RVE40(1.00)/RVE400.75C.cap", "RVE40(2.00)/RVE40-2S0004.cap",
                                 "RVE402(1.00)/RVE402-4T0015.cap", "RVE402(A)(1.00)/RVE402(A)-4T0015.cap",
                                 "OLD(1.00)/OLD-1A.cap", "OLD(1.00)/OLD-2A.cap", "ZERO(1.00)/ZERO-1.cap"})
            MiniModel::writeFile(dat + file, "0000,x\r\n");
        writeSettings("");
        link.setPortDevices(kDevices);
        inverter.attach(port);
    }

    void writeSettings(const QString& extra)
    {
        MiniModel::writeFile(dir.path() + "/Tarvel.ini", ("[Language]\r\nEnglish=0\r\nDeutsch=1\r\n" + extra).toLatin1());
        ctx.reset(new AppContext(dir.path(), prompter));
        catalog = Catalog::load(dir.path() + "/dat/Inverter.ini", ctx->codec);
        lists.reset(new StartSelection(catalog, dir.path()));
    }

    StartWindowResult prepare()
    {
        return PrepareStartWindow(*ctx, prompter, link, *lists, catalog, [] { return kDevices; });
    }

    QStringList configured() const
    {
        QStringList out;
        for (const QString& t : port.trace())
            if (t.startsWith("open ") || t.startsWith("configure "))
                out << t;
        return out;
    }

    static QString describe(const ScanCandidate& c)
    {
        LineSettings line;
        line.baudRate = BaudRateForIndex(c.baudIndex);
        line.parity = c.parityIndex == 0 ? Parity::None : c.parityIndex == 2 ? Parity::Odd : Parity::Even;
        return "configure " + FakeSerialPort::describe(line);
    }

    QTemporaryDir dir;
    ManualClock clock;
    FakeSerialPort port{clock};
    FakeInverter inverter;
    ParameterStore store;
    ScriptedPrompter prompter;
    CommLink link{port, clock, store, prompter};
    std::unique_ptr<AppContext> ctx;
    Catalog catalog;
    std::unique_ptr<StartSelection> lists;
};

TEST(ScanTableTest, EighteenCandidatesInOrder)
{
    const auto& t = ScanTable();
    const int expected[18][3] = {{3, 1, 0}, {3, 1, 1}, {4, 1, 0}, {4, 1, 1}, {5, 1, 0}, {5, 1, 1},
                                 {3, 2, 0}, {3, 2, 1}, {4, 2, 0}, {4, 2, 1}, {5, 2, 0}, {5, 2, 1},
                                 {3, 0, 0}, {3, 0, 1}, {4, 0, 0}, {4, 0, 1}, {5, 0, 0}, {5, 0, 1}};
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(t[size_t(i)].baudIndex, expected[i][0]) << i;
        EXPECT_EQ(t[size_t(i)].parityIndex, expected[i][1]) << i;
        EXPECT_EQ(t[size_t(i)].protocol, expected[i][2]) << i;
    }
}

TEST_F(DetectionTest, StoredModelNeedsNoPort)
{
    writeSettings("[Options]\r\nCheckInv=1\r\nCheckLang=1\r\n[Default]\r\nLangNo=1\r\nInvType=3\r\nInvForm=1\r\nInvCpu=0\r\n");
    const StartWindowResult r = prepare();
    EXPECT_TRUE(port.trace().isEmpty());
    EXPECT_FALSE(r.detectionRan);
    EXPECT_EQ(lists->typeName(), "OLD");
    EXPECT_EQ(lists->capacityName(), "-2A");
    EXPECT_EQ(r.languageIndex, 1);

    const ModelSelection s = StoreStartSelection(*ctx, *lists, r);
    EXPECT_EQ(s.language, "Deutsch");
    EXPECT_EQ(s.cpuNumber, "181");
    EXPECT_EQ(ctx->selection.type, "OLD");
    EXPECT_EQ(ctx->settings.readInteger("Default", "InvForm", -1), 1);
    EXPECT_FALSE(ctx->settings.hasSection("Comms"));
}

TEST_F(DetectionTest, StoredPortAnsweringOnStoredSettingsNeedsOneProbe)
{
    const QString comms = "[Comms]\r\nCommport=2\r\nBaudrate=4\r\nParity=2\r\nPrtocol=1\r\n";
    writeSettings(comms);
    inverter.protocol = Protocol::Modbus;
    inverter.baudRate = 19200;
    inverter.parity = Parity::Odd;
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
    for (const char* key : {"Commport=2", "Baudrate=4", "Parity=2", "Prtocol=1"})
        EXPECT_TRUE(ctx->settings.toText().contains(key)) << key;
}

TEST_F(DetectionTest, InverterOnCom3AnsweringOnlyCandidate13)
{
    port.setOpenResult("/dev/ttyS0", false);
    port.setOpenResult("/dev/ttyS1", false);
    inverter.protocol = Protocol::Modbus;
    inverter.parity = Parity::None;
    inverter.set(0xFB07, 1);
    inverter.set(0xFE08, 181);
    inverter.set(0xFB05, 20);

    const StartWindowResult r = prepare();
    EXPECT_EQ(r.usablePorts, QStringList({"COM3"}));
    QStringList expected;
    for (int i = 0; i <= 13; ++i)
        expected << "open /dev/ttyS2" << describe(ScanTable()[size_t(i)]);
    EXPECT_EQ(configured().mid(3, expected.size()), expected); // after the three open attempts of the port list
    // Each failed probe is followed by its header-less twin.
    EXPECT_EQ(port.writes().at(0), hex("2F52000081"));
    EXPECT_EQ(port.writes().at(1), hex("52000052"));
    EXPECT_EQ(port.writes().at(2), hex("FB03000000019050"));
    EXPECT_EQ(port.writes().at(3), hex("030000000101B8"));
    EXPECT_EQ(port.writes().at(26), hex("FB03000000019050")); // candidate 13 answers
    EXPECT_EQ(r.foundPort, 0);
    EXPECT_EQ(lists->capacityName(), "0.75");

    StoreStartSelection(*ctx, *lists, r);
    const IniFile& ini = ctx->settings;
    EXPECT_EQ(ini.readInteger("Comms", "Commport", -1), 2);
    EXPECT_EQ(ini.readInteger("Comms", "Baudrate", -1), 3);
    EXPECT_EQ(ini.readInteger("Comms", "Parity", -1), 0);
    EXPECT_EQ(ini.readInteger("Comms", "Prtocol", -1), 1);
}

TEST_F(DetectionTest, StoredPortIsSearchedFirst)
{
    writeSettings("[Comms]\r\nCommport=1\r\nBaudrate=5\r\nParity=0\r\nPrtocol=0\r\n");
    inverter.device = "/dev/ttyS0";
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
    EXPECT_EQ(r.baudIndex, 3);
}

TEST_F(DetectionTest, NoUsablePortWarnsAndKeepsTheLinkSettings)
{
    port.setOpenResult(false);
    prompter.expect("Usable serial port is not found.");
    const StartWindowResult r = prepare();
    EXPECT_EQ(prompter.asked().back().caption, "Confirmation");
    EXPECT_TRUE(r.usablePorts.isEmpty());
    EXPECT_EQ(lists->typeIndex(), 0);
    StoreStartSelection(*ctx, *lists, r);
    EXPECT_FALSE(ctx->settings.hasSection("Comms"));
}

TEST_F(DetectionTest, NothingAnsweringStoresTheDefaultsOnTheFirstUsablePort)
{
    port.setOpenResult("/dev/ttyS0", false);
    inverter.device = "/dev/none";
    const StartWindowResult r = prepare();
    EXPECT_EQ(r.usablePorts, QStringList({"COM2", "COM3"}));
    EXPECT_EQ(port.writes().size(), 2 * 18 * 2);
    EXPECT_EQ(r.foundPort, kNotFound);
    StoreStartSelection(*ctx, *lists, r);
    EXPECT_EQ(ctx->settings.readInteger("Comms", "Commport", -1), 1);
    EXPECT_EQ(ctx->settings.readInteger("Comms", "Baudrate", -1), 3);
    EXPECT_EQ(ctx->settings.readInteger("Comms", "Parity", -1), 1);
    EXPECT_EQ(ctx->settings.readInteger("Comms", "Prtocol", -1), 0);
}

TEST_F(DetectionTest, ACancelledSearchProbesNoMoreAndKeepsTheStoredChoice)
{
    writeSettings("[Default]\r\nInvType=1\r\nInvForm=0\r\nInvCpu=0\r\n");
    std::atomic<bool> cancel{true};
    const StartWindowResult r = PrepareStartWindow(*ctx, prompter, link, *lists, catalog, [] { return kDevices; }, &cancel);
    EXPECT_TRUE(port.writes().isEmpty());
    EXPECT_FALSE(r.detectionRan);
    EXPECT_FALSE(link.isPortOpen());
    EXPECT_EQ(lists->typeName(), "RVE402");
    StoreStartSelection(*ctx, *lists, r);
    EXPECT_FALSE(ctx->settings.hasSection("Comms")) << "nothing found, nothing stored";
}

// ---- Identification of what answered ----------------------------------------

struct IdentCase {
    const char* name;
    std::vector<std::pair<quint16, quint16>> values;
    std::vector<quint16> silent;
    int type, cpu, capacity;
};

void PrintTo(const IdentCase& c, std::ostream* os) { *os << c.name; }

class IdentifyTest : public DetectionTest, public testing::WithParamInterface<IdentCase> {};

TEST_P(IdentifyTest, SelectsTheCatalogueEntries)
{
    const IdentCase& c = GetParam();
    for (const auto& [comNo, value] : c.values)
        inverter.set(comNo, value);
    inverter.silentOn = QList<quint16>(c.silent.begin(), c.silent.end());
    inverter.device = kDevices[0];
    LinkDetector detector(link, *lists, catalog);
    ASSERT_TRUE(detector.OpenDetectPort("COM1", 3, 1));
    const IdentifiedModel m = detector.IdentifyConnectedModel(0);
    EXPECT_EQ(m.typeIndex, c.type);
    EXPECT_EQ(m.cpuIndex, c.cpu);
    EXPECT_EQ(m.capacityIndex, c.capacity);
    EXPECT_EQ(inverter.values.value(0xFB91), 762); // written first
}

const IdentCase identCases[] = {
    {"Fe08Below182IsRve40", {{0xFB07, 1}, {0xFE08, 181}, {0xFB05, 10}}, {}, 0, 0, 0},
    {"Fe08At182IsRve402", {{0xFB07, 2}, {0xFE08, 182}, {0xFB05, 30}}, {}, 1, 0, 0},
    {"CpuVersionByFe08", {{0xFB07, 1}, {0xFE08, 150}, {0xFB05, 10}}, {}, 0, 1, 0},
    {"Fb72Gives075C", {{0xFB07, 1}, {0xFE08, 181}, {0xFB05, 20}, {0xFB72, 432}}, {}, 0, 0, 2},
    {"CapacityWithoutC", {{0xFB07, 1}, {0xFE08, 181}, {0xFB05, 20}, {0xFB72, 431}}, {}, 0, 0, 1},
    {"SubSeriesBySignedIdent", {{0xFB07, 2}, {0xFE08, 190}, {0xFB10, 0xFFFF}, {0xFB05, 30}}, {}, 2, 0, 0},
    {"TypeCode0WithFb05Is65", {{0xFB07, 0}, {0xFE08, 181}, {0xFB05, 65}, {0xFB58, 6}}, {}, 3, 0, 1},
    {"TypeCode0WithOtherFb05", {{0xFB07, 0}, {0xFE08, 181}, {0xFB05, 64}}, {}, 0, 0, 0},
    {"UnknownCapacityKeepsType", {{0xFB07, 1}, {0xFE08, 150}, {0xFB05, 99}}, {}, 0, 1, 0},
    {"UnknownTypeCode", {{0xFB07, 9}, {0xFE08, 181}}, {}, 0, 0, 0},
    {"NoFb07ButFb05Is65", {{0xFE08, 181}, {0xFB05, 65}, {0xFB58, 6}}, {0xFB07}, 3, 0, 1},
    {"NoFb07AndOtherFb05", {{0xFE08, 181}, {0xFB05, 1}}, {0xFB07}, 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Detection, IdentifyTest, testing::ValuesIn(identCases),
                         [](const testing::TestParamInfo<IdentCase>& info) { return info.param.name; });

TEST_F(DetectionTest, Fb07IsAskedThreeTimes)
{
    inverter.device = kDevices[0];
    inverter.silentOn = {0xFB07};
    LinkDetector detector(link, *lists, catalog);
    ASSERT_TRUE(detector.OpenDetectPort("COM1", 3, 1));
    detector.IdentifyConnectedModel(0);
    int fb07 = 0;
    for (const QByteArray& w : port.writes())
        fb07 += w.mid(2, 2) == hex("FB07");
    EXPECT_EQ(fb07, 3);
}

TEST_F(DetectionTest, StartSelectionListsFollowTheChoice)
{
    lists->select(0, 1, 5);
    EXPECT_EQ(lists->cpuNames(), QStringList({"1.00", "2.00"}));
    EXPECT_EQ(lists->cpuName(), "2.00");
    EXPECT_EQ(lists->capacityNames(), QStringList({"-2S0004"}));
    EXPECT_EQ(lists->capacityIndex(), 0); // out of range: the first entry
    lists->I_CpuFormChange(0);
    EXPECT_EQ(lists->capacityNames(), QStringList({"-2S0004", "0.75", "0.75C"}));
    EXPECT_EQ(lists->capacityCodes(), QStringList({"10", "20", "20"}));
    lists->I_TypeFormChange(3);
    EXPECT_EQ(lists->capacityNames(), QStringList({"-1A", "-2A"}));
    EXPECT_EQ(lists->cpuIndex(), 0);
}

} // namespace
