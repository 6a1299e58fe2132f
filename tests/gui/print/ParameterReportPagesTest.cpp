// The parameter report as it comes out of the PDF file: header and footer
// items, rows left out by the table's view, the default column, page breaks
// and page numbers, a long comment, paper sizes and the value colour.

#include "GuiFixture.h"
#include "PdfText.h"

#include "jobs/report/ParameterReport.h"
#include "print/ParameterReportPages.h"
#include "print/ReportPage.h"
#include "print/ReportPdf.h"
#include "store/TableViewRows.h"
#include "store/ValueEncoding.h"

#include <QBuffer>
#include <QDateTime>
#include <QFontDatabase>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

using namespace tarvel;
using namespace tarvel::gui;
using tarvel::test::GuiFixture;
using tarvel::test::PdfText;

namespace {

// A fixed print moment and comment mean the date, time and comment texts the header test looks for
// are known in advance.
const QDateTime kPrinted(QDate(2026, 3, 9), QTime(14, 5, 7));
const QString kComment = QStringLiteral("Pump station 3");

// One printed report: the lines it was built from, how the pages split them, what the writer
// reported, and the text read back from the file.
struct Printed {
    ParameterReport report;
    ParameterReportPages::Pagination pagination;
    PdfResult result;
    PdfText pdf;
};

// Paginates against a PDF writer on a memory buffer carrying the report's page layout, so the
// split is measured on the same page the file gets, without writing a file.
ParameterReportPages::Pagination paginationOf(const ParameterReportPages& pages)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    ApplyReportPage(writer, pages.pageLayout());
    return pages.paginate(writer);
}

Printed print(AppContext& app, const PageSettings& page, TableView view, const QString& comment = kComment)
{
    // One temporary folder serves every call, and each print overwrites the same report.pdf; a
    // Printed therefore keeps the text, not the file.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    Printed p;
    p.report = BuildParameterReport(app, page, view, comment, kPrinted);
    const ParameterReportPages pages(p.report, DefaultReportFont(QStringLiteral("English"), QFontDatabase::families()));
    p.pagination = paginationOf(pages);
    p.result = WriteReportPdf(pages, path);
    EXPECT_TRUE(p.result.ok) << p.result.error.toStdString();
    p.pdf = PdfText::read(path);
    // The reader's page count must match the count the writer reported.
    EXPECT_EQ(p.pdf.pages.size(), p.result.pages);
    return p;
}

// Lines a page holds, worked out from the paper alone: page header, comment
// lines, column header (cell + 3) and footer take their room, the rest is lines.
int linesPerPage(double paperHeightMm, double marginsMm, int cell, int commentLines = 0)
{
    // Converts millimetres to points at 72 points per 25.4 mm. For A4 portrait with 10 mm top and
    // bottom margins and 15 point cells: (297 − 20) · 72 / 25.4 ≈ 785.2. Subtracting 2 · 15 for
    // header and footer and 18 for the column header leaves ≈ 737.2, and 737.2 / 15 floors to 49
    // lines.
    const double height = (paperHeightMm - marginsMm) * 72 / 25.4;
    return int(std::floor((height - cell * (2 + commentLines) - (cell + 3)) / cell));
}

void changeValue(AppContext& app, const char* comNo, const char* raw)
{
    // A failed ASSERT_GE in this void helper leaves only the helper, not the calling test, when
    // the ComNo is not found.
    const int i = app.store.FindComNoRow(QLatin1String(comNo));
    ASSERT_GE(i, 0);
    app.store.state(i).Value = QLatin1String(raw);
    // Setting the raw value alone does not mark the row as changed. The change index is updated
    // from the value's number so that the ChangedOnly view picks the row up.
    UpdateChangeIndexAt(app.store, i, NumberOf(app.store.state(i).Value));
}

// Every parameter of the view on exactly one line of the file, and no other.
void expectEachRowOnce(const AppContext& app, const PdfText& pdf, TableView view)
{
    // Rows 0 to ShownLastIndex are counted across all pages, so a row repeated at a page break
    // gives 2 and a row dropped between pages gives 0.
    const QList<int> shown = TableViewIndexes(app.store, view);
    for (int i = 0; i <= app.store.ShownLastIndex; ++i) {
        int lines = 0;
        for (int page = 0; page < pdf.pages.size(); ++page)
            lines += pdf.linesWith(page, app.store.definition(i).ComNo);
        EXPECT_EQ(lines, shown.contains(i) ? 1 : 0) << app.store.definition(i).ComNo.toStdString();
    }
}

class ParameterReportPdf : public testing::Test {
protected:
    void SetUp() override
    {
        // Without pdftotext and pdftoppm every test of this fixture is skipped; the member
        // GuiFixture has already been built by the time SetUp runs.
        if (!PdfText::available())
            GTEST_SKIP() << PdfText::missing();
    }
    GuiFixture f;
};

} // namespace

TEST_F(ParameterReportPdf, HeaderAndFooterItemsEachOnAndOff)
{
    // One changed row keeps the ChangedOnly print to a single page, so the page number reads "1 /
    // 1".
    changeValue(*f.app, "0009", "250");
    struct Item {
        bool PageSettings::*field;
        const char* text;
    };
    // Member pointers let one loop switch each of the five flags in turn.
    const Item items[] = {{&PageSettings::printDate, "2026-03-09"},
                          {&PageSettings::printTime, "14:05"},
                          {&PageSettings::printModel, "RVE40-1K5-2"},
                          {&PageSettings::printComment, "Pump station 3"},
                          {&PageSettings::printPageNumber, "1 / 1"}};
    // Each item is printed twice. Alone, with every other flag off, its text must appear; switched
    // off, with every other flag on, it must not, so no other item can supply the text.
    for (const Item& item : items) {
        PageSettings alone;
        for (const Item& other : items)
            alone.*other.field = false;
        alone.*item.field = true;
        const Printed on = print(*f.app, alone, TableView::ChangedOnly);
        // pdftotext may close up the blanks of "1 / 1".
        const QString text = QString::fromLatin1(item.text).remove(QLatin1Char(' '));
        EXPECT_TRUE(on.pdf.all().remove(QLatin1Char(' ')).contains(text)) << item.text << " on:\n" << on.pdf.all().toStdString();

        PageSettings allBut;
        for (const Item& other : items)
            allBut.*other.field = true;
        allBut.*item.field = false;
        const Printed off = print(*f.app, allBut, TableView::ChangedOnly);
        EXPECT_FALSE(off.pdf.all().remove(QLatin1Char(' ')).contains(text)) << item.text << " off:\n" << off.pdf.all().toStdString();
    }
}

TEST_F(ParameterReportPdf, RowsTheViewHidesAreLeftOut)
{
    // Three rows are marked blind; 0009 is both blind and changed.
    for (const char* comNo : {"0009", "0010", "0100"})
        f.app->store.state(f.app->store.FindComNoRow(QLatin1String(comNo))).BlindIndex = true;
    changeValue(*f.app, "0011", "9000");
    changeValue(*f.app, "0009", "250");

    // The Blind view runs over more than one page and leaves out every blind row: 0008 shows on
    // page 1 and 0009 does not.
    const Printed blind = print(*f.app, PageSettings(), TableView::Blind);
    EXPECT_GT(blind.pdf.pages.size(), 1);
    expectEachRowOnce(*f.app, blind.pdf, TableView::Blind);
    EXPECT_EQ(blind.pdf.linesWith(0, "0009"), 0);
    EXPECT_EQ(blind.pdf.linesWith(0, "0008"), 1);

    // ChangedOnly ignores the blind marks: both changed rows, 0009 among them, make its two lines.
    const Printed changed = print(*f.app, PageSettings(), TableView::ChangedOnly);
    expectEachRowOnce(*f.app, changed.pdf, TableView::ChangedOnly);
    EXPECT_EQ(changed.report.lines.size(), 2);
}

TEST_F(ParameterReportPdf, DefaultColumnWhenShipmentValueIsOn)
{
    changeValue(*f.app, "0009", "250");
    // Splits the first line on page 1 that holds 0009 into its words.
    const auto accLine = [](const Printed& p) {
        for (const QString& line : p.pdf.pages.value(0).split(QLatin1Char('\n')))
            if (line.contains(QLatin1String("0009")))
                return line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return QStringList();
    };
    PageSettings page;
    // With default settings the line holds the set value 25.0, from the raw 250, and no
    // default-column value 10.0.
    const QStringList without = accLine(print(*f.app, page, TableView::ChangedOnly));
    EXPECT_TRUE(without.contains("25.0")) << without.join(' ').toStdString();
    EXPECT_FALSE(without.contains("10.0")) << without.join(' ').toStdString();
    page.printDefault = true;
    const QStringList with = accLine(print(*f.app, page, TableView::ChangedOnly));
    // Default, set value, low and up limit, in that order.
    const qsizetype d = with.indexOf("10.0");
    ASSERT_GE(d, 0) << with.join(' ').toStdString();
    EXPECT_EQ(with.mid(d, 4), QStringList({"10.0", "25.0", "0.1", "3600.0"}));
}

TEST_F(ParameterReportPdf, PagesFollowEachOtherWithTheirNumbers)
{
    // Default settings mean A4 portrait, 10 mm margins and 15 point cells, so 49 lines per page;
    // the page count is the rows divided by that, rounded up.
    const Printed p = print(*f.app, PageSettings(), TableView::AllParameters);
    const int rows = int(p.report.lines.size());
    const int perPage = linesPerPage(297, 20, 15);
    EXPECT_EQ(p.pagination.linesPerPage, perPage);
    // Rounds up: for example, 120 rows give (120 + 48) / 49 = 3 pages, the last holding 120 − 98 =
    // 22 lines.
    const int pages = (rows + perPage - 1) / perPage;
    ASSERT_GT(pages, 2);
    ASSERT_EQ(p.pdf.pages.size(), pages);
    EXPECT_TRUE(p.pdf.info.contains(QStringLiteral("A4"))) << p.pdf.info.toStdString();
    // The last text line of each page, with blanks removed, is its page number over the page
    // count.
    for (int k = 0; k < pages; ++k) {
        const QStringList lines = p.pdf.pages.at(k).trimmed().split(QLatin1Char('\n'));
        EXPECT_EQ(lines.last().simplified().remove(QLatin1Char(' ')), QStringLiteral("%1/%2").arg(k + 1).arg(pages));
        // Page k holds its share of lines, the last one the rest.
        int comNoLines = 0;
        for (int i = 0; i < rows; ++i)
            comNoLines += p.pdf.linesWith(k, p.report.lines.at(i)[ParameterReport::ComNo]);
        EXPECT_EQ(comNoLines, k + 1 < pages ? perPage : rows - perPage * (pages - 1)) << "page " << k + 1;
    }
    expectEachRowOnce(*f.app, p.pdf, TableView::AllParameters);
}

TEST_F(ParameterReportPdf, ALongCommentWrapsAndTakesRoomFromTheLines)
{
    PageSettings page;
    page.printComment = true;
    // Paper index 2 is A5, used with 14 point type and 20 point cells. The comment is cut to 90
    // characters, and each page must repeat it whole.
    page.paper = 2; // A5
    page.fontSize = 14;
    page.cellHeight = QStringLiteral("20");
    const QString comment = QStringLiteral("Spare drive of pump station 3, north hall; values checked after the "
                                           "motor change in March 2026").left(90);
    ASSERT_EQ(comment.size(), 90);
    const Printed p = print(*f.app, page, TableView::AllParameters, comment);
    const QString words = comment.simplified();
    for (int k = 0; k < p.pdf.pages.size(); ++k)
        EXPECT_TRUE(p.pdf.pages.at(k).simplified().contains(words)) << "page " << k + 1 << ":\n"
                                                                     << p.pdf.pages.at(k).left(600).toStdString();
    // The comment's lines: those below the page header's line that are a piece of it.
    int commentLines = 0;
    // The first non-empty line of page 1 is the page header; the lines after it are counted for as
    // long as each one is a piece of the comment.
    const QStringList top = p.pdf.pages.value(0).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = 1; i < top.size() && words.contains(top.at(i).simplified()); ++i)
        ++commentLines;
    // A worked case: two comment lines on A5 portrait with 20 point cells give 190 · 72 / 25.4 ≈
    // 538.6. Subtracting 20 · 4 for header, footer and comment and 23 for the column header leaves
    // ≈ 435.6, which holds 21 lines.
    EXPECT_GE(commentLines, 2) << "90 characters of 14 point type do not fit across an A5 page";
    // A5 portrait, 20 point cells: lines 20 high, the column header 23.
    EXPECT_EQ(p.pagination.linesPerPage, linesPerPage(210, 20, 20, commentLines));
    expectEachRowOnce(*f.app, p.pdf, TableView::AllParameters);
}

TEST_F(ParameterReportPdf, A3LandscapeAgainstA5Portrait)
{
    // A3 landscape is 297 mm high and A5 portrait 210 mm, so with 15 point cells they hold 49 and
    // 32 lines; A5 therefore needs more pages. The pdfinfo sizes confirm both paper and
    // orientation.
    PageSettings a3;
    a3.paper = 0;
    a3.portrait = false;
    PageSettings a5;
    a5.paper = 2;
    const Printed large = print(*f.app, a3, TableView::AllParameters);
    const Printed small = print(*f.app, a5, TableView::AllParameters);
    const int rows = int(large.report.lines.size());
    const int largeLines = linesPerPage(297, 20, 15);
    const int smallLines = linesPerPage(210, 20, 15);
    EXPECT_EQ(large.pdf.pages.size(), (rows + largeLines - 1) / largeLines);
    EXPECT_EQ(small.pdf.pages.size(), (rows + smallLines - 1) / smallLines);
    EXPECT_GT(small.pdf.pages.size(), large.pdf.pages.size());
    EXPECT_TRUE(large.pdf.info.contains(QRegularExpression(QStringLiteral("Page size:\\s+1191 x 842 pts")))) << large.pdf.info.toStdString();
    EXPECT_TRUE(small.pdf.info.contains(QRegularExpression(QStringLiteral("Page size:\\s+420 x 595 pts")))) << small.pdf.info.toStdString();
    // Narrow columns set numbers smaller; they are never cut.
    EXPECT_TRUE(small.pdf.all().contains(QLatin1String("3600.0")));
    // The narrow A5 columns must still hold 3600.0 in full; a shortened form ending in an ellipsis
    // would fail this check.
    EXPECT_FALSE(small.pdf.all().contains(QChar(0x2026)) && small.pdf.all().contains(QLatin1String("36\u2026")));
}

TEST_F(ParameterReportPdf, SetValuesInTheValueColour)
{
    changeValue(*f.app, "0009", "250");
    // Builds the ChangedOnly report again with an empty comment, writes it to its own file,
    // renders page 1 at 100 dots per inch, and counts the pixels that are strongly red with little
    // green and blue.
    const auto redPixels = [&](int color) {
        PageSettings page;
        page.valueColor = color;
        print(*f.app, page, TableView::ChangedOnly);
        static QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("colour.pdf"));
        const ParameterReportPages pages(BuildParameterReport(*f.app, page, TableView::ChangedOnly, {}, kPrinted),
                                         DefaultReportFont(QStringLiteral("English"), QFontDatabase::families()));
        EXPECT_TRUE(WriteReportPdf(pages, path).ok);
        const QImage image = PdfText::picture(path, 1, 100);
        EXPECT_FALSE(image.isNull());
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.red() > 150 && c.green() < 90 && c.blue() < 90 ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(redPixels(0x0000FF), 10) << "red: blue 0, green 0, red 255";
    // With colour 0 no pixel may pass the red threshold, so the red pixels of the first call come
    // from the value colour alone.
    EXPECT_EQ(redPixels(0), 0);
}
