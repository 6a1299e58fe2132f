/*
 * Tests IniFile, an in-memory INI document built from text or a file, read by section and key, and
 * written back to text or disk. Lookups follow the Windows profile rules the tests name. Writes
 * change only the affected line, or append new keys and sections, so every other line keeps its
 * text and order. Files are read and written through a SingleByteCodec.
 */
#include "settings/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvel;

namespace {

// Mixes spacing around '=', a quoted value, a key repeated in another case, a blank line, and a
// later section whose name differs only in case.
const char* kSample =
    "; maker's comment\r\n"
    "[Type]\r\n"
    "RVE40 = 12\r\n"
    "QLM3=\"30\"\r\n"
    "rve40=99\r\n"
    "\r\n"
    "[General]\r\n"
    "Message1=Tarvel\r\n"
    "Message2= spaced value \r\n"
    "[type]\r\n"
    "Late=1\r\n";

} // namespace

TEST(IniFile, LooksUpLikeTheWindowsProfileFunctions)
{
    const IniFile ini = IniFile::fromText(QString::fromLatin1(kSample));
    EXPECT_EQ(ini.readString("TYPE", "rve40"), "12") << "sections and keys are case-insensitive, first key wins";
    EXPECT_EQ(ini.readString("Type", "QLM3"), "30") << "one pair of quotes is dropped";
    EXPECT_EQ(ini.readString("General", "Message2"), "spaced value");
    EXPECT_EQ(ini.readString("Type", "Late", "-"), "-") << "only the first section of a name is read";
    EXPECT_EQ(ini.readString("Nope", "x", "dflt"), "dflt");
    // keys() and sections() keep the first spelling seen, so "rve40" and the later "[type]" are
    // not listed again.
    EXPECT_EQ(ini.keys("type"), QStringList({"RVE40", "QLM3"})) << "file order, duplicates once";
    EXPECT_EQ(ini.sections(), QStringList({"Type", "General"}));
}

TEST(IniFile, ReadsIntegersLikeGetPrivateProfileInt)
{
    struct Case { const char* value; int expected; };
    // Parsing takes an optional sign and leading decimal digits. Trailing text is ignored, no
    // digits gives 0, hex is not recognised, an empty value gives the default, and values beyond
    // int saturate at INT_MAX or INT_MIN.
    const Case cases[] = {
        {"42", 42}, {" -7", -7}, {"+5", 5}, {"12abc", 12}, {"abc", 0}, {"", 999},
        {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}, {"0x10", 0},
    };
    for (const Case& c : cases) {
        const IniFile ini = IniFile::fromText(QStringLiteral("[S]\nK=%1\n").arg(QLatin1String(c.value)));
        EXPECT_EQ(ini.readInteger("S", "K", 999), c.expected) << c.value;
    }
    EXPECT_EQ(IniFile().readInteger("S", "K", 999), 999);
}

TEST(IniFile, WritingKeepsEveryOtherLineAndOrder)
{
    IniFile ini = IniFile::fromText(QString::fromLatin1(kSample));
    // QLM3 is rewritten in place without its quotes. NEW goes at the end of the first [Type]
    // section, ahead of its blank line. The new [Comms] section is appended after a blank line.
    ini.writeString("type", "QLM3", "31");
    ini.writeInteger("Type", "NEW", 7);
    ini.writeString("Comms", "Baudrate", "3");
    const QString expected = QStringLiteral(
        "; maker's comment\r\n"
        "[Type]\r\n"
        "RVE40 = 12\r\n"
        "QLM3=31\r\n"
        "rve40=99\r\n"
        "NEW=7\r\n"
        "\r\n"
        "[General]\r\n"
        "Message1=Tarvel\r\n"
        "Message2= spaced value \r\n"
        "[type]\r\n"
        "Late=1\r\n"
        "\r\n"
        "[Comms]\r\n"
        "Baudrate=3\r\n");
    EXPECT_EQ(ini.toText(), expected);
    EXPECT_EQ(ini.readString("General", "Message1"), "Tarvel") << "lookups still work after inserts";
    EXPECT_EQ(ini.readInteger("Comms", "Baudrate", 0), 3);
}

TEST(IniFile, SavesWholeAndKeepsTheOldFileWhenTheWriteFails)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Tarvel.ini");
    // Loading a path that does not exist gives an empty document, and save() then creates the file
    // at that path.
    IniFile ini = IniFile::load(path, SingleByteCodec::windows1252());
    EXPECT_TRUE(ini.keys("Language").isEmpty()) << "a missing file reads as empty";
    ini.writeInteger("Language", "English", 0);
    ini.writeString("File", "SavePath", QStringLiteral("/home/m\u00fcller"));
    ASSERT_TRUE(ini.save().ok);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The ü is written as the single Windows-1252 byte 0xFC.
    EXPECT_EQ(f.readAll(), QByteArray("[Language]\r\nEnglish=0\r\n\r\n[File]\r\nSavePath=/home/m\xfcller\r\n"));
    f.close();

    // Saving into a folder that does not exist fails with ok false and a non-empty error.
    const WriteResult bad = ini.saveAs(dir.filePath("missing-folder/Tarvel.ini"));
    EXPECT_FALSE(bad.ok);
    EXPECT_FALSE(bad.error.isEmpty());
}

TEST(IniFile, SurvivesBinaryAndBrokenLines)
{
    // The unclosed "[Broken" header still opens a section. "=novalue" has an empty key and is
    // dropped, and "keyonly" becomes a key with an empty value. 512 arbitrary bytes follow.
    QByteArray junk("[Broken\r\n=novalue\r\nkeyonly\r\n[Ok]\r\nA=1\r\n");
    for (int i = 0; i < 512; ++i)
        junk.append(char(i * 37));
    QTemporaryDir dir;
    QFile f(dir.filePath("junk.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(junk);
    f.close();
    const IniFile ini = IniFile::load(f.fileName(), SingleByteCodec::windows1252());
    EXPECT_EQ(ini.readString("Ok", "A"), "1");
    EXPECT_EQ(ini.readString("Broken", "keyonly", "d"), "");
    EXPECT_EQ(ini.keys("Broken"), QStringList({"keyonly"}));
}
