/*
 * Tests SingleByteCodec, which maps bytes to characters for a named single-byte code page. It also
 * tests the TextFile helpers, which split text into lines, write lines with CRLF endings, and read
 * a file back under an optional size limit.
 */
#include "text/SingleByteCodec.h"
#include "text/TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tarvel;

TEST(SingleByteCodec, EveryByteRoundTrips)
{
    for (const char* name : {"Windows-1252", "ISO-8859-1", "ISO-8859-15"}) {
        const SingleByteCodec codec = SingleByteCodec::forName(QLatin1String(name));
        QByteArray all;
        // Every byte value must survive decoding and encoding again unchanged.
        for (int i = 0; i < 256; ++i)
            all.append(char(i));
        EXPECT_EQ(codec.encode(codec.decode(all)), all) << name;
    }
    const SingleByteCodec cp = SingleByteCodec::windows1252();
    EXPECT_EQ(cp.decode(QByteArray("\x80\xe4")), QStringLiteral("\u20ac\u00e4"));
    // A character the code page lacks encodes as "?".
    EXPECT_EQ(cp.encode(QStringLiteral("\u4e2d")), QByteArray("?"));
    bool ok = true;
    // An unknown name falls back to Windows-1252 and sets ok to false.
    EXPECT_EQ(SingleByteCodec::forName("klingon", &ok).name(), "Windows-1252");
    EXPECT_FALSE(ok);
}

TEST(TextFile, ReadsAnyLineEndAndWritesCrLf)
{
    EXPECT_EQ(splitTextLines("a\r\nb\nc\rd"), QStringList({"a", "b", "c", "d"}));
    // A final line end adds no empty line, but an empty line before it is kept.
    EXPECT_EQ(splitTextLines("a\r\n\r\n"), QStringList({"a", ""}));
    QTemporaryDir dir;
    const QString path = dir.filePath("x.txt");
    ASSERT_TRUE(writeTextLines(path, {"eins", QStringLiteral("zw\u00f6lf")}, SingleByteCodec::windows1252()).ok);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("eins\r\nzw\xf6lf\r\n"));
    const TextReadResult r = readTextLines(path, SingleByteCodec::windows1252());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.lines, QStringList({"eins", QStringLiteral("zw\u00f6lf")}));
}

TEST(TextFile, RefusesMissingAndOversizedFiles)
{
    QTemporaryDir dir;
    EXPECT_FALSE(readTextLines(dir.filePath("none"), SingleByteCodec::windows1252()).ok);
    const QString path = dir.filePath("big");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(100, 'x'));
    f.close();
    // The third argument is a limit in bytes, so a 100-byte file read with a 50-byte limit is
    // refused with a "too large" error.
    const TextReadResult r = readTextLines(path, SingleByteCodec::windows1252(), 50);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("too large"));
}
