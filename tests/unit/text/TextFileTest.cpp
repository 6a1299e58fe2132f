/*
 * Tests the line-based text reader and writer: splitting on CRLF, LF or CR, writing CRLF through a
 * codec, refusing missing, oversized and non-regular files, and clearing stale temporaries left
 * beside a saved file. POSIX calls make a FIFO and hold an flock on a temporary to act as a save
 * still in progress.
 */
#include "text/SingleByteCodec.h"
#include "text/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tarvel;

TEST(TextFile, ReadsAnyLineEndAndWritesCrLf)
{
    EXPECT_EQ(splitTextLines("a\r\nb\nc\rd"), QStringList({"a", "b", "c", "d"}));
    // A final line ending adds no empty line, so "a\r\n\r\n" gives "a" and one empty line.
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
    // A 100-byte file against a 50-byte limit is refused with a "too large" error.
    const TextReadResult r = readTextLines(path, SingleByteCodec::windows1252(), 50);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains("too large"));
}

TEST(TextFile, OnlyRegularFilesAreRead)
{
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath("pipe.kvd"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // Nobody writes to the pipe: reading it must not wait for a writer.
    for (const QString& path : {QFile::decodeName(fifo), QStringLiteral("/dev/zero"), dir.path()}) {
        const TextReadResult r = readTextLines(path, SingleByteCodec::windows1252());
        EXPECT_FALSE(r.ok) << path.toStdString();
        EXPECT_TRUE(r.error.contains("not a regular file")) << r.error.toStdString();
    }
}

TEST(TextFile, ASaveRemovesTheTemporariesOfAKilledSaveButNotOfALiveOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.kvd");
    const auto touch = [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::WriteOnly) && f.write("half") == 4;
    };
    // Temporaries are named after the saved file; dead has no lock, live gets one below, and other
    // belongs to b.kvd.
    const QString dead = path + ".tarvel-tmp-Ab12Cd";
    const QString live = path + ".tarvel-tmp-Zz99Yy";
    const QString other = dir.filePath("b.kvd.tarvel-tmp-Qq11Ww");
    ASSERT_TRUE(touch(dead) && touch(live) && touch(other));
    const int liveFd = ::open(QFile::encodeName(live).constData(), O_RDONLY);
    ASSERT_GE(liveFd, 0);
    ASSERT_EQ(::flock(liveFd, LOCK_EX), 0); // another save still writing
    ASSERT_TRUE(writeTextLines(path, {"x"}, SingleByteCodec::windows1252()).ok);
    EXPECT_FALSE(QFile::exists(dead));
    EXPECT_TRUE(QFile::exists(live));
    EXPECT_TRUE(QFile::exists(other)) << "another file's temporaries are not ours to remove";
    ::close(liveFd);
    // Left are a.kvd, the live temporary and b.kvd's temporary, so the save removed its own
    // temporary too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3) << "the save left no temporary of its own";
}
