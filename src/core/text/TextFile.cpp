/*
 * Reads and writes whole text files through a SingleByteCodec. readTextLines accepts only regular
 * files within a size limit, decodes their bytes, and either splits them with the same rules as
 * textLineViews or keeps them as one string; readTextFile is that whole-text form. writeTextLines
 * encodes each line with a CR LF end and hands the bytes to writeFileAtomically. That function
 * first deletes unlocked temporaries of the same target, then writes a locked temporary beside the
 * target and renames it over the target.
 */
#include "text/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvel {

QList<QStringView> textLineViews(QStringView text)
{
    QList<QStringView> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // A line ends at LF, at CR or at CR LF, the pair counting once: "a\r\nb\n\nc" gives "a",
        // "b", "" and "c".
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    // A final line end adds no empty line, so "a\n" and "a" both give one line, and an empty text
    // gives none.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QStringList splitTextLines(const QString& text)
{
    QStringList lines;
    for (const QStringView line : textLineViews(text))
        lines.append(line.toString());
    return lines;
}

TextContent readTextFile(const QString& path, const SingleByteCodec& codec, qint64 maxBytes)
{
    TextContent r;
    const TextReadResult bytes = readTextLines(path, codec, maxBytes, true);
    r.ok = bytes.ok;
    r.error = bytes.error;
    // With whole set to true the text is the only entry; on failure the list is empty, and
    // value(0) then yields an empty string.
    r.text = bytes.lines.value(0);
    return r;
}

TextReadResult readTextLines(const QString& path, const SingleByteCodec& codec, qint64 maxBytes, bool whole)
{
    TextReadResult r;
    const auto fail = [&](const QString& why) {
        r.error = QStringLiteral("Cannot open \"%1\": %2").arg(path, why);
        return r;
    };
    // Without O_NONBLOCK a FIFO would hold the open until a writer comes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("not a regular file"));
    }
    // The size from fstat is only a first check; the loop below checks again against what was
    // actually read.
    if (st.st_size > maxBytes) {
        ::close(fd);
        r.error = QStringLiteral("\"%1\" is too large (%2 bytes).").arg(path).arg(qint64(st.st_size));
        return r;
    }
    QByteArray bytes;
    bytes.resize(qsizetype(st.st_size));
    qsizetype got = 0;
    // The file may grow while it is read; what lies beyond the limit is refused.
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > maxBytes)
                break;
            // The buffer grows in 64 KiB steps but never past maxBytes + 1, so one extra byte
            // proves the file outgrew the limit. With maxBytes 100 and a 100-byte file it becomes
            // 101, read returns 0, and 100 bytes are kept. Had the file grown, byte 101 is read
            // and the check after the loop refuses it.
            bytes.resize(std::min<qsizetype>(maxBytes + 1, bytes.size() + 65536));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            return fail(QString::fromLocal8Bit(std::strerror(e)));
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    bytes.truncate(got);
    if (bytes.size() > maxBytes) {
        r.error = QStringLiteral("\"%1\" is too large.").arg(path);
        return r;
    }
    r.lines = whole ? QStringList{codec.decode(bytes)} : splitTextLines(codec.decode(bytes));
    r.ok = true;
    return r;
}

namespace {

const char kTempMark[] = ".tarvel-tmp-";

// Temporary files of earlier saves of `target` whose writer is gone (a kill or
// a crash mid-save). A live writer holds a lock on its file, so it is spared.
void removeAbandonedTemporaries(const QByteArray& target)
{
    const QFileInfo info(QFile::decodeName(target));
    const QDir dir = info.absoluteDir();
    // The six '?' match the six characters that mkostemp puts in place of "XXXXXX" in
    // writeFileAtomically.
    const QStringList leftovers =
        dir.entryList({info.fileName() + QLatin1String(kTempMark) + QStringLiteral("??????")}, QDir::Files | QDir::Hidden);
    for (const QString& name : leftovers) {
        const QByteArray p = QFile::encodeName(dir.filePath(name));
        const int fd = ::open(p.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Getting the lock without waiting means no writer holds it, so the file counts as
        // abandoned; a file that cannot be opened is left alone.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(p.constData());
        ::close(fd);
    }
}

} // namespace

WriteResult writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    // A temporary file beside the target, flushed to the disk, then renamed over
    // it: a crash or a full disk leaves the old file or the new one, never half.
    WriteResult r;
    const auto fail = [&](const char* what) {
        r.error = QStringLiteral("Cannot write \"%1\": %2 (%3).").arg(path, QString::fromLocal8Bit(std::strerror(errno)),
                                                                      QLatin1String(what));
        return r;
    };
    const QByteArray target = QFile::encodeName(path);
    removeAbandonedTemporaries(target);
    QByteArray temp = target + kTempMark + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return fail("create");
    // Held until the file is closed: a later save then knows this one is alive.
    ::flock(fd, LOCK_EX);
    struct stat existing {};
    mode_t mode = 0;
    if (::stat(target.constData(), &existing) == 0) {
        // The new file replaces the old one, so it takes over the old permission bits. A new
        // target gets 0666 less the umask, and umask can only report its value by being set, hence
        // set and then restored.
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    bool ok = ::fchmod(fd, mode) == 0;
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 or fails ends the loop with ok false; a short write goes on from
        // where it stopped.
        ok = n > 0;
        data += n;
        left -= n;
    }
    ok = ok && ::fdatasync(fd) == 0;
    // close may overwrite errno, so the write or sync error is saved and restored for the message
    // that fail builds.
    const int writeErrno = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok)
        errno = writeErrno;
    // The rename is tried only after writing, sync and close all succeeded; either failure removes
    // the temporary file and leaves the target as it was.
    if (!ok || ::rename(temp.constData(), target.constData()) != 0) {
        const WriteResult failed = fail(ok ? "rename" : "write");
        ::unlink(temp.constData());
        return failed;
    }
    r.ok = true;
    return r;
}

WriteResult writeTextLines(const QString& path, const QStringList& lines, const SingleByteCodec& codec)
{
    // Each line is counted as one byte per UTF-16 unit plus CR LF, as encode produces, so ["a",
    // "bc"] reserves exactly the 7 bytes of "a\r\nbc\r\n"; the last line gets CR LF too.
    QByteArray bytes;
    qsizetype total = 0;
    for (const QString& l : lines)
        total += l.size() + 2;
    bytes.reserve(total);
    for (const QString& l : lines) {
        bytes.append(codec.encode(l));
        bytes.append("\r\n", 2);
    }
    return writeFileAtomically(path, bytes);
}

} // namespace tarvel
