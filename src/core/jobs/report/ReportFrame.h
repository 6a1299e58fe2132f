#pragma once

#include "settings/PageSettings.h"

#include <QString>

class QDateTime;

namespace tarvel {

class Workspace;

// What every printed report carries around its body: the page and its fonts,
// the page header items and the footer's page number. An empty text is not printed.
struct ReportFrame {
    PageSettings page;
    QString language;  // a Japanese one takes a Gothic font by default
    QString title;     // the document's title (print job, PDF metadata)
    QString dateText;
    QString timeText;
    QString modelText; // type and capacity names
    QString commentText;
    bool pageNumbers = true;
};

constexpr int kCommentLength = 90;

// The page header items as the page settings switch them. `comment` is the
// page setup's comment field.
ReportFrame BuildReportFrame(const Workspace& ws, const PageSettings& page, const QString& comment,
                             const QDateTime& printedAt);

} // namespace tarvel
