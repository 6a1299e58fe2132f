#pragma once

#include "text/SingleByteCodec.h"

#include <QString>
#include <QStringList>

namespace tarvel {

struct TextReadResult {
    bool ok = false;
    QString error;      // why the file could not be read
    QStringList lines;  // without line ends; LF, CR LF and a lone CR all end a line
};

struct [[nodiscard]] WriteResult {
    bool ok = false;
    QString error;
};

// Untrusted input: a file larger than maxBytes is refused instead of read.
constexpr qint64 kMaxTextFileBytes = 32 * 1024 * 1024;

// `whole`: the text is the only entry of `lines`, not split.
TextReadResult readTextLines(const QString& path, const SingleByteCodec& codec,
                             qint64 maxBytes = kMaxTextFileBytes, bool whole = false);
QStringList splitTextLines(const QString& text);

struct TextContent {
    bool ok = false;
    QString error;
    QString text;
};
TextContent readTextFile(const QString& path, const SingleByteCodec& codec, qint64 maxBytes = kMaxTextFileBytes);
// The lines of a text as views into it, without copying (ends as splitTextLines).
QList<QStringView> textLineViews(QStringView text);

// Writes the lines with CR LF ends, whole or not at all (temporary file, then rename).
WriteResult writeTextLines(const QString& path, const QStringList& lines, const SingleByteCodec& codec);
WriteResult writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace tarvel
