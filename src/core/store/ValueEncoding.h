#pragma once

#include "store/ParameterStore.h"

#include <QString>
#include <optional>

namespace tarvel {

class Messenger;

// A real as the program writes raw values: general format, 15 significant digits.
QString GeneralText(double value);
// A decimal text as a real; empty or not a number gives 0.
double NumberOf(const QString& text);
// The parameter's scale divisor; one that is not a positive number counts as 1.
double MulOf(const ParameterDefinition& def);
bool IsSignedParam(const ParameterState& value);

// The display text of a shown (already scaled) value: the "TMul" format, at
// least eight characters wide, with a decimal comma when the language asks.
QString FormatParamValue(const ParameterStore& store, int index, double shown, bool decimalComma);

// Upper-case hexadecimal digits of an integer value; negatives as 32-bit two's complement.
QString HexText(double value);

// The raw value of typed hexadecimal digits (32 bits at most; signed when the
// parameter is), or nothing when they do not parse.
std::optional<double> ParseHexInput(const QString& digits, const ParameterStore& store, int index);

struct ValueInput {
    enum Status { Ok, Empty, NotNumber } status = Ok;
    double raw = 0;
    QString rawText;     // general-format text of raw
    int message() const { return status == Empty ? 40 : status == NotNumber ? 42 : -1; }
};
// Typed text of a value cell (decimal, or "h" + hexadecimal digits) to a raw
// value. Sets "HexIndex" when the input is taken. Decimal input takes "." and,
// in a language with a decimal comma, "," as well.
ValueInput ParseValueInput(const QString& typed, ParameterStore& store, int index, bool decimalComma);

struct ClampResult {
    double value = 0;
    bool clamped = false;   // the value was outside a limit and was moved to it
    bool notNumber = false; // message 42: the value stays the current one
};
ClampResult ClampToLimits(const QString& rawText, const ParameterStore& store, int index);

// The current "Value" of the parameter with that number ("" when absent).
QString ResolveLimitValue(const ParameterStore& store, const QString& comNo);

// Marks the parameter changed when raw differs from its resolved default; returns the mark.
int UpdateChangeIndex(ParameterStore& store, const QString& comNo, double raw, const Messenger* messenger = nullptr);
int UpdateChangeIndexAt(ParameterStore& store, int index, double raw, const Messenger* messenger = nullptr);

// The stored text of a value the transaction returned, by width and sign.
QString ReplyToValueText(qint32 reply, const ParameterStore& store, int index);

} // namespace tarvel
