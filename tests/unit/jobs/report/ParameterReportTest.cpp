// The parameter report's content: the columns, the rows the table's view
// shows, the default column, limits that follow another parameter, and the
// page header items as the page settings switch them.

#include "jobs/report/ParameterReport.h"
#include "store/TableViewRows.h"
#include "store/ValueEncoding.h"

#include "../../document/DocumentFixture.h"

#include <QDateTime>

using namespace tarvel;
using tarvel::test::LoadedMini;

namespace {

// A fixed print moment keeps the frame's date and time texts the same on every run.
const QDateTime kPrinted(QDate(2026, 3, 9), QTime(14, 5, 7));

// comNos collects the ComNo column of each report line in order, so a view's rows can be compared
// as one list of numbers.
QStringList comNos(const ParameterReport& r)
{
    QStringList out;
    for (const ReportLine& l : r.lines)
        out << l[ParameterReport::ComNo];
    return out;
}

} // namespace

TEST(ParameterReport, ColumnsAndALineOfTheTable)
{
    LoadedMini m;
    ParameterStore& store = m.ctx->store;
    store.state(0).Value = QStringLiteral("1234");
    // Row 0's value is set together with its change index. This row's Notes column then shows a
    // message, while row 1 (unchanged) shows blanks.
    UpdateChangeIndexAt(store, 0, 1234);
    const ParameterReport r = BuildParameterReport(*m.ctx, PageSettings(), TableView::AllParameters, {}, kPrinted);

    // These are the left edges of the nine columns, in ascending order. Each header comes from a
    // message of the General section, as the failure text names it.
    const double starts[] = {0, 0.078, 0.156, 0.4958, 0.585, 0.6741, 0.7632, 0.8524, 0.9304};
    const QString headers[] = {"msg 21", "msg 22", "msg 23", "msg 24", "msg 25", "msg 26", "msg 27", "msg 28", "msg 29"};
    for (int c = 0; c < kReportColumns; ++c) {
        EXPECT_DOUBLE_EQ(r.columns[size_t(c)].start, starts[c]);
        EXPECT_EQ(r.columns[size_t(c)].header, headers[c]) << "key Message" << c + 22 << " of section General";
    }
    EXPECT_EQ(r.columns[ParameterReport::Function].align, ReportAlign::Left);
    EXPECT_EQ(r.columns[ParameterReport::Value].align, ReportAlign::Right);
    EXPECT_EQ(r.columns[ParameterReport::Notes].align, ReportAlign::Centre);

    ASSERT_EQ(r.lines.size(), store.ShownLastIndex + 1);
    const ReportLine& first = r.lines.first();
    // Row 0 has Mul 10, so the stored 1234 prints as 123.4, right-aligned in an eight-character
    // field. The Default column stays empty because printDefault is off by default.
    const ReportLine expected = {"a00", "0000", "Max frequency", "", "   123.4", "    30.0", "   400.0", "Hz", "msg 30"};
    for (int c = 0; c < kReportColumns; ++c)
        EXPECT_EQ(first[size_t(c)], expected[size_t(c)]) << "column " << c;
    EXPECT_EQ(r.lines.at(1)[ParameterReport::Notes], "      ") << "unchanged: six blanks";
}

TEST(ParameterReport, RowsFollowTheTablesView)
{
    LoadedMini m;
    ParameterStore& store = m.ctx->store;
    store.state(1).Value = QStringLiteral("250");
    // Rows 1 and 3 get new values with their change index updated, which is what puts them in the
    // ChangedOnly view.
    UpdateChangeIndexAt(store, 1, 250);
    store.state(3).Value = QStringLiteral("7");
    UpdateChangeIndexAt(store, 3, 7);
    store.state(0).BlindIndex = true;
    // Rows 0 and 4 are marked blind, so the Blind view lists the other four.
    store.state(4).BlindIndex = true;

    const auto rows = [&](TableView v) { return comNos(BuildParameterReport(*m.ctx, PageSettings(), v, {}, kPrinted)); };
    EXPECT_EQ(rows(TableView::ChangedOnly), QStringList({"0001", "0003"}));
    EXPECT_EQ(rows(TableView::Blind), QStringList({"0001", "0002", "0003", "0005"}));
    // The report lists what the table shows, the Quick view included.
    EXPECT_EQ(rows(TableView::Quick), QStringList({"0000", "0001"}));
    EXPECT_EQ(rows(TableView::AllParameters), QStringList({"0000", "0001", "0002", "0003", "0004", "0005"}));
    // For every view, the report's rows must equal TableViewIndexes mapped to ComNo. This means
    // the report and the table share one row selection.
    for (TableView v : {TableView::AllParameters, TableView::ChangedOnly, TableView::Blind, TableView::Quick}) {
        QStringList table;
        for (int i : TableViewIndexes(store, v))
            table << store.definition(i).ComNo;
        EXPECT_EQ(rows(v), table);
    }
}

TEST(ParameterReport, DefaultColumnFollowsReferencesWhenShipmentValueIsOn)
{
    LoadedMini m;
    ParameterStore& store = m.ctx->store;
    PageSettings page;
    // Without printDefault, the Default column is empty even for a row whose default is a
    // reference.
    EXPECT_EQ(BuildParameterReport(*m.ctx, page, TableView::AllParameters, {}, kPrinted).lines.at(5)[ParameterReport::Default], "");

    page.printDefault = true;
    const ParameterReport r = BuildParameterReport(*m.ctx, page, TableView::AllParameters, {}, kPrinted);
    // The default 500 divided by Mul 10 and printed with format #.# gives 50.0 in the
    // eight-character field.
    EXPECT_EQ(r.lines.at(0)[ParameterReport::Default], "    50.0") << "500 / Mul 10, format #.#";
    // 0005 takes the default of 0003, which the capacity file set to 8.
    ASSERT_EQ(store.definition(5).DIndex, "1");
    EXPECT_EQ(store.ResolveDefault("0003"), "8");
    EXPECT_EQ(r.lines.at(5)[ParameterReport::Default], "       8");

    // Row 2's default is turned into a reference that ResolveDefault cannot resolve. The value
    // table is rebuilt before asking, and the report prints the resulting "Error." text as it
    // stands.
    store.definition(2).DIndex = QStringLiteral("1");
    store.definition(2).Default = QStringLiteral("0BAD");
    ASSERT_EQ(store.InitValueTable(), InitResult::Ok);
    EXPECT_EQ(store.ResolveDefault("0002"), "Error.");
    EXPECT_EQ(BuildParameterReport(*m.ctx, page, TableView::AllParameters, {}, kPrinted).lines.at(2)[ParameterReport::Default],
              "Error.");
}

TEST(ParameterReport, LimitsNamingAParameterFollowItsValue)
{
    LoadedMini m;
    ParameterStore& store = m.ctx->store;
    // 0002's lower limit is minus the value of 0000 (in 0002's scale, Mul 1).
    ASSERT_EQ(store.definition(2).LIndex, "-1");
    store.state(0).Value = QStringLiteral("650");
    const ParameterReport r = BuildParameterReport(*m.ctx, PageSettings(), TableView::AllParameters, {}, kPrinted);
    // 0000's value 650, negated and printed in 0002's scale (Mul 1, no decimals), gives -650.
    EXPECT_EQ(r.lines.at(2)[ParameterReport::Low], "    -650");
    // 0005's lower limit names 0003.
    store.state(3).Value = QStringLiteral("12");
    // The report is rebuilt after the change, so row 5's lower limit shows 0003's new value 12.
    EXPECT_EQ(BuildParameterReport(*m.ctx, PageSettings(), TableView::AllParameters, {}, kPrinted).lines.at(5)[ParameterReport::Low],
              "      12");
}

TEST(ParameterReport, PageHeaderItems)
{
    LoadedMini m;
    PageSettings page;
    // With default settings, the date, model and page numbers are shown, while the time and the
    // comment are not.
    ReportFrame f = BuildParameterReport(*m.ctx, page, TableView::AllParameters, QStringLiteral(" pump 3 "), kPrinted).frame;
    EXPECT_EQ(f.dateText, "2026-03-09");
    EXPECT_EQ(f.timeText, "");
    EXPECT_EQ(f.modelText, "MINI-2A01");
    EXPECT_EQ(f.commentText, "") << "Comments is off by default";
    EXPECT_TRUE(f.pageNumbers);
    EXPECT_EQ(f.title, "KVD470X");
    EXPECT_EQ(f.language, "English");

    page.printDate = false;
    page.printTime = true;
    page.printModel = false;
    page.printComment = true;
    page.printPageNumber = false;
    // BuildReportFrame builds the page header alone. The comment is trimmed of its surrounding
    // spaces once printComment is on.
    f = BuildReportFrame(*m.ctx, page, QStringLiteral(" pump 3 "), kPrinted);
    EXPECT_EQ(f.dateText, "");
    EXPECT_EQ(f.timeText, "14:05");
    EXPECT_EQ(f.modelText, "");
    EXPECT_EQ(f.commentText, "pump 3");
    const QString longComment = QString(95, QLatin1Char('c'));
    // A 95-character comment is cut to its first 90 characters.
    EXPECT_EQ(BuildReportFrame(*m.ctx, page, longComment, kPrinted).commentText, longComment.left(90))
        << "no more than the comment field holds";
    EXPECT_FALSE(f.pageNumbers);
}
