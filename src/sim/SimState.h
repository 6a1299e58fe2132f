#pragma once

#include <QMap>
#include <QString>

namespace tarvel::sim {

// The values written with "W", kept across restarts: a text file of lines
// "FE08=1234" (communication number, raw value in decimal), written whole.
// A missing file is an empty state; a malformed one is an error.
bool loadSimState(const QString& path, QMap<quint16, quint32>* values, QString* error);
bool saveSimState(const QString& path, const QMap<quint16, quint32>& values, QString* error);

} // namespace tarvel::sim
