#pragma once

#include <QString>
#include <optional>

namespace tarvel {

struct ItemReadSpec;
struct MonitorCatalog;

// The binary digits of n, most significant first, padded with "0" to at
// least sixteen: for n < 65536 the digit at position 16 - b (from 1) is bit b.
QString BitDigits16(quint32 n);

// Whether bit `bitNumber` (decimal text) is set in a reading of the slot's
// width. Bits the word does not have, and bit numbers that are no number,
// are never set; a 32-bit word is tested on all its 32 bits.
bool ReadingBitSet(const ItemReadSpec& slot, qint64 reading);

// A reading's text to the base value: reading / scale, or for a bit item
// `terminalLevel` when the bit is set and 0 when not.
double DecodeSample(const ItemReadSpec& slot, const QString& text, int terminalLevel);

// The value boxes' text: decimals from the "Mul" text ("10" 1, "100" 2,
// "1000" 3, anything else 0), rounded half away from zero on the value's
// 15-digit decimal form, with a decimal comma when the language asks.
QString FormatMonitorValue(const QString& mulText, double x, bool decimalComma);

// A real as "shortest decimal text": general format, up to 15 significant digits.
QString ShortestDecimalText(double x, bool decimalComma = false);

// Reads a decimal number written with "." or ","; nothing when it is none.
std::optional<double> ParseDecimalText(const QString& text);

// The alarm caption of an alarm word: the name of every set bit 0..15, each
// followed by ","; empty for 0 and below.
QString ShowAlarmBits(qint64 alarmWord, const MonitorCatalog& catalog);

struct TripCodeText {
    bool tripped = false;
    QString caption; // the trip's name; empty when the code is no known trip
};
// The trip caption of a trip code. The first trip key ("no trip") never names a trip here.
TripCodeText ShowTripCode(qint64 tripCode, const MonitorCatalog& catalog);

} // namespace tarvel
