/*
 * Renders one parameter as a comma-separated definition line, with 16 fields plus Quick when
 * withQuickField is set.
 */
#include "ParamLine.h"

#include <QStringList>

namespace tarvel::genmodel {

namespace {

QString quoted(const QString& text)
{
    // An empty text stays empty, so the line gets nothing between its commas rather than "".
    return text.isEmpty() ? QString() : QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

QString ParamLine::toText() const
{
    QStringList fields{comNo, dIndex, defaultValue, quoted(name), quoted(title), quoted(unit),
                       byteWidth, sign, hIndex, high, lIndex, low, tMul, mul, memory, flag};
    if (withQuickField)
        fields.append(quick);
    return fields.join(QLatin1Char(','));
}

} // namespace tarvel::genmodel
