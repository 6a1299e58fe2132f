#include "text/TextFile.h"

#include <QFile>
#include <QSaveFile>

namespace tarvel {

QStringList splitTextLines(const QString& text)
{
    QStringList lines;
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

TextReadResult readTextLines(const QString& path, const SingleByteCodec& codec, qint64 maxBytes)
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
    r.lines = splitTextLines(codec.decode(bytes));
    r.ok = true;
    return r;
}

WriteResult writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    WriteResult r;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        r.error = QStringLiteral("Cannot write \"%1\": %2").arg(path, f.errorString());
        return r;
    }
    if (f.write(bytes) != bytes.size()) {
        r.error = QStringLiteral("Cannot write \"%1\": %2").arg(path, f.errorString());
        f.cancelWriting();
        return r;
    }
    if (!f.commit()) {
        r.error = QStringLiteral("Cannot write \"%1\": %2").arg(path, f.errorString());
        return r;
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
