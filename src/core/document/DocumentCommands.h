#pragma once

#include "document/Workspace.h"
#include "store/TableViewRows.h"
#include "text/TextFile.h"

namespace tarvel {

// The CSV export: header and rows of the table as it shows them, ";" between
// fields in a language with a decimal comma, else ",".
QStringList TableCsvLines(const Workspace& ctx, TableView view);
WriteResult ExportTableCsv(const Workspace& ctx, const QString& path, TableView view);

// "Save": message 15 without a file; a failed write is reported and changes nothing.
bool SaveDocument(Workspace& ctx, bool changedOnly);

struct SaveAsTarget {
    QString path;
    bool csv = false;
};
// The save dialog's filter to preselect: 2 (CSV) when the last saved name was a CSV file.
int PreferredSaveFilter(const QString& lastSaveFile);
// The extension rule: ".kvd" and ".csv" names stay, others get the chosen filter's extension.
SaveAsTarget ResolveSaveAsName(const QString& chosenPath, int filterIndex);
// "Save As" after the dialog: CSV export or parameter file, with the document's new name.
bool SaveDocumentAs(Workspace& ctx, const QString& chosenPath, int filterIndex, bool changedOnly, TableView view);

} // namespace tarvel
