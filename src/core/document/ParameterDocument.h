#pragma once

#include <QString>

namespace tarvel {

// The open parameter file: where it is and its one-line comment. The blind
// filter state of the document lives with the application (BlindMode).
struct ParameterDocument {
    QString folder;   // CurrentDocument
    QString fileName;
    QString comment;

    bool hasFile() const { return !fileName.isEmpty(); }
    QString path() const { return folder + QLatin1Char('/') + fileName; }
    void clear() { folder.clear(); fileName.clear(); comment.clear(); }
};

} // namespace tarvel
