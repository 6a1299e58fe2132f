/*
 * Turns PageSettings into Qt page geometry and picks the report's font family. ReportPageLayout()
 * combines paper size, orientation and margins in millimetres. ApplyReportPage() sets that layout
 * on a device; if the device refuses it, each margin is raised to the device's minimum. The font
 * functions choose a family that is in the installed list whenever that list is not empty.
 */
#include "print/ReportPage.h"

#include <QFont>
#include <QFontInfo>
#include <QPagedPaintDevice>

namespace tarvel::gui {

QPageSize ReportPaperSize(int paper)
{
    // Paper index 0 is A3, 2 A5, 3 JIS B4, 4 JIS B5; index 1 and any other value give A4.
    switch (paper) {
    case 0: return QPageSize(QPageSize::A3);
    case 2: return QPageSize(QPageSize::A5);
    case 3: return QPageSize(QPageSize::JisB4);
    case 4: return QPageSize(QPageSize::JisB5);
    default: return QPageSize(QPageSize::A4);
    }
}

QPageLayout ReportPageLayout(const PageSettings& page)
{
    // QMarginsF takes left, top, right, bottom; each setting is converted through marginMm().
    const QMarginsF margins(page.marginMm(page.leftMargin), page.marginMm(page.topMargin),
                            page.marginMm(page.rightMargin), page.marginMm(page.bottomMargin));
    return QPageLayout(ReportPaperSize(page.paper), page.portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                       margins, QPageLayout::Millimeter);
}

bool ApplyReportPage(QPagedPaintDevice& device, const QPageLayout& layout)
{
    // If the device accepts the whole layout, nothing more is done.
    if (device.setPageLayout(layout))
        return true;
    // Otherwise size and orientation are set one at a time, then each margin is raised to at least
    // the device's minimum: a wanted left margin of 3 mm with a minimum of 5 mm becomes 5 mm. The
    // result of that last call is returned.
    device.setPageSize(layout.pageSize());
    device.setPageOrientation(layout.orientation());
    QPageLayout current = device.pageLayout();
    // Switched to millimetres so that minimumMargins() compares directly with the wanted margins.
    current.setUnits(QPageLayout::Millimeter);
    const QMarginsF least = current.minimumMargins();
    const QMarginsF wanted = layout.margins(QPageLayout::Millimeter);
    const QMarginsF margins(qMax(wanted.left(), least.left()), qMax(wanted.top(), least.top()),
                            qMax(wanted.right(), least.right()), qMax(wanted.bottom(), least.bottom()));
    return device.setPageMargins(margins, QPageLayout::Millimeter);
}

QString DefaultReportFont(const QString& language, const QStringList& installed)
{
    // For Japanese, the first family on this list that is installed wins, in list order.
    if (language == QLatin1String("Japanese")) {
        static const char* const gothic[] = {"MS Gothic", "MS UI Gothic", "IPAexGothic", "IPAGothic",
                                             "Noto Sans CJK JP", "Noto Sans JP", "TakaoGothic", "VL Gothic"};
        for (const char* name : gothic)
            if (installed.contains(QLatin1String(name)))
                return QLatin1String(name);
    }
    const QString arial = QStringLiteral("Arial");
    if (installed.contains(arial))
        return arial;
    // Offered as the default, a font that is not installed would be refused
    // by the page setup's own font check.
    const QString substitute = QFontInfo(QFont(arial)).family();
    // With an empty installed list there is nothing to check against, so the substitute is
    // returned as it is.
    if (installed.contains(substitute) || installed.isEmpty())
        return substitute;
    // Otherwise the first installed family is used.
    return installed.first();
}

QString ReportFontFamily(const PageSettings& page, const QString& language, const QStringList& installed)
{
    // A stored font name takes precedence: it is used if installed, otherwise the default is
    // chosen and the stored index is not consulted.
    if (!page.fontName.isEmpty())
        return installed.contains(page.fontName) ? page.fontName : DefaultReportFont(language, installed);
    // The index is used only when there is no name and it falls inside the installed list.
    if (page.fontIndex >= 0 && page.fontIndex < installed.size())
        return installed.at(page.fontIndex);
    return DefaultReportFont(language, installed);
}

} // namespace tarvel::gui
