#include "catalog/SplitCsvLine.h"

namespace tarvel {

QStringList SplitCsvLine(const QString& line, QuoteRule rule)
{
    // Single-byte code pages have no lead bytes, so the double-byte rule never applies here.
    const QChar doubled = rule == QuoteRule::DataFile ? QLatin1Char('\'') : QLatin1Char('"');
    QStringList fields;
    QString field;
    bool quoted = false;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('"')) {
            // A pair appends one character and leaves the flag alone; the second
            // quote is then looked at in its turn.
            if (i + 1 < n && line.at(i + 1) == QLatin1Char('"'))
                field.append(doubled);
            else
                quoted = !quoted;
            continue;
        }
        if (!quoted) {
            if (c == QLatin1Char(',')) {
                fields.append(field);
                field.clear();
                continue;
            }
            if (c.isSpace())
                continue;
        }
        field.append(c);
    }
    fields.append(field);
    return fields;
}

} // namespace tarvel
