/*
 * Tests how CommSettings is read from and written to an ini file. It covers the defaults for a
 * missing file, the key names as stored, clamping of hand-edited values, and the mutual exclusion
 * of the set-number and broadcast flags. It also covers the frame gap for each baud index and how
 * Ports entries assign device paths to COM slots.
 */
#include "link/CommSettings.h"
#include "settings/IniFile.h"

#include <gtest/gtest.h>

using namespace tarvel;

TEST(CommSettingsTest, MissingFileGivesDefaults)
{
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
    EXPECT_EQ(s.ComTimeout(), 200);
    EXPECT_EQ(s.FrameGap(), 2);
}

TEST(CommSettingsTest, SavesTheKeysAsWrittenAndReadsThemBack)
{
    CommSettings s;
    s.protocol = 0;
    s.port = 11;
    // Raw indexes are stored, and the line settings derived from them are checked after the round
    // trip.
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
    // The test pins these exact key spellings, Prtocol and Douhou included.
    for (const char* line : {"Prtocol=0", "Commport=11", "Baudrate=0", "Parity=2", "Stopbits=2", "Bytesize=0",
                             "ID=17", "AppendNo=1", "Douhou=0", "Delay=750"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line;
    EXPECT_EQ(LoadCommSettings(IniFile::fromText(text)), s);
    // Byte-size index 0 gives 7 data bits and parity index 2 gives odd parity; baud index 0 gives
    // the largest frame gap, 24.
    EXPECT_EQ(s.lineSettings().dataBits, 7);
    EXPECT_EQ(s.lineSettings().parity, Parity::Odd);
    EXPECT_EQ(s.FrameGap(), 24);
}

TEST(CommSettingsTest, HandEditedValuesStayInRange)
{
    const CommSettings s = LoadCommSettings(IniFile::fromText(
        "[Comms]\r\nPrtocol=7\r\nCommport=15\r\nBaudrate=-1\r\nParity=3\r\nID=64\r\nDelay=20\r\n"
        "AppendNo=1\r\nDouhou=1\r\n"));
    // Out-of-range values are pulled to a limit or a default: protocol 7 becomes 1, port 15
    // becomes 0, baud -1 becomes 4, parity 3 becomes 1, ID 64 becomes 63 and delay 20 becomes 30.
    EXPECT_EQ(s.protocol, 1);
    EXPECT_EQ(s.port, 0);
    EXPECT_EQ(s.baudRate, 4);
    EXPECT_EQ(s.parity, 1);
    EXPECT_EQ(s.inverterNumber, 63);
    EXPECT_EQ(s.timeoutMs, 30);
    EXPECT_TRUE(s.appendNo);
    // AppendNo wins over Douhou when the file sets both.
    EXPECT_FALSE(s.broadcast);
    // The upper bound on the delay is 5000 ms.
    EXPECT_EQ(LoadCommSettings(IniFile::fromText("[Comms]\r\nDelay=6000\r\nID=-1\r\n")).timeoutMs, 5000);
}

TEST(CommSettingsTest, SetNumberAndBroadcastExcludeEachOther)
{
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
    // The gaps shrink as the baud index rises and stay at 1 for the two highest indexes.
    const int gaps[] = {24, 12, 6, 3, 2, 1, 1};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(FrameGapForBaudIndex(i), gaps[i]) << i;
}

TEST(CommSettingsTest, PortEntriesMapToDevices)
{
    const IniFile ini = IniFile::fromText("[Ports]\r\nCOM3=/dev/ttyUSB0\r\ncom5 = /dev/ttyACM7\r\n");
    const QStringList devices = MapPortEntries(ini, {"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyS1"});
    // The result has 15 slots, one for each of COM1 to COM15, and a slot is empty where nothing
    // maps to it.
    ASSERT_EQ(devices.size(), 15);
    EXPECT_EQ(devices[0], "/dev/ttyS0");
    EXPECT_EQ(devices[1], "/dev/ttyS1"); // ttyUSB0 belongs to COM3 already
    EXPECT_EQ(devices[2], "/dev/ttyUSB0");
    EXPECT_EQ(devices[3], "");
    // Keys and values match regardless of case and surrounding blanks, as the "com5 = " entry
    // shows.
    EXPECT_EQ(devices[4], "/dev/ttyACM7");
    EXPECT_EQ(devices[14], "");
    // ComPortIndex is zero-based and accepts only the names COM1 to COM15.
    EXPECT_EQ(ComPortIndex("COM12"), 11);
    EXPECT_EQ(ComPortIndex("COM0"), -1);
    EXPECT_EQ(ComPortIndex("COM16"), -1);
    EXPECT_EQ(ComPortIndex("/dev/ttyS0"), -1);
}
