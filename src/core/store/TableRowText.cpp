/*
 * Builds the eight display texts of the parameter table header and of one parameter's row. Stored
 * raw values are divided by the parameter's scale divisor and formatted through the value-encoding
 * helpers. ValueCellText is shared with the row builder and picks hexadecimal or decimal from the
 * parameter's hex mark.
 */
#include "store/TableRowText.h"

#include "store/ValueEncoding.h"

namespace tarvel {

QStringList TableHeaderTexts(const MessageList& messages)
{
    // Message 24 is skipped: the header uses texts 21–23 and 25–28, and the changed-mark column
    // has an empty header.
    return {messages.text(21), messages.text(22), messages.text(23), messages.text(25),
            messages.text(26), messages.text(27), messages.text(28), QString()};
}

QString ValueCellText(const ParameterStore& store, int index, bool decimalComma)
{
    const ParameterState& u = store.state(index);
    // Hexadecimal display shows the raw value without dividing by the scale divisor: a Value of
    // "255" becomes "hFF" whatever Mul says.
    if (u.HexIndex)
        return QLatin1Char('h') + HexText(NumberOf(u.Value));
    // Decimal display divides the raw value by the divisor: Value "1234" with Mul "10" shows 123.4
    // in the TMul format.
    return FormatParamValue(store, index, NumberOf(u.Value) / MulOf(store.definition(index)), decimalComma);
}

QStringList TableRowTexts(const ParameterStore& store, int index, bool decimalComma)
{
    const ParameterDefinition& d = store.definition(index);
    const ParameterState& u = store.state(index);
    const double mul = MulOf(d);
    // An unchanged row gets six spaces, not an empty text, in the mark column.
    static const QString blanks = QStringLiteral("      ");
    // Both limits are always shown in decimal, scaled by the same divisor as the value, even when
    // the value cell is hexadecimal.
    return {d.FTitle,
            d.ComNo,
            d.FName,
            ValueCellText(store, index, decimalComma),
            FormatParamValue(store, index, NumberOf(u.LValue) / mul, decimalComma),
            FormatParamValue(store, index, NumberOf(u.HValue) / mul, decimalComma),
            d.Unit,
            u.ChangeIndex ? store.messages.text(30) : blanks};
}

} // namespace tarvel
