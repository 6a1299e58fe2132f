#pragma once

#include <QString>
#include <QStringList>

namespace tarvel {

// One line of the definition file. Every cell stays text: the data files,
// parameter files and the diagnostic view all rely on the cells as written.
struct ParameterDefinition {
    QString ComNo, DIndex, Default, FName, FTitle, Unit, Byte, Sign, HIndex, High, LIndex, Low,
        TMul, Mul, Memory, Flag, Quick, No;

    enum Column {
        ColComNo, ColDIndex, ColDefault, ColFName, ColFTitle, ColUnit, ColByte, ColSign, ColHIndex,
        ColHigh, ColLIndex, ColLow, ColTMul, ColMul, ColMemory, ColFlag, ColQuick, ColNo, ColumnCount
    };
    static const QStringList& columnNames();
    QString& cell(int column);
    const QString& cell(int column) const { return const_cast<ParameterDefinition*>(this)->cell(column); }

    bool isLongValue() const { return Byte == QLatin1String("4"); }
    // After a transfer: "0" when it went well, "2" when it failed; "1" (never exported) stays.
    void markTransfer(bool good)
    {
        if (Flag != QLatin1String("1"))
            Flag = good ? QStringLiteral("0") : QStringLiteral("2");
    }
};

// The document's state of one parameter. Limits and value are raw decimal text
// (a typed value may keep a fraction); the marks are kept as booleans and read
// as "0"/"1" through cell().
struct ParameterState {
    QString Value, HValue, LValue;
    bool ChangeIndex = false, WriteIndex = false, HexIndex = false, BlindIndex = false,
         SelectIndex = false, OneSelectIndex = false, CommErrIndex = false;
    int No = 0;

    enum Column {
        ColValue, ColHValue, ColLValue, ColChangeIndex, ColWriteIndex, ColHexIndex, ColBlindIndex,
        ColSelectIndex, ColOneSelectIndex, ColCommErrIndex, ColNo, ColumnCount
    };
    static const QStringList& columnNames();
    QString cell(int column) const;
    void setCell(int column, const QString& text);
    void clearMarks();
};

} // namespace tarvel
