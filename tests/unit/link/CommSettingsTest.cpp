/*
 * Checks how the link settings load from and save to the Comms section of an IniFile, how list
 * positions become line settings, and how Ports entries map COM names to device paths. kCommKeys
 * is the one table that ties each key to its CommSettings member, its default and the start
 * window's own default, so several tests walk it by index. ReadStartLink and WriteStartLink cover
 * the start window's four keys, which fall back to different values than the link settings do. The
 * tests build IniFile objects from CRLF text so saved output can be compared byte for byte.
 */
#include "link/CommSettings.h"
#include "settings/IniFile.h"

#include <gtest/gtest.h>

using namespace tarvel;

TEST(CommSettingsTest, MissingFileGivesDefaults)
{
    // An empty IniFile has no Comms section at all, so this covers a missing section; absent keys
    // inside a present section are covered further down.
    const CommSettings s = LoadCommSettings(IniFile());
    EXPECT_EQ(s.linkProtocol(), Protocol::Modbus);
    EXPECT_EQ(s.portName(), "COM1");
    EXPECT_EQ(s.lineSettings().baudRate, 19200);
    EXPECT_EQ(s.lineSettings().parity, Parity::Even);
    EXPECT_EQ(s.lineSettings().dataBits, 8);
    EXPECT_EQ(s.lineSettings().stopBits, 1);
    EXPECT_EQ(s.inverterNumber, 0);
    EXPECT_FALSE(s.appendNo);
    EXPECT_FALSE(s.broadcast);
    // Both values are derived: the timeout comes from the stored Delay of 200 and the gap from the
    // default baud index 4, which FrameGapForBaudIndex turns into 2.
    EXPECT_EQ(s.ComTimeout(), 200);
    EXPECT_EQ(s.FrameGap(), 2);
}

TEST(CommSettingsTest, SavesTheKeysAsWrittenAndReadsThemBack)
{
    CommSettings s;
    // The members hold list positions, not line values: baudRate 0, dataBits 0 and parity 2 are
    // indices that lineSettings translates.
    s.protocol = 0;
    s.port = 11;
    s.baudRate = 0;
    s.parity = 2;
    s.stopBits = 2;
    s.dataBits = 0;
    s.inverterNumber = 17;
    s.appendNo = true;
    s.timeoutMs = 750;
    IniFile ini;
    SaveCommSettings(ini, s);
    const QString text = ini.toText();
    // Key names are checked as the file spells them, Prtocol and Douhou included, and Douhou=0
    // must appear although broadcast was never set, because every key is written.
    for (const char* line : {"Prtocol=0", "Commport=11", "Baudrate=0", "Parity=2", "Stopbits=2", "Bytesize=0",
                             "ID=17", "AppendNo=1", "Douhou=0", "Delay=750"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line;
    // The round trip needs CommSettings equality to cover every stored field, or a field that
    // fails to load would go unnoticed.
    EXPECT_EQ(LoadCommSettings(IniFile::fromText(text)), s);
    // Bytesize position 0 gives 7 data bits, Parity position 2 gives Odd, and baud index 0 gives a
    // gap of 24, the widest in the table.
    EXPECT_EQ(s.lineSettings().dataBits, 7);
    EXPECT_EQ(s.lineSettings().parity, Parity::Odd);
    EXPECT_EQ(s.FrameGap(), 24);
}

namespace {

// Reads whichever member the descriptor points at through member.get, so the tests can walk
// kCommKeys without naming each field.
int fieldValue(const CommSettings& s, const CommKeyDescriptor& d)
{
    return d.member.get(s);
}

} // namespace

// The keys as the settings file spells them, in the order they are written, with
// the link settings' defaults and the start window's own where it reads the key.
TEST(CommSettingsTest, EveryKeyLoadsItsDefaultWhenAbsent)
{
    // none marks a key the start window does not read; its startWindowDefault is empty and
    // value_or turns that into -1.
    constexpr int none = -1;
    const struct {
        const char* key;
        int def;
        int startDefault;
    } expected[] = {
        {"Prtocol", 1, 0}, {"Commport", 0, 256}, {"Baudrate", 4, 3}, {"Parity", 1, 1}, {"Stopbits", 0, none},
        {"Bytesize", 1, none}, {"ID", 0, none}, {"AppendNo", 0, none}, {"Douhou", 0, none}, {"Delay", 200, none},
    };
    // Rows are matched to descriptors by index, so the table must have exactly as many rows as
    // kCommKeys, in the same order.
    ASSERT_EQ(std::size(expected), kCommKeys.size());
    // One unrelated key keeps the section present while every link key is absent.
    const CommSettings loaded = LoadCommSettings(IniFile::fromText("[Comms]\r\nOther=5\r\n"));
    for (size_t i = 0; i < kCommKeys.size(); ++i) {
        const CommKeyDescriptor& d = kCommKeys[i];
        SCOPED_TRACE(expected[i].key);
        EXPECT_STREQ(d.setting.section, "Comms");
        EXPECT_STREQ(d.setting.key, expected[i].key);
        EXPECT_EQ(fieldValue(loaded, d), expected[i].def);
        // A default-constructed CommSettings must agree with what loading yields, so the two sets
        // of defaults cannot drift apart.
        EXPECT_EQ(fieldValue(CommSettings(), d), expected[i].def);
        EXPECT_EQ(d.startWindowDefault.value_or(none), expected[i].startDefault);
    }
    // With no file the start window keeps its own defaults, port 256 and baud index 3, not the
    // link settings' 0 and 4.
    const StartLink start = ReadStartLink(IniFile());
    EXPECT_EQ(start.port, 256);
    EXPECT_EQ(start.baudIndex, 3);
    EXPECT_EQ(start.parityIndex, 1);
    EXPECT_EQ(start.protocol, 0);
}

TEST(CommSettingsTest, HandEditedValuesStayInRange)
{
    // Out-of-range values of Prtocol, Commport, Baudrate, Parity, Stopbits and Bytesize fall back
    // to defaults, but ID is clamped into 0 to 63 and Delay into 30 to 5000. Text that is not a
    // number reads as 30, leading digits are kept (750ms gives 750), and Douhou=2 reads as 1.
    const struct {
        const char* line;
        CommField field;
        int loaded;      // by the link settings
        int startLoaded; // by the start window, for its keys
    } cases[] = {
        {"Prtocol=7", CommField::Protocol, 1, 0},     {"Prtocol=-1", CommField::Protocol, 1, 0},
        {"Prtocol=0", CommField::Protocol, 0, 0},     {"Commport=15", CommField::Port, 0, 256},
        {"Commport=-1", CommField::Port, 0, 256},     {"Commport=14", CommField::Port, 14, 14},
        {"Baudrate=-1", CommField::BaudRate, 4, 3},   {"Baudrate=6", CommField::BaudRate, 4, 3},
        {"Baudrate=5", CommField::BaudRate, 5, 5},    {"Parity=3", CommField::Parity, 1, 1},
        {"Parity=0", CommField::Parity, 0, 0},        {"Stopbits=3", CommField::StopBits, 0, -1},
        {"Bytesize=2", CommField::DataBits, 1, -1},   {"Bytesize=0", CommField::DataBits, 0, -1},
        {"ID=64", CommField::InverterNumber, 63, -1}, {"ID=-1", CommField::InverterNumber, 0, -1},
        {"Delay=20", CommField::Timeout, 30, -1},     {"Delay=6000", CommField::Timeout, 5000, -1},
        {"Delay=abc", CommField::Timeout, 30, -1},    {"Delay=750ms", CommField::Timeout, 750, -1},
        {"Douhou=2", CommField::Broadcast, 1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case is a Comms section holding just its one line, so every other key takes its
        // default.
        const IniFile ini = IniFile::fromText(QStringLiteral("[Comms]\r\n%1\r\n").arg(QLatin1String(c.line)));
        EXPECT_EQ(fieldValue(LoadCommSettings(ini), DescribeCommKey(c.field)), c.loaded);
        const StartLink start = ReadStartLink(ini);
        // startValues is indexed by the CommField value, which needs Protocol, Port, BaudRate and
        // Parity to be its first four enumerators in this order.
        const int startValues[] = {start.protocol, start.port, start.baudIndex, start.parityIndex};
        // The start window reads only four keys; cases for other keys mark -1 and skip this check.
        if (c.startLoaded >= 0) {
            EXPECT_EQ(startValues[int(c.field)], c.startLoaded);
        }
    }
    // The dialog never stores both; a file that does gets the numbered link.
    const CommSettings both = LoadCommSettings(IniFile::fromText("[Comms]\r\nAppendNo=1\r\nDouhou=1\r\n"));
    EXPECT_TRUE(both.appendNo);
    EXPECT_FALSE(both.broadcast);
}

TEST(CommSettingsTest, SavingKeepsTheFileAsItWas)
{
    // Written into a new file: every key in its place.
    IniFile fresh;
    SaveCommSettings(fresh, CommSettings());
    // A new file gets the section and all ten keys in kCommKeys order, each line ending in CRLF.
    EXPECT_EQ(fresh.toText(), "[Comms]\r\nPrtocol=1\r\nCommport=0\r\nBaudrate=4\r\nParity=1\r\nStopbits=0\r\n"
                              "Bytesize=1\r\nID=0\r\nAppendNo=0\r\nDouhou=0\r\nDelay=200\r\n");

    // Loaded and saved again: the bytes do not change, whatever order and company the keys keep.
    const QString text = "; link\r\n[Comms]\r\nDelay=750\r\nParity=2\r\nPrtocol=0\r\nCommport=11\r\nBaudrate=0\r\n"
                         "Stopbits=2\r\nBytesize=0\r\nNote=kept\r\nID=17\r\nAppendNo=1\r\nDouhou=0\r\n\r\n[Ports]\r\n"
                         "COM1=/dev/ttyS0\r\n";
    IniFile ini = IniFile::fromText(text);
    // Values are overwritten where they stand, so the comment, the unknown Note key, the stored
    // key order and the Ports section all survive unchanged.
    SaveCommSettings(ini, LoadCommSettings(ini));
    EXPECT_EQ(ini.toText(), text);

    // A start window's search writes its four keys in the same order.
    IniFile found;
    // The written values show the initialiser fills port 2, baud index 3, parity index 0 and
    // protocol 1, yet the keys still come out in kCommKeys order.
    WriteStartLink(found, {2, 3, 0, 1});
    EXPECT_EQ(found.toText(), "[Comms]\r\nPrtocol=1\r\nCommport=2\r\nBaudrate=3\r\nParity=0\r\n");
}

TEST(CommSettingsTest, ListPositionsToTheLine)
{
    const struct {
        int parityIndex;
        Parity parity;
    } parities[] = {{0, Parity::None}, {1, Parity::Even}, {2, Parity::Odd}, {3, Parity::Even}, {-1, Parity::Even}};
    for (const auto& p : parities)
        EXPECT_EQ(ParityForIndex(p.parityIndex), p.parity) << p.parityIndex;

    const struct {
        int baud, parity, stop, data;
        const char* line;
    } lines[] = {
        {3, 0, 0, 1, "9600 8N1"}, {0, 2, 2, 0, "1200 7O2"}, {5, 1, 1, 1, "38400 8E3"}, {9, 7, 0, 1, "38400 8E1"},
    };
    for (const auto& l : lines) {
        // Arguments are baud, parity, stop and data positions: baud 0 and 3 give 1200 and 9600,
        // and the out-of-range positions 9 and 7 come out as 38400 and Even.
        const LineSettings s = LineSettingsFor(l.baud, l.parity, l.stop, l.data);
        // Builds the usual short form such as 8N1 so each row is checked as one string.
        const char parity = s.parity == Parity::None ? 'N' : s.parity == Parity::Even ? 'E' : 'O';
        EXPECT_EQ(QStringLiteral("%1 %2%3%4").arg(s.baudRate).arg(s.dataBits).arg(QLatin1Char(parity)).arg(s.stopBits),
                  QLatin1String(l.line));
    }
    // The detection line: 8 data bits and 1 stop bit, whatever the stored settings say.
    EXPECT_EQ(LineSettingsFor(4, 2).dataBits, 8);
    EXPECT_EQ(LineSettingsFor(4, 2).stopBits, 1);
    // Unlike the two-argument form, CommSettings::lineSettings follows the stored parity and stop
    // positions.
    CommSettings s;
    s.parity = 0;
    s.stopBits = 2;
    EXPECT_EQ(s.lineSettings().parity, Parity::None);
    EXPECT_EQ(s.lineSettings().stopBits, 2);
}

TEST(CommSettingsTest, SetNumberAndBroadcastExcludeEachOther)
{
    // Each setter clears the other flag when it sets its own, so the last true call decides which
    // addressing is kept.
    CommSettings s;
    s.setAppendNo(true);
    s.setBroadcast(true);
    EXPECT_FALSE(s.appendNo);
    EXPECT_TRUE(s.broadcast);
    s.setAppendNo(true);
    EXPECT_FALSE(s.broadcast);
    s.setAppendNo(false);
    EXPECT_FALSE(s.appendNo);
}

TEST(CommSettingsTest, FrameGapByBaudRate)
{
    // One gap per baud index 0 to 6: it roughly halves as the rate doubles and never drops below
    // 1.
    const int gaps[] = {24, 12, 6, 3, 2, 1, 1};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(FrameGapForBaudIndex(i), gaps[i]) << i;
}

TEST(CommSettingsTest, PortEntriesMapToDevices)
{
    // COM names match regardless of case and of spaces around the equals sign, so com5 =
    // /dev/ttyACM7 lands at index 4.
    const IniFile ini = IniFile::fromText("[Ports]\r\nCOM3=/dev/ttyUSB0\r\ncom5 = /dev/ttyACM7\r\n");
    // Devices named in Ports take their slots first; the listed devices then fill the lowest free
    // slots in order, skipping any device already claimed.
    const QStringList devices = MapPortEntries(ini, {"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyS1"});
    // Fifteen slots, COM1 to COM15, empty where no device maps.
    ASSERT_EQ(devices.size(), 15);
    EXPECT_EQ(devices[0], "/dev/ttyS0");
    EXPECT_EQ(devices[1], "/dev/ttyS1"); // ttyUSB0 belongs to COM3 already
    EXPECT_EQ(devices[2], "/dev/ttyUSB0");
    EXPECT_EQ(devices[3], "");
    EXPECT_EQ(devices[4], "/dev/ttyACM7");
    EXPECT_EQ(devices[14], "");
    // COM1 to COM15 map to 0 to 14; COM0, COM16 and anything not named COM give -1.
    EXPECT_EQ(ComPortIndex("COM12"), 11);
    EXPECT_EQ(ComPortIndex("COM0"), -1);
    EXPECT_EQ(ComPortIndex("COM16"), -1);
    EXPECT_EQ(ComPortIndex("/dev/ttyS0"), -1);
}
