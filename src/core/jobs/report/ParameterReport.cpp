/*
 * Turns the workspace's parameter table into the text rows of a printed report.
 * BuildParameterReport takes the page header from BuildReportFrame, then fills the nine column
 * headers from kColumns, looking each caption up in the workspace language with its English text
 * as fallback. It then walks the indexes TableViewIndexes gives for the view and builds one line
 * per parameter. Values are divided by the parameter's multiplier before FormatParamValue, and
 * limits pass through limitText first.
 */
#include "jobs/report/ParameterReport.h"

#include "catalog/MainWindowCaptions.h"
#include "document/Workspace.h"
#include "store/TableViewRows.h"
#include "store/ValueEncoding.h"

namespace tarvel {

namespace {

// One column's caption key, English fallback, start fraction and alignment; kColumns lists them in
// the order of ParameterReport::Column.
struct ColumnDesign {
    const char* key; // section "General"
    const char* english;
    double start;
    ReportAlign align;
};

// Starts rise from 0 to 0.9304, so each column begins to the right of the one before it.
constexpr ColumnDesign kColumns[kReportColumns] = {
    {"Message22", "Title", 0.0, ReportAlign::Centre},
    {"Message23", "Comm. No.", 0.078, ReportAlign::Centre},
    {"Message24", "Function", 0.156, ReportAlign::Left},
    {"Message25", "Default", 0.4958, ReportAlign::Right},
    {"Message26", "Set Val.", 0.585, ReportAlign::Right},
    {"Message27", "Low limit.", 0.6741, ReportAlign::Right},
    {"Message28", "Up limit.", 0.7632, ReportAlign::Right},
    {"Message29", "Unit", 0.8524, ReportAlign::Right},
    {"Message30", "Notes", 0.9304, ReportAlign::Centre},
};

// A limit as the table shows it after its refresh: one naming another parameter is that one's value.
QString limitText(const ParameterStore& store, const QString& index, const QString& limit, const QString& stored,
                  bool lower)
{
    // An index of "0" means the limit follows no other parameter, so the state's stored text is
    // used as it is.
    if (index == QLatin1String("0"))
        return stored;
    const QString value = ResolveLimitValue(store, limit);
    // Only the lower limit with index "-1" is negated; an upper limit with "-1" keeps the resolved
    // value.
    return lower && index == QLatin1String("-1") ? negatedText(value) : value;
}

} // namespace

ParameterReport BuildParameterReport(const Workspace& ws, const PageSettings& page, TableView view,
                                     const QString& comment, const QDateTime& printedAt)
{
    ParameterReport r;
    r.frame = BuildReportFrame(ws, page, comment, printedAt);
    r.valueColor = page.valueColor;
    for (int c = 0; c < kReportColumns; ++c) {
        const ColumnDesign& d = kColumns[c];
        r.columns[size_t(c)] = {captionText(ws.language, QStringLiteral("General"), QLatin1String(d.key), QLatin1String(d.english)),
                                d.start, d.align};
    }

    const ParameterStore& store = ws.store;
    const bool comma = ws.DecimalComma;
    // Changed parameters get message 30 in the Notes column; unchanged ones get six spaces.
    const QString changed = store.messages.text(30);
    static const QString blanks = QStringLiteral("      ");
    const QList<int> shown = TableViewIndexes(store, view);
    r.lines.reserve(shown.size());
    for (const int i : shown) {
        const ParameterDefinition& d = store.definition(i);
        const ParameterState& u = store.state(i);
        const double mul = MulOf(d);
        // Raw texts are scaled down by the multiplier, e.g. with mul 10 a raw "500" is formatted
        // from 50.
        const auto formatted = [&](const QString& raw) { return FormatParamValue(store, i, NumberOf(raw) / mul, comma); };
        ReportLine line;
        line[ParameterReport::Title] = d.FTitle.toLower();
        line[ParameterReport::ComNo] = d.ComNo;
        line[ParameterReport::Function] = d.FName;
        if (page.printDefault) {
            double def = 0;
            // A numeric default is scaled and formatted like the values; otherwise
            // ResolveDefault's text is used unformatted. Without printDefault the column stays
            // empty.
            line[ParameterReport::Default] = store.defaultNumber(i, &def)
                ? FormatParamValue(store, i, def / mul, comma)
                : store.ResolveDefault(d.ComNo);
        }
        line[ParameterReport::Value] = formatted(u.Value);
        // A resolved limit is scaled by this parameter's multiplier, not by that of the parameter
        // it names.
        line[ParameterReport::Low] = formatted(limitText(store, d.LIndex, d.Low, u.LValue, true));
        line[ParameterReport::High] = formatted(limitText(store, d.HIndex, d.High, u.HValue, false));
        line[ParameterReport::Unit] = d.Unit;
        line[ParameterReport::Notes] = u.ChangeIndex ? changed : blanks;
        r.lines.append(line);
    }
    return r;
}

} // namespace tarvel
