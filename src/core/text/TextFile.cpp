#include "text/TextFile.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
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
    r.text = bytes.lines.value(0);
    return r;
}

TextReadResult readTextLines(const QString& path, const SingleByteCodec& codec, qint64 maxBytes, bool whole)
{
    TextReadResult r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("Cannot open \"%1\": %2").arg(path, f.errorString());
        return r;
    }
    if (f.size() > maxBytes) {
        r.error = QStringLiteral("\"%1\" is too large (%2 bytes).").arg(path).arg(f.size());
        return r;
    }
    const QByteArray bytes = f.read(maxBytes + 1);
    if (bytes.size() > maxBytes) {
        r.error = QStringLiteral("\"%1\" is too large.").arg(path);
        return r;
    }
    r.lines = whole ? QStringList{codec.decode(bytes)} : splitTextLines(codec.decode(bytes));
    r.ok = true;
    return r;
}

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
    QByteArray temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return fail("create");
    struct stat existing {};
    mode_t mode = 0;
    if (::stat(target.constData(), &existing) == 0) {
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
        ok = n > 0;
        data += n;
        left -= n;
    }
    ok = ok && ::fdatasync(fd) == 0;
    const int writeErrno = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok)
        errno = writeErrno;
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
