#include "jobs/report/ReportFrame.h"

#include "catalog/MainWindowCaptions.h"
#include "document/Workspace.h"

#include <QDateTime>

namespace tarvel {

ReportFrame BuildReportFrame(const Workspace& ws, const PageSettings& page, const QString& comment,
                             const QDateTime& printedAt)
{
    ReportFrame f;
    f.page = page;
    f.language = ws.selection.language;
    f.title = captionText(ws.language, QStringLiteral("Print"), QStringLiteral("Title"), QStringLiteral("KVD470X"));
    // Dates the same in every language: a report goes to people who read another one.
    if (page.printDate)
        f.dateText = printedAt.toString(QStringLiteral("yyyy-MM-dd"));
    if (page.printTime)
        f.timeText = printedAt.toString(QStringLiteral("HH:mm"));
    if (page.printModel)
        f.modelText = ws.selection.type + ws.selection.capacity;
    // The comment field holds 90 characters; a longer comment of a parameter file is cut to them.
    if (page.printComment)
        f.commentText = comment.left(kCommentLength).trimmed();
    f.pageNumbers = page.printPageNumber;
    return f;
}

} // namespace tarvel
