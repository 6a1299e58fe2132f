/*
 * Lays the parameter report out on any paged device. paint() builds a ReportBands for the device,
 * asks paginate() how many lines fit between the column header band and the footer, then draws
 * each page in turn: page header, column headings, that page's lines, the vertical rules and the
 * footer. Column edges come from each column's start fraction of the band width. Name and unit
 * texts are elided, while every other column gets one font per page, shrunk until its widest text
 * on that page fits. The device must already carry the report's page layout, because the bands
 * measure its paint rectangle.
 */
#include "print/ParameterReportPages.h"

#include "print/ReportBands.h"
#include "print/ReportPage.h"

#include <QPagedPaintDevice>
#include <QPainter>

#include <cmath>

namespace tarvel::gui {

namespace {

// An alignment outside the three listed falls back to left.
Qt::Alignment alignmentOf(ReportAlign a)
{
    switch (a) {
    case ReportAlign::Left: return Qt::AlignLeft;
    case ReportAlign::Centre: return Qt::AlignHCenter;
    case ReportAlign::Right: return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

} // namespace

ParameterReportPages::ParameterReportPages(ParameterReport report, QString fontFamily)
    : m_report(std::move(report)), m_fontFamily(std::move(fontFamily))
{
}

QPageLayout ParameterReportPages::pageLayout() const
{
    return ReportPageLayout(m_report.frame.page);
}

ParameterReportPages::Pagination ParameterReportPages::paginate(const ReportBands& bands) const
{
    // Room for lines: from the top of the column header band down to the footer, less that band's
    // own height of cell + 3. Example: top 30, bottom 800, cell 15 gives 800 - 30 - 18 = 752
    // points.
    const double body = bands.bottom() - bands.top() - (bands.cell() + 3);
    Pagination p;
    // At least one line a page, however little room the bands leave.
    p.linesPerPage = qMax(1, int(std::floor(body / bands.cell() + 1e-9)));
    // Ceiling division: 120 lines at 50 a page give 3 pages; a report with no lines still gets one
    // page.
    p.pages = qMax(1, int((m_report.lines.size() + p.linesPerPage - 1) / p.linesPerPage));
    return p;
}

ParameterReportPages::Pagination ParameterReportPages::paginate(QPagedPaintDevice& device) const
{
    return paginate(ReportBands(m_report.frame, m_fontFamily, device));
}

int ParameterReportPages::paint(QPagedPaintDevice& device, QPainter& painter) const
{
    const ReportBands bands(m_report.frame, m_fontFamily, device);
    const Pagination pagination = paginate(bands);
    const double cell = bands.cell();
    const double width = bands.width();
    // Column starts in whole points, the right edge closing the last column.
    std::array<double, kReportColumns + 1> x{};
    for (int c = 0; c < kReportColumns; ++c)
        x[size_t(c)] = std::trunc(m_report.columns[size_t(c)].start * width);
    // The extra entry is the right edge, so columnWidth() of the last column runs to the end of
    // the band.
    x[kReportColumns] = width;
    const QColor valueColor = ReportColor(m_report.valueColor);
    // Names and units may be cut; numbers and headings never: their column is
    // set smaller instead, one size for the column of a page.
    const auto cut = [](int c) { return c == ParameterReport::Function || c == ParameterReport::Unit; };
    const auto columnWidth = [&](int c) { return x[size_t(c) + 1] - x[size_t(c)]; };
    std::array<QFont, kReportColumns> headerFonts, lineFonts;
    for (int c = 0; c < kReportColumns; ++c)
        headerFonts[size_t(c)] = bands.fittingFont({m_report.columns[size_t(c)].header}, columnWidth(c));

    for (int page = 0; page < pagination.pages; ++page) {
        // The device already has its first page open; a new page is started only before each later
        // one.
        if (page > 0)
            device.newPage();
        bands.drawPageHeader(painter);

        const double headerTop = bands.top();
        const double headerRule = headerTop + cell - 1; // 4 above the band's lower edge at cell + 3
        for (int c = 0; c < kReportColumns; ++c)
            bands.drawWhole(painter, QRectF(x[size_t(c)], headerTop, x[size_t(c) + 1] - x[size_t(c)], cell - 1),
                            m_report.columns[size_t(c)].header, Qt::AlignHCenter, headerFonts[size_t(c)]);
        bands.drawRule(painter, 0, headerTop, width, headerTop);
        bands.drawRule(painter, 0, headerRule, width, headerRule);

        double y = headerTop + cell + 3;
        bands.drawRule(painter, 0, y, width, y);
        // The page's slice of lines; last is clamped, so the final page may hold fewer lines.
        const qsizetype first = qsizetype(page) * pagination.linesPerPage;
        const qsizetype last = qMin(m_report.lines.size(), first + pagination.linesPerPage);
        // Fitted per page: only the widest text on this page decides how small the column's font
        // gets.
        for (int c = 0; c < kReportColumns; ++c) {
            if (cut(c))
                continue;
            QList<QString> texts;
            texts.reserve(last - first);
            for (qsizetype i = first; i < last; ++i)
                texts.append(m_report.lines.at(i)[size_t(c)]);
            lineFonts[size_t(c)] = bands.fittingFont(texts, columnWidth(c));
        }
        for (qsizetype i = first; i < last; ++i) {
            const ReportLine& line = m_report.lines.at(i);
            for (int c = 0; c < kReportColumns; ++c) {
                const QRectF rect(x[size_t(c)], y, x[size_t(c) + 1] - x[size_t(c)], cell);
                const Qt::Alignment align = alignmentOf(m_report.columns[size_t(c)].align);
                // Only the value column uses the configured colour; every other column is black.
                const QColor color = c == ParameterReport::Value ? valueColor : QColor(Qt::black);
                if (cut(c))
                    bands.drawText(painter, rect, line[size_t(c)], align, color);
                else
                    bands.drawWhole(painter, rect, line[size_t(c)], align, lineFonts[size_t(c)], color);
            }
            y += cell;
            bands.drawRule(painter, 0, y, width, y);
        }
        // One vertical rule at each column start plus the right edge, from the heading's top to
        // the last drawn line, so on a short last page the rules stop at its last line.
        for (double rule : x)
            bands.drawRule(painter, rule, headerTop, rule, y);
        // Page numbers in the footer are one-based.
        bands.drawFooter(painter, page + 1, pagination.pages);
    }
    return pagination.pages;
}

} // namespace tarvel::gui
