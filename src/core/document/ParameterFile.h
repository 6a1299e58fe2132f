#pragma once

#include "document/Workspace.h"
#include "text/TextFile.h"

namespace tarvel {

// The header of a parameter file. "###" is what the program writes; "##" and
// "#" are older variants it still reads.
struct ParameterFileHeader {
    enum Variant { Invalid, V1, V2, V3 } variant = Invalid; // "#", "##", "###"
    QString type, capacity, cpu, language, comment;
    bool blindMode = false;
    bool hasBlind = false; // "#" files leave the blind filter as it is
    int blindCount = 0;
    int firstParameterLine = 0; // 0-based line index

    static ParameterFileHeader parse(const QStringList& lines);
};

enum class LoadFileResult {
    Loaded,     // every line read
    Refused,    // wrong header, wrong type, a question cancelled, unreadable: nothing changed
    Stopped,    // the user ended the load at a parameter line: the lines before it stay
};

// Reads a parameter file into the value table, asking what the user wants when
// its capacity, CPU version or a parameter does not fit the model.
LoadFileResult LoadParameterFile(Workspace& ctx, const QString& path);

// Applies the parameter lines of a file given at start; false when a line
// named a parameter the model lacks (the values before it stay).
bool ApplyStartFileLines(Workspace& ctx, const QStringList& lines, const ParameterFileHeader& header);

// The bytes WriteParameterFile writes.
QByteArray ParameterFileBytes(const Workspace& ctx, bool changedOnly);

// The document is as it was loaded or saved now: values, marks, comment and blind filter.
void MarkDocumentSaved(Workspace& ctx);
// Whether anything a parameter file keeps has changed since.
bool DocumentModified(const Workspace& ctx);
// Writes the "###" format whole (temporary file, then rename).
WriteResult WriteParameterFile(const Workspace& ctx, const QString& path, bool changedOnly);

// "Tarvel RVE40-2S0004 (CPU Ver.1.00) <message 1><file> (<file type><file capacity>)"
QString DocumentTitle(const Workspace& ctx, const QString& fileName, const QString& suffix = QString());

} // namespace tarvel
