/*
 * Reads and writes the kept parameter values as a text file of "NUMBER=value" lines. loadSimState
 * treats a missing file as an empty state and fails on the first malformed line. saveSimState
 * writes the whole map through QSaveFile, so the file on disk changes only when commit succeeds.
 */
#include "SimState.h"

#include "protocol/Frames.h"

#include <QFile>
#include <QSaveFile>

namespace tarvel::sim {

namespace {
const QByteArray kHeader = "# tarvel-sim state: communication number=raw value";
}

bool loadSimState(const QString& path, QMap<quint16, quint32>* values, QString* error)
{
    values->clear();
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Cannot read the state file %1: %2").arg(path, file.errorString());
        return false;
    }
    int lineNo = 0;
    while (!file.atEnd()) {
        ++lineNo;
        // Each read is capped at 4096 bytes; a longer line continues in the next read and is
        // judged as a separate line.
        const QByteArray line = file.readLine(4096).trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype eq = line.indexOf('=');
        const std::optional<quint16> comNo = eq < 0 ? std::nullopt : ParseComNo(QString::fromLatin1(line.left(eq)));
        bool ok = false;
        const qulonglong value = eq < 0 ? 0 : line.mid(eq + 1).toULongLong(&ok);
        // A line fails when it has no "=", an unknown number, a value that is no unsigned integer,
        // or a value above 32 bits; only its first 80 bytes are quoted.
        if (!comNo || !ok || value > 0xFFFFFFFFull) {
            *error = QStringLiteral("The state file %1 is damaged at line %2: \"%3\"")
                         .arg(path)
                         .arg(lineNo)
                         .arg(QString::fromLatin1(line.left(80)));
            return false;
        }
        values->insert(*comNo, quint32(value));
    }
    return true;
}

bool saveSimState(const QString& path, const QMap<quint16, quint32>& values, QString* error)
{
    // The header starts with "#", so loadSimState skips it when reading the file back.
    QByteArray text = kHeader + '\n';
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        text += QByteArray::number(it.key(), 16).toUpper().rightJustified(4, '0') + '=' + QByteArray::number(it.value()) + '\n';
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        *error = QStringLiteral("Cannot write the state file %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

} // namespace tarvel::sim
