/*
 * Column access for the two row types of the parameter table. Each type maps a column number to a
 * field and supplies header names in the same order as its Column enum, so the store can serve
 * cells by column and row, with row 0 as the header. Definition cells are text returned by
 * reference. State marks are booleans converted to and from "0" and "1".
 */
#include "store/ParameterRows.h"

namespace tarvel {

const QStringList& ParameterDefinition::columnNames()
{
    // The order must match ParameterDefinition::Column, since definitionCell indexes this list
    // with the same column number.
    static const QStringList names = {
        QStringLiteral("ComNo"), QStringLiteral("DIndex"), QStringLiteral("Default"), QStringLiteral("FName"),
        QStringLiteral("FTitle"), QStringLiteral("Unit"), QStringLiteral("Byte"), QStringLiteral("Sign"),
        QStringLiteral("HIndex"), QStringLiteral("High"), QStringLiteral("LIndex"), QStringLiteral("Low"),
        QStringLiteral("TMul"), QStringLiteral("Mul"), QStringLiteral("Memory"), QStringLiteral("Flag"),
        QStringLiteral("Quick"), QStringLiteral("No")};
    return names;
}

QString& ParameterDefinition::cell(int column)
{
    switch (column) {
    case ColComNo: return ComNo;
    case ColDIndex: return DIndex;
    case ColDefault: return Default;
    case ColFName: return FName;
    case ColFTitle: return FTitle;
    case ColUnit: return Unit;
    case ColByte: return Byte;
    case ColSign: return Sign;
    case ColHIndex: return HIndex;
    case ColHigh: return High;
    case ColLIndex: return LIndex;
    case ColLow: return Low;
    case ColTMul: return TMul;
    case ColMul: return Mul;
    case ColMemory: return Memory;
    case ColFlag: return Flag;
    case ColQuick: return Quick;
    // Any column outside the enum reaches No. definitionCell and setDefinitionCell check the range
    // before calling, and storeDefinitionLine writes only columns 0..15.
    default: return No;
    }
}

const QStringList& ParameterState::columnNames()
{
    // Same order as ParameterState::Column, since stateCell indexes this list by column.
    static const QStringList names = {
        QStringLiteral("Value"), QStringLiteral("HValue"), QStringLiteral("LValue"), QStringLiteral("ChangeIndex"),
        QStringLiteral("WriteIndex"), QStringLiteral("HexIndex"), QStringLiteral("BlindIndex"),
        QStringLiteral("SelectIndex"), QStringLiteral("OneSelectIndex"), QStringLiteral("CommErrIndex"),
        QStringLiteral("No")};
    return names;
}

static QString flagText(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

QString ParameterState::cell(int column) const
{
    switch (column) {
    case ColValue: return Value;
    case ColHValue: return HValue;
    case ColLValue: return LValue;
    case ColChangeIndex: return flagText(ChangeIndex);
    case ColWriteIndex: return flagText(WriteIndex);
    case ColHexIndex: return flagText(HexIndex);
    case ColBlindIndex: return flagText(BlindIndex);
    case ColSelectIndex: return flagText(SelectIndex);
    case ColOneSelectIndex: return flagText(OneSelectIndex);
    case ColCommErrIndex: return flagText(CommErrIndex);
    default: return QString::number(No);
    }
}

void ParameterState::setCell(int column, const QString& text)
{
    // Only exactly "1" turns a mark on; "true", " 1" or "2" all clear it.
    const bool on = text == QLatin1String("1");
    switch (column) {
    case ColValue: Value = text; break;
    case ColHValue: HValue = text; break;
    case ColLValue: LValue = text; break;
    case ColChangeIndex: ChangeIndex = on; break;
    case ColWriteIndex: WriteIndex = on; break;
    case ColHexIndex: HexIndex = on; break;
    case ColBlindIndex: BlindIndex = on; break;
    case ColSelectIndex: SelectIndex = on; break;
    case ColOneSelectIndex: OneSelectIndex = on; break;
    case ColCommErrIndex: CommErrIndex = on; break;
    // Text that is not an integer makes No 0, since toInt returns 0 on failure.
    default: No = text.toInt(); break;
    }
}

void ParameterState::clearMarks()
{
    // Value and both limits keep their text; only the seven marks are cleared.
    ChangeIndex = WriteIndex = HexIndex = BlindIndex = SelectIndex = OneSelectIndex = CommErrIndex = false;
}

} // namespace tarvel
