#pragma once

#include "settings/PageSettings.h"

#include <QColor>
#include <QPageLayout>
#include <QStringList>

class QPagedPaintDevice;

namespace tarvel::gui {

// The paper of a paper index: A3, A4, A5, and the Japanese B4 and B5 that the
// paper codes 12 and 13 stand for.
QPageSize ReportPaperSize(int paper);
// Paper, orientation and margins of the page settings.
QPageLayout ReportPageLayout(const PageSettings& page);
// Sets the layout on a printer or PDF writer; a printer that cannot print that
// close to the edge gets its smallest margins instead. False when it took none.
bool ApplyReportPage(QPagedPaintDevice& device, const QPageLayout& layout);

// The family a report is printed in: the stored font while it is installed,
// otherwise the default one.
QString ReportFontFamily(const PageSettings& page, const QString& language, const QStringList& installed);
// "Arial", or a Gothic font for Japanese; where it is missing, the font the
// system puts in its place.
QString DefaultReportFont(const QString& language, const QStringList& installed);

// A colour stored as blue x 65536 + green x 256 + red.
inline QColor ReportColor(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

} // namespace tarvel::gui
