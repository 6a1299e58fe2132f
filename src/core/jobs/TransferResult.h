#pragma once

#include "document/Workspace.h"

#include <QDateTime>
#include <QStringList>

namespace tarvel {

// The result window's two texts: ResultDisp is shown, ResultBuff is appended
// to it at the end of a comparison.
struct TransferResult {
    QStringList ResultDisp;
    QStringList ResultBuff;

    QString text() const { return ResultDisp.join(QStringLiteral("\r\n")); }
};

// "3d9h5m7s.txt": day, hour, minute and second without leading zeros.
QString AutoResultFileName(const QDateTime& when);

// Whether results are saved without asking: the option is on and selectable
// (it is not while both result displays are on, unless the model says so).
bool ResultSavedAutomatically(const Workspace& ctx);

// The result window's "Save" when it does not ask: into the program folder.
WriteResult SaveResultAutomatically(const Workspace& ctx, const TransferResult& result, const QDateTime& when);

// The result window's caption and save filter by transfer mode, from section "WorkingRep".
QString ResultCaption(const Workspace& ctx, TransferMode mode);
QString ResultSaveFilter(const Workspace& ctx, TransferMode mode);

} // namespace tarvel
